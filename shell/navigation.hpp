#pragma once
// Handing over from one page to another, and the diagnostic overlay.
//
// Showing a page: the leaving page's root goes inactive, the target's root
// active, then the target gets its by-name calls in order. The message box
// is an overlay and is shown with MsgBox::Show instead.
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.hpp"

namespace Navigation {

struct PageCall {
    std::string name;
    Platform::MessageArg arg;
};

// `leaving` may be null (nothing to hide). False, with a log line, when the
// target is missing.
bool ShowPage(Platform::Node* leaving, Platform::Node* target, const std::vector<PageCall>& calls);
bool ShowPage(Platform::Node* leaving, const std::string& targetPath,
              const std::vector<PageCall>& calls);

// The game's transitions: from a page, on a cause, to a page with calls.
struct Transition {
    std::string_view from;   // page root name ("PageStart")
    std::string_view cause;  // see the table in navigation.cpp
    std::string_view to;
    std::vector<PageCall> calls;
};
const std::vector<Transition>& Transitions();
const Transition* FindTransition(std::string_view from, std::string_view cause);
// Runs the transition: the leaving root is UTool::Find(from). False (logged)
// when there is no such transition or target.
bool Go(std::string_view from, std::string_view cause);

}  // namespace Navigation

// Draws the diagnostic lines (Tandor's list) as GUI labels on every GUI pass
// while the development flag is on. Attach it to "Canvas".
class DbgLinesOverlay : public Platform::Behaviour {
  public:
    void OnGUI() override;
};
