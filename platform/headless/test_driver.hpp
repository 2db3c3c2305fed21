#pragma once
// Drives the headless engine the way a player would, for page tests.
//
//   Platform::HeadlessContext ctx;
//   Platform::TestDriver ui([](Platform::Scene& s) { BuildAllPages(s); });
//   ASSERT_TRUE(ui.Click("PageStart/btnStart"));
//   ui.AdvanceSeconds(1.5);
//   EXPECT_EQ(ui.TextOf("PageMain/NoticeInfo/Text"), "...");
//
// Paths are below "Canvas" (as UTool::Find takes them); a path starting with
// "/" is from the scene root instead. Controls are used only when a player
// could use them: active in the hierarchy, enabled and interactable; the
// calls return false otherwise (and when the path names nothing). Each action
// is delivered through the input of one frame, so handlers run inside the
// frame loop as they would on screen.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine.hpp"
#include "platform/geometry.hpp"
#include "platform/input.hpp"

namespace Platform {

class HeadlessAudio;
class FakeAdNetwork;
class HeadlessResources;

class TestDriver {
  public:
    // Builds the scene inside one scene build (so controllers' Awake sees
    // the whole layout) on the current context's engine, which gets a fixed
    // 1/30 s clock. No frame is run yet.
    explicit TestDriver(const std::function<void(Scene&)>& build = {});

    Engine& engine() { return engine_; }
    Scene& scene() { return engine_.scene(); }
    Node* Find(std::string_view path) const;

    // --- the player ---
    // A click on a button, or on a toggle (flips it).
    bool Click(std::string_view path);
    // Sets a toggle on or off as a click would (nothing when already so).
    bool SetToggle(std::string_view path, bool on);
    bool SetSlider(std::string_view path, float value);
    // Focuses the field, types `text` (appended, filtered, cut to its limit)
    // and, with `endEdit`, ends editing.
    bool Type(std::string_view path, std::string_view text, bool endEdit = true);
    // Replaces the field's text as select-all + typing would.
    bool SetInput(std::string_view path, std::string_view text, bool endEdit = true);
    // Key down and up within one frame.
    void PressKey(Key k);
    // Key down (held from the next frame on) / key up.
    void HoldKey(Key k);
    void ReleaseKey(Key k);
    // Pointer, canvas coordinates (y up, origin the canvas centre).
    void MovePointer(Vec2 p);
    void PointerDown(Vec2 p, int button = 0);
    void PointerUp(Vec2 p, int button = 0);
    // Down and up at the centre of the node's rectangle, one frame.
    bool Tap(std::string_view path);

    // --- time ---
    void Frame(int n = 1);
    // Runs as many fixed frames as it takes for `seconds` to pass (rounded
    // to the nearest frame, at least one for a positive time).
    void AdvanceSeconds(double seconds);
    double step() const { return step_; }

    // --- reading the scene ---
    bool Exists(std::string_view path) const { return Find(path) != nullptr; }
    bool IsActive(std::string_view path) const;  // active in hierarchy
    bool IsActiveSelf(std::string_view path) const;
    std::string TextOf(std::string_view path) const;  // Text, else input field
    std::string SpriteOf(std::string_view path) const;
    float FillOf(std::string_view path) const;
    std::optional<bool> ToggleOf(std::string_view path) const;
    std::optional<float> SliderOf(std::string_view path) const;
    bool IsInteractable(std::string_view path) const;
    Vec2 LocalPosition(std::string_view path) const;
    Vec2 WorldPosition(std::string_view path) const;
    Vec2 Scale(std::string_view path) const;

    // --- the recorded backends of the context ---
    HeadlessAudio& audio();
    FakeAdNetwork& ads();
    HeadlessResources& resources();

  private:
    Engine& engine_;
    double step_;
};

}  // namespace Platform
