#pragma once
// The help page: the rules in five tabs, and on the scoring tab a table of
// what an undoubled contract of the chosen level scores in every strain,
// from three down to three overtricks, with or without vulnerability.
#include <array>
#include <cstdint>
#include <string>

#include "pages/page_keys.hpp"
#include "platform/scene.hpp"

class PageHelp : public Platform::Behaviour {
  public:
    // A tab: its name (the argument of onButton), its list button below
    // "PageHelp/List" and its content node below "PageHelp/Content".
    struct Tab {
        const char* name;
        const char* list;
        const char* content;
    };
    static constexpr std::array<Tab, 5> kTabs{{
        {"Overview", "listOverview", "TabOverview"},
        {"Bid", "listBid", "TabBid"},
        {"Exchange", "listExchange", "TabExchange"},
        {"Play", "listPlay", "TabPlay"},
        {"Scoring", "listScoring", "TabScoring"},
    }};
    // Table rows by strain value (clubs to no trump) and the trick offset
    // against the contract of each column.
    static constexpr std::array<const char*, 5> kStrainNames{"C", "D", "H", "S", "NT"};
    static constexpr std::array<int, 7> kColumnOffset{0, 1, 2, 3, -1, -2, -3};
    static constexpr const char* kScoring = "PageHelp/Content/TabScoring/";

    void Awake() override;
    void Update(float dt) override;

    void InitHelp();
    void onButton(const std::string& btnname);
    void OnScoreTableLine(int n = 0);
    void OnLinkScoringPage();
    void OnBackKey();
    void PageActive();

  private:
    PageKeys::ShownFrame shown_;
};
