#pragma once
// The keys every page reads alike: Escape and Backspace go back (and cancel
// an open dialog), Return confirms one.
#include <cstdint>

namespace PageKeys {

// Escape or Backspace went down this frame. Backspace belongs to a text field
// while one has the focus.
bool BackPressed();
// Return or the keypad's Enter went down this frame.
bool ConfirmPressed();

// Remembers the frame a page was shown in: the key that brought the page up
// belongs to the page that left, and must not act here in the same frame.
class ShownFrame {
  public:
    void Mark();
    bool Now() const;

  private:
    uint64_t frame_ = UINT64_MAX;
};

// An open message box takes the keys: back cancels it, Return confirms it.
// True when a box was open (the page must do nothing else with the keys).
bool AnswerMsgBox();

}  // namespace PageKeys
