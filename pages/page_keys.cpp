/*
 * Answers a page's key questions from the engine's input for the current frame, and steers an open
 * message box with the same tests.
 */
#include "pages/page_keys.hpp"

#include "pages/msgbox/msgbox.hpp"
#include "platform/engine.hpp"

namespace PageKeys {

bool BackPressed() {
    Platform::Engine& engine = Platform::CurrentEngine();
    const Platform::Input& in = engine.input();
    if (in.GetKeyDown(Platform::Key::Escape)) return true;
    return in.GetKeyDown(Platform::Key::Backspace) && engine.scene().focused() == nullptr;
}

bool ConfirmPressed() {
    const Platform::Input& in = Platform::CurrentEngine().input();
    return in.GetKeyDown(Platform::Key::Return) || in.GetKeyDown(Platform::Key::KeypadEnter);
}

void ShownFrame::Mark() {
    frame_ = Platform::Time::FrameCount();
}

// Before the first Mark, frame_ holds UINT64_MAX, so this is false.
bool ShownFrame::Now() const {
    return Platform::Time::FrameCount() == frame_;
}

bool AnswerMsgBox() {
    if (!MsgBox::IsShow()) return false;
    // Back wins when both keys go down in one frame.
    if (BackPressed())
        MsgBox::SetCancel();
    else if (ConfirmPressed())
        MsgBox::SetOK();
    return true;
}

}  // namespace PageKeys
