#pragma once
// Keyboard, pointer and text entry.
//
// Backends (and the test driver) feed events through the sink half at any
// time between frames; the frame loop latches them at the start of each
// frame, so every query below answers for the whole frame. A key pressed and
// released between two frames still reads as pressed this frame.
//
// The phone's back key is Key::Escape.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.hpp"

namespace Platform {

enum class Key : int32_t {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Escape,
    Backspace,
    Return,
    KeypadEnter,
    Space,
    Tab,
    Delete,
    Home,
    End,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};
const char* Name(Key k);
// Letters "a".."z" / "A".."Z", digits, and the names above ("Escape", "F11").
Key KeyFromName(std::string_view name);

enum class PointerEventKind : int32_t { Move, Down, Up };
struct PointerEvent {
    PointerEventKind kind;
    Vec2 position;  // canvas coordinates
    int button;     // 0 primary
};

class Input {
  public:
    // --- what the game reads, for the current frame ---
    bool GetKey(Key k) const;      // held
    bool GetKeyDown(Key k) const;  // went down this frame
    bool GetKeyUp(Key k) const;    // went up this frame
    bool anyKeyDown() const;
    Vec2 pointerPosition() const { return pointer_; }
    bool GetPointerButton(int button = 0) const;
    bool GetPointerButtonDown(int button = 0) const;
    bool GetPointerButtonUp(int button = 0) const;
    // Text typed this frame (UTF-8).
    const std::string& inputString() const { return frameText_; }
    // Pointer events of this frame, in the order they came.
    const std::vector<PointerEvent>& pointerEvents() const { return framePointer_; }

    // --- the sink: backends and the test driver ---
    void KeyDown(Key k);
    void KeyUp(Key k);
    void PointerMove(Vec2 canvasPos);
    void PointerDown(Vec2 canvasPos, int button = 0);
    void PointerUp(Vec2 canvasPos, int button = 0);
    void TextInput(std::string_view utf8);
    // Everything up: for focus loss.
    void ReleaseAll();

    // --- the frame loop ---
    void BeginFrame();
    // Nothing held, nothing happened this frame and nothing waits for the
    // next: frames may stop until the next input.
    bool Still() const;

  private:
    static constexpr int kKeys = static_cast<int>(Key::Count);
    static constexpr int kButtons = 3;
    bool held_[kKeys] = {};
    bool pendingDown_[kKeys] = {};
    bool pendingUp_[kKeys] = {};
    bool down_[kKeys] = {};
    bool up_[kKeys] = {};
    bool buttonHeld_[kButtons] = {};
    bool buttonPendingDown_[kButtons] = {};
    bool buttonPendingUp_[kButtons] = {};
    bool buttonDown_[kButtons] = {};
    bool buttonUp_[kButtons] = {};
    Vec2 pointer_{};
    std::string pendingText_, frameText_;
    std::vector<PointerEvent> pendingPointer_, framePointer_;
};

}  // namespace Platform
