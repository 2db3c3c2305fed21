#pragma once
// The about page: the game's version and a link that opens a problem report
// in the player's mail program.
#include <string>

#include "pages/page_keys.hpp"
#include "platform/scene.hpp"

class PageAbout : public Platform::Behaviour {
  public:
    // The version shown as "Ver " + VersionNumber: the one the build sets,
    // which `tandor --version` prints too.
    std::string VersionNumber = TANDOR_VERSION;

    void Awake() override;
    void Update(float dt) override;
    void PageActive();
    void onHome();

  private:
    PageKeys::ShownFrame shown_;
};

// "mailto:" + the support address + "?subject=Report_" + the operating
// system string with its spaces as underscores, the subject percent-encoded
// so that no character of the system's description can end it early or add
// header fields.
std::string ReportMailLink();
// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~")
// as "%XX".
std::string PercentEncode(const std::string& s);
