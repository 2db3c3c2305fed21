#pragma once
// The one dialog: an overlay "MsgBox" with OK, OK + "don't show again", or
// OK + Cancel. Its state is static so any page can show it and later ask how
// it was closed.
#include <cstdint>
#include <string>

#include "ads/reward_video.hpp"
#include "platform/event.hpp"
#include "platform/scene.hpp"

using MsgEvent = Platform::Event<bool>;

class MsgBox : public Platform::Behaviour {
  public:
    // Fired on every close: true for OK, false for Cancel.
    static MsgEvent& onClose();
    // 1 ticked, 0 not ticked, -1 no check box or not closed with OK.
    static int32_t& lastChecked();
    // 1 OK, 0 Cancel, -1 not closed yet.
    static int32_t& pressKey();
    static std::string& strContext();

    // showtype 0: "btnOkay"; 1: "btnOkay0" and the check box; 2: "btnOkay0"
    // and "btnCancel"; any other: "btnOkay0". `text` may be a text key.
    // A destructive OK (one that erases something) is drawn red.
    static void Show(const std::string& text, int showtype, const std::string& context = {},
                     bool destructive = false);
    static bool IsShow();
    // Moves the open box up or down (y up) from the centre, where every
    // Show puts it: for a page that must keep something above it readable.
    static void MoveBody(float y);
    static void SetOK();
    static void SetCancel();
    static int32_t GetPressedKey();
    static int32_t GetLastCheckStatus();
    static std::string GetLastContext();
    static void InitLang();

    void OnOK();
    void OnCancel();
    void PageActive();
    void Awake() override;
};

// The rewarded video's question, asked in the message box.
RewardPrompt MsgBoxRewardPrompt();
