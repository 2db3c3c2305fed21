/*
 * Lets a test act as the player on the current context's engine. Nodes are looked up by path;
 * component actions are posted as a task and run by one frame, while key and pointer actions feed
 * the input object and then run a frame. The queries read the scene without running a frame, so
 * they show the state the last action left. The backend accessors at the end give access to what
 * the headless services recorded.
 */
#include "platform/headless/test_driver.hpp"

#include <cmath>

#include "platform/context.hpp"
#include "platform/headless/fake_ads.hpp"
#include "platform/headless/headless_audio.hpp"
#include "platform/headless/headless_resources.hpp"

namespace Platform {

namespace {
constexpr double kStep = 1.0 / 30.0;
}

TestDriver::TestDriver(const std::function<void(Scene&)>& build)
    : engine_(Context::Current().engine()), step_(kStep) {
    // The clock and step_ use the same step, so the frame counts in AdvanceSeconds match the time
    // that passes.
    engine_.SetClock(std::make_unique<FixedClock>(kStep));
    if (build) {
        SceneBuild guard(engine_.scene());
        build(engine_.scene());
    }
}

// "/Canvas/Menu" is searched from the scene's root, "Menu" from the root's child "Canvas". Without
// that child, relative paths find nothing.
Node* TestDriver::Find(std::string_view path) const {
    Scene& s = engine_.scene();
    if (!path.empty() && path.front() == '/') return s.Find(path.substr(1));
    Node* canvas = s.root().Child("Canvas");
    return canvas ? canvas->Find(path) : nullptr;
}

// Each action runs as a posted task of one frame, so its handlers run inside
// the frame loop as a player's would.
namespace {
// The task captures result and f by reference, so it has to run before this function returns; the
// RunFrame call sees to that.
template <class F>
bool InFrame(Engine& e, F&& f) {
    bool result = false;
    e.Post([&] { result = f(); });
    e.RunFrame();
    return result;
}
}  // namespace

bool TestDriver::Click(std::string_view path) {
    Node* n = Find(path);
    if (!n) return false;
    return InFrame(engine_, [&] {
        // A node with both components is clicked as a button.
        if (auto* b = n->Get<Button>()) return b->Click();
        if (auto* t = n->Get<Toggle>()) return t->Click();
        return false;
    });
}

// Clicks only when the state differs, so a toggle already at `on` succeeds without firing a click.
// The final comparison reports whether the click took effect.
bool TestDriver::SetToggle(std::string_view path, bool on) {
    Node* n = Find(path);
    Toggle* t = n ? n->Get<Toggle>() : nullptr;
    if (!t) return false;
    return InFrame(engine_, [&] {
        if (!t->IsUsable()) return false;
        if (t->isOn() != on) t->Click();
        return t->isOn() == on;
    });
}

// True means the slider was usable; the value it ended up with is not compared, so read it with
// SliderOf.
bool TestDriver::SetSlider(std::string_view path, float value) {
    Node* n = Find(path);
    Slider* s = n ? n->Get<Slider>() : nullptr;
    if (!s) return false;
    return InFrame(engine_, [&] {
        if (!s->IsUsable()) return false;
        s->SetValue(value);
        return true;
    });
}

bool TestDriver::Type(std::string_view path, std::string_view text, bool endEdit) {
    Node* n = Find(path);
    InputField* f = n ? n->Get<InputField>() : nullptr;
    if (!f) return false;
    return InFrame(engine_, [&] {
        if (!f->IsUsable()) return false;
        f->ActivateInputField();
        f->Type(text);
        // With endEdit false the field is not deactivated, so a test can go on in the middle of an
        // edit.
        if (endEdit) f->DeactivateInputField();
        return true;
    });
}

bool TestDriver::SetInput(std::string_view path, std::string_view text, bool endEdit) {
    Node* n = Find(path);
    InputField* f = n ? n->Get<InputField>() : nullptr;
    if (!f) return false;
    return InFrame(engine_, [&] {
        if (!f->IsUsable()) return false;
        f->ActivateInputField();
        // Empties the field first, where Type leaves the existing text in place.
        f->SetText("");
        f->Type(text);
        if (endEdit) f->DeactivateInputField();
        return true;
    });
}

// Both edges are fed in before the single frame, so it sees a full press; use HoldKey and
// ReleaseKey to keep a key down across frames.
void TestDriver::PressKey(Key k) {
    engine_.input().KeyDown(k);
    engine_.input().KeyUp(k);
    engine_.RunFrame();
}

void TestDriver::HoldKey(Key k) {
    engine_.input().KeyDown(k);
    engine_.RunFrame();
}

void TestDriver::ReleaseKey(Key k) {
    engine_.input().KeyUp(k);
    engine_.RunFrame();
}

void TestDriver::MovePointer(Vec2 p) {
    engine_.input().PointerMove(p);
    engine_.RunFrame();
}

void TestDriver::PointerDown(Vec2 p, int button) {
    engine_.input().PointerDown(p, button);
    engine_.RunFrame();
}

void TestDriver::PointerUp(Vec2 p, int button) {
    engine_.input().PointerUp(p, button);
    engine_.RunFrame();
}

bool TestDriver::Tap(std::string_view path) {
    Node* n = Find(path);
    if (!n || !n->activeInHierarchy()) return false;
    Vec2 p = n->worldRect().center;
    // Tested before the press, since handlers may move or hide the node. The press is sent even on
    // a miss, so whatever lies on top receives it. The comparison is exact: a hit on a child of
    // the node counts as a miss.
    bool hit = engine_.scene().HitTest(p) == n;
    engine_.input().PointerDown(p);
    engine_.input().PointerUp(p);
    engine_.RunFrame();
    return hit;
}

void TestDriver::Frame(int n) {
    for (int i = 0; i < n; ++i) engine_.RunFrame();
}

void TestDriver::AdvanceSeconds(double seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0)) return;
    // Rounds to whole frames, at least one: 1 second is 30 frames, while 0.01 is 0.3 of a frame,
    // rounds to 0 and is raised to 1.
    auto frames = static_cast<long>(std::llround(seconds / step_));
    if (frames < 1) frames = 1;
    for (long i = 0; i < frames; ++i) engine_.RunFrame();
}

bool TestDriver::IsActive(std::string_view path) const {
    Node* n = Find(path);
    return n && n->activeInHierarchy();
}
// Reads the node's own switch, without regard to its parents.
bool TestDriver::IsActiveSelf(std::string_view path) const {
    Node* n = Find(path);
    return n && n->activeSelf();
}
std::string TestDriver::TextOf(std::string_view path) const {
    Node* n = Find(path);
    if (!n) return {};
    // A Text on the node itself wins over an InputField; a missing node and an empty text both
    // give an empty string.
    if (auto* t = n->Get<Text>()) return t->text();
    if (auto* f = n->Get<InputField>()) return f->text();
    return {};
}
std::string TestDriver::SpriteOf(std::string_view path) const {
    Node* n = Find(path);
    auto* i = n ? n->Get<Image>() : nullptr;
    return i ? i->sprite() : std::string();
}
float TestDriver::FillOf(std::string_view path) const {
    Node* n = Find(path);
    auto* i = n ? n->Get<Image>() : nullptr;
    // A missing image reads as 0, the same as an empty fill.
    return i ? i->fillAmount() : 0.f;
}
std::optional<bool> TestDriver::ToggleOf(std::string_view path) const {
    Node* n = Find(path);
    auto* t = n ? n->Get<Toggle>() : nullptr;
    // No value means no toggle was found, which keeps it apart from one that is off.
    if (!t) return std::nullopt;
    return t->isOn();
}
std::optional<float> TestDriver::SliderOf(std::string_view path) const {
    Node* n = Find(path);
    auto* s = n ? n->Get<Slider>() : nullptr;
    if (!s) return std::nullopt;
    return s->value();
}
bool TestDriver::IsInteractable(std::string_view path) const {
    Node* n = Find(path);
    if (!n) return false;
    // The first component found decides, in this order; the others on the node are not asked.
    if (auto* b = n->Get<Button>()) return b->IsUsable();
    if (auto* t = n->Get<Toggle>()) return t->IsUsable();
    if (auto* s = n->Get<Slider>()) return s->IsUsable();
    if (auto* f = n->Get<InputField>()) return f->IsUsable();
    return false;
}
Vec2 TestDriver::LocalPosition(std::string_view path) const {
    Node* n = Find(path);
    // A missing node gives (0, 0), so check that it exists before asserting on the origin.
    return n ? n->localPosition() : Vec2{};
}
Vec2 TestDriver::WorldPosition(std::string_view path) const {
    Node* n = Find(path);
    return n ? n->position() : Vec2{};
}
Vec2 TestDriver::Scale(std::string_view path) const {
    Node* n = Find(path);
    return n ? n->localScale() : Vec2{};
}

namespace {
// The context's backend of the headless kind T, installed first when another
// kind is there: tests read what the headless backends recorded.
template <class T, class Base>
T& Headless(Base& (Context::*get)(), void (Context::*set)(std::unique_ptr<Base>)) {
    Context& ctx = Context::Current();
    if (auto* b = dynamic_cast<T*>(&(ctx.*get)())) return *b;
    auto fresh = std::make_unique<T>();
    // Taken before the move, which leaves `fresh` empty; the object itself stays at the same
    // address under its new owner.
    T& ref = *fresh;
    (ctx.*set)(std::move(fresh));
    return ref;
}
}  // namespace

// If another kind of backend is installed, the first call swaps in one with empty records. Call it
// before the sounds a test wants to count.
HeadlessAudio& TestDriver::audio() {
    return Headless<HeadlessAudio, AudioDevice>(&Context::audio, &Context::SetAudio);
}
FakeAdNetwork& TestDriver::ads() {
    return Headless<FakeAdNetwork, AdNetwork>(&Context::ads, &Context::SetAds);
}
HeadlessResources& TestDriver::resources() {
    return Headless<HeadlessResources, Resources>(&Context::resources, &Context::SetResources);
}

}  // namespace Platform
