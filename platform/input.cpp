/*
 * Splits input into a pending side and a frame side: the sink calls write pending edges, text and
 * pointer events, and BeginFrame moves them into the copies that the down, up and text queries
 * read. Held flags and the pointer position are not buffered, so GetKey and pointerPosition change
 * as soon as an event is fed. The held flags also filter key events, so a repeated press or stray
 * release leaves no edge. BeginFrame must run once per frame, because it also retires the previous
 * frame's edges.
 */
#include "platform/input.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>

namespace Platform {

namespace {
// Indexed by the numeric value of Key, so the entries must stay in enum order. A key added without
// a name would leave a null pointer at the end, which KeyFromName would then compare against.
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kKeyNames = {
    "None", "A",      "B",         "C",      "D",           "E",     "F",   "G",      "H",
    "I",    "J",      "K",         "L",      "M",           "N",     "O",   "P",      "Q",
    "R",    "S",      "T",         "U",      "V",           "W",     "X",   "Y",      "Z",
    "0",    "1",      "2",         "3",      "4",           "5",     "6",   "7",      "8",
    "9",    "Escape", "Backspace", "Return", "KeypadEnter", "Space", "Tab", "Delete", "Home",
    "End",  "Left",   "Right",     "Up",     "Down",        "F1",    "F2",  "F3",     "F4",
    "F5",   "F6",     "F7",        "F8",     "F9",          "F10",   "F11", "F12"};

bool Valid(Key k) {
    return k > Key::None && k < Key::Count;
}
size_t Idx(Key k) {
    return static_cast<size_t>(k);
}
}  // namespace

const char* Name(Key k) {
    return Valid(k) || k == Key::None ? kKeyNames[Idx(k)] : "None";
}

Key KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        // toupper is undefined for negative values, hence the cast to unsigned char. For example,
        // 'c' becomes 'C' and gives Key::A + 2, which is Key::C.
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9')
            return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
    }
    // Longer names must match exactly, case included: "Escape" is found, "escape" gives None.
    for (size_t i = 1; i < kKeyNames.size(); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return Key::None;
}

bool Input::GetKey(Key k) const {
    return Valid(k) && held_[Idx(k)];
}
bool Input::GetKeyDown(Key k) const {
    return Valid(k) && down_[Idx(k)];
}
bool Input::GetKeyUp(Key k) const {
    return Valid(k) && up_[Idx(k)];
}
bool Input::anyKeyDown() const {
    for (bool d : down_)
        if (d) return true;
    for (bool d : buttonDown_)
        if (d) return true;
    return false;
}
bool Input::GetPointerButton(int b) const {
    return b >= 0 && b < kButtons && buttonHeld_[b];
}
bool Input::GetPointerButtonDown(int b) const {
    return b >= 0 && b < kButtons && buttonDown_[b];
}
bool Input::GetPointerButtonUp(int b) const {
    return b >= 0 && b < kButtons && buttonUp_[b];
}

void Input::KeyDown(Key k) {
    if (!Valid(k) || held_[Idx(k)]) return;  // auto-repeat is not a new press
    held_[Idx(k)] = true;
    pendingDown_[Idx(k)] = true;
}
void Input::KeyUp(Key k) {
    if (!Valid(k) || !held_[Idx(k)]) return;
    // A pending press is left in place, so a tap between two frames reports both down and up while
    // GetKey is already false.
    held_[Idx(k)] = false;
    pendingUp_[Idx(k)] = true;
}
void Input::PointerMove(Vec2 p) {
    pointer_ = p;
    pendingPointer_.push_back({PointerEventKind::Move, p, 0});
}
void Input::PointerDown(Vec2 p, int button) {
    pointer_ = p;
    if (button >= 0 && button < kButtons) {
        buttonHeld_[button] = true;
        buttonPendingDown_[button] = true;
    }
    // A button outside 0..2 has no state to record, but its event is still queued for readers of
    // pointerEvents.
    pendingPointer_.push_back({PointerEventKind::Down, p, button});
}
void Input::PointerUp(Vec2 p, int button) {
    pointer_ = p;
    if (button >= 0 && button < kButtons) {
        if (!buttonHeld_[button]) return;
        buttonHeld_[button] = false;
        buttonPendingUp_[button] = true;
    }
    pendingPointer_.push_back({PointerEventKind::Up, p, button});
}
void Input::TextInput(std::string_view utf8) {
    pendingText_.append(utf8);
}

void Input::ReleaseAll() {
    // Starts at Key::None, which KeyUp ignores, as it does keys that are not held.
    for (int i = 0; i < kKeys; ++i) KeyUp(static_cast<Key>(i));
    for (int b = 0; b < kButtons; ++b)
        if (buttonHeld_[b]) PointerUp(pointer_, b);
}

void Input::BeginFrame() {
    std::memcpy(down_, pendingDown_, sizeof down_);
    std::memcpy(up_, pendingUp_, sizeof up_);
    std::memset(pendingDown_, 0, sizeof pendingDown_);
    std::memset(pendingUp_, 0, sizeof pendingUp_);
    std::memcpy(buttonDown_, buttonPendingDown_, sizeof buttonDown_);
    std::memcpy(buttonUp_, buttonPendingUp_, sizeof buttonUp_);
    std::memset(buttonPendingDown_, 0, sizeof buttonPendingDown_);
    std::memset(buttonPendingUp_, 0, sizeof buttonPendingUp_);
    // After the swap the pending string holds last frame's text, so clearing it drops stale input
    // while keeping its capacity.
    frameText_.swap(pendingText_);
    pendingText_.clear();
    framePointer_.swap(pendingPointer_);
    pendingPointer_.clear();
}

bool Input::Still() const {
    auto none = [](const bool* v, int n) {
        return std::none_of(v, v + n, [](bool b) { return b; });
    };
    // This frame's edges count too, so after the last release one more BeginFrame is needed before
    // this turns true.
    return none(held_, kKeys) && none(pendingDown_, kKeys) && none(pendingUp_, kKeys) &&
           none(down_, kKeys) && none(up_, kKeys) && none(buttonHeld_, kButtons) &&
           none(buttonPendingDown_, kButtons) && none(buttonPendingUp_, kButtons) &&
           none(buttonDown_, kButtons) && none(buttonUp_, kButtons) && pendingText_.empty() &&
           frameText_.empty() && pendingPointer_.empty() && framePointer_.empty();
}

}  // namespace Platform
