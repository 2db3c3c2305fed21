#pragma once
// The UI scene tree: nodes, the components they carry, and the behaviours
// (page controllers) attached to them.
//
// Coordinates: a node's local position is relative to its parent's centre,
// in the layout's units (the 1920x1080 reference canvas), y up. A node's
// world position is parent world position + parent world scale * local
// position; its world rectangle is centred there, of size * world scale.
//
// Draw order is child order, depth first: later siblings draw on top.
//
// Lifetime: a node owns its children and components. Node::Destroy() takes
// the node out of the tree at once (no lookup or draw finds it) and frees it
// at the end of the frame, so a handler or routine that destroys its own
// node can still return safely.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/event.hpp"
#include "platform/geometry.hpp"
#include "platform/scheduler.hpp"

namespace Platform {

class Node;
class Scene;
class Engine;
class ToggleGroup;

// ---------------------------------------------------------------------------
// By-name calls: at most one argument, a small value. OnNotification gets a
// list [notif, from, param].
using MessageValue = std::variant<std::monostate, bool, int32_t, float, std::string>;
using MessageArg =
    std::variant<std::monostate, bool, int32_t, float, std::string, std::vector<MessageValue>>;

// Lenient readers for receivers: the value when the argument holds that kind,
// else the fallback.
bool ArgBool(const MessageArg& a, bool fallback = false);
int32_t ArgInt(const MessageArg& a, int32_t fallback = 0);
float ArgFloat(const MessageArg& a, float fallback = 0);
std::string ArgString(const MessageArg& a, const std::string& fallback = {});
const std::vector<MessageValue>* ArgList(const MessageArg& a);

// ---------------------------------------------------------------------------
// Components. One of each kind at most per node.
class Component {
  public:
    explicit Component(Node& node) : node_(&node) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& node() const { return *node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, and its node is active in the hierarchy.
    bool isActiveAndEnabled() const;

  protected:
    // Something visible changed: the scene's generation moves on.
    void Touch() const;
    void CopyBase(const Component& o) { enabled_ = o.enabled_; }

  private:
    Node* node_;
    bool enabled_ = true;
};

enum class TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

class Text : public Component {
  public:
    using Component::Component;
    void CopyFrom(const Text& o);

    const std::string& text() const { return text_; }
    void SetText(std::string s);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    Color color() const { return color_; }
    void SetColor(Color c);
    bool bold() const { return bold_; }
    bool italic() const { return italic_; }
    void SetBold(bool on);
    void SetItalic(bool on);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    // Best fit: the renderer shrinks the text from fontSize down to
    // bestFitMin until it fits the node's rectangle.
    bool bestFit() const { return bestFit_; }
    int bestFitMin() const { return bestFitMin_; }
    void SetBestFit(bool on, int minSize = 10);
    // Labels do not catch the pointer unless asked to.
    bool raycastTarget = false;

  private:
    std::string text_;
    int fontSize_ = 30;
    Color color_ = Color::Black();
    bool bold_ = false, italic_ = false;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool bestFit_ = false;
    int bestFitMin_ = 10;
};

enum class ImageType : int32_t { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial360 = 4 };

// A sprite is known by its resource name ("Cards/sa"); empty means none.
using Sprite = std::string;

class Image : public Component {
  public:
    using Component::Component;
    void CopyFrom(const Image& o);

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(Sprite s);
    Color color() const { return color_; }
    void SetColor(Color c);
    // 0..1; only drawn partly when the type is Filled.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    ImageType type() const { return type_; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFill(ImageType type, FillMethod method = FillMethod::Horizontal);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on);
    // Images catch the pointer (and so shield what lies beneath).
    bool raycastTarget = true;

  private:
    Sprite sprite_;
    Color color_ = Color::White();
    float fillAmount_ = 1;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    bool preserveAspect_ = false;
};

// Common part of the controls the player works.
class Selectable : public Component {
  public:
    using Component::Component;
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Active in the hierarchy, enabled and interactable: the player can use it.
    bool IsUsable() const;

  protected:
    void CopySelectable(const Selectable& o) {
        CopyBase(o);
        interactable_ = o.interactable_;
    }

  private:
    bool interactable_ = true;
};

class Button : public Selectable {
  public:
    using Selectable::Selectable;
    void CopyFrom(const Button& o);
    Event<> onClick;
    // A player's click: runs onClick when the button is usable.
    bool Click();
};

class Toggle : public Selectable {
  public:
    using Selectable::Selectable;
    ~Toggle() override;
    void CopyFrom(const Toggle& o);

    bool isOn() const { return isOn_; }
    // Sets the state; on a change runs onValueChanged. Turning on a toggle of
    // a group turns the group's others off first (their handlers run before
    // this one's). Turning off the last one on in a group that does not allow
    // all off is refused.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Event<bool> onValueChanged;

    ToggleGroup* group() const { return group_; }
    void SetGroup(ToggleGroup* g);
    // Optional checkmark: a node at `path` below the toggle's node, active
    // exactly while the toggle is on (a clone finds its own copy).
    Node* graphic() const;
    void SetGraphic(std::string path);

    // A player's click: flips the toggle when usable.
    bool Click();

  private:
    friend class ToggleGroup;
    void Apply(bool on, bool notify);
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
    std::string graphicPath_;
};

class ToggleGroup : public Component {
  public:
    using Component::Component;
    ~ToggleGroup() override;
    void CopyFrom(const ToggleGroup& o) {
        CopyBase(o);
        allowSwitchOff = o.allowSwitchOff;
    }
    bool allowSwitchOff = false;
    bool AnyTogglesOn() const;
    const std::vector<Toggle*>& toggles() const { return toggles_; }

  private:
    friend class Toggle;
    std::vector<Toggle*> toggles_;
};

class Slider : public Selectable {
  public:
    using Selectable::Selectable;
    void CopyFrom(const Slider& o);

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    float value() const { return value_; }
    float normalizedValue() const;
    // Range and rounding re-clamp the value (and report a change).
    void SetRange(float min, float max);
    void SetWholeNumbers(bool on);
    // Clamped to the range, rounded with whole numbers; onValueChanged runs
    // only when the stored value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetNormalizedValue(float t);
    Event<float> onValueChanged;

  private:
    float Constrain(float v) const;
    void Apply(float v, bool notify);
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

enum class ContentType : int32_t {
    Standard = 0,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4
};

// A one-line text field. When its node also carries a Text, that Text shows
// the field's contents.
class InputField : public Selectable {
  public:
    using Selectable::Selectable;
    ~InputField() override;
    void CopyFrom(const InputField& o);

    const std::string& text() const { return text_; }
    // Cut to the character limit; onValueChanged on a change.
    void SetText(std::string s);
    void SetTextWithoutNotify(std::string s);
    // In characters (UTF-8 code points); 0 means no limit.
    int characterLimit() const { return limit_; }
    void SetCharacterLimit(int n);
    ContentType contentType = ContentType::Standard;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    bool isFocused() const;
    void ActivateInputField();
    // Ends editing: onEndEdit with the text, when it was focused.
    void DeactivateInputField();
    // What the keyboard feeds while focused: typed text (filtered by the
    // content type and cut to the limit), one character back.
    void Type(std::string_view utf8);
    void Backspace();

  private:
    void Apply(std::string s, bool notify);
    std::string text_;
    int limit_ = 0;
};

// A sound source on a node. Clips are known by name ("Sounds/play").
class AudioSource : public Component {
  public:
    explicit AudioSource(Node& node);
    ~AudioSource() override;
    void CopyFrom(const AudioSource& o);

    const std::string& clip() const { return clip_; }
    void SetClip(std::string c) { clip_ = std::move(c); }
    bool loop = false;
    float volume = 1;
    void Play();
    void PlayOneShot(const std::string& clip);
    void Stop();
    bool isPlaying() const;
    uint64_t id() const { return id_; }

  private:
    std::string clip_;
    uint64_t id_;
};

// Plays named animation states; the backends may draw them, tests read them.
class Animator : public Component {
  public:
    using Component::Component;
    void CopyFrom(const Animator& o) { CopyBase(o); }
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    const std::string& lastState() const { return lastState_; }
    int playCount() const { return playCount_; }

  private:
    std::string lastState_;
    int playCount_ = 0;
};

// ---------------------------------------------------------------------------
// A controller attached to a node. The engine calls Awake() once when it is
// attached (after the scene build when attached during one), Start() before
// its first Update, Update(dt) every frame and OnGUI() every GUI pass while
// it is enabled and its node is active in the hierarchy.
//
// Step routines (StartCoroutine) belong to the behaviour: they stop when the
// behaviour is destroyed or its node stops being active in the hierarchy, as
// the original engine did; they cannot be started on an inactive node.
// Repeating calls (InvokeRepeating) keep running while the node is inactive
// and stop when the behaviour is destroyed or CancelInvoke is called.
class Behaviour {
  public:
    Behaviour() = default;
    virtual ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void OnGUI() {}
    // Seconds of game time until Update or OnGUI has work that no input,
    // scene change, step routine or delayed call brings: 0 while it moves
    // something frame by frame, infinity (the default) when it only answers
    // what happens. The window sleeps until the soonest of these.
    virtual double NextWake() const;

    Node& node() const { return *node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    bool isActiveAndEnabled() const;

    // By-name calls this behaviour answers.
    void Answer(std::string name, std::function<void()> fn);
    void Answer(std::string name, std::function<void(const MessageArg&)> fn);
    bool Answers(std::string_view name) const;
    // Runs the answer to `name`; false when this behaviour has none.
    bool Receive(std::string_view name, const MessageArg& arg);

    // Step routines; `name` lets StopCoroutine(name) find it. Returns 0 when
    // the routine could not be started (inactive node; logged) or finished
    // without waiting.
    RoutineId StartCoroutine(Routine routine, std::string name = {});
    void StopCoroutine(const std::string& name);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Calls `fn` once after `delay` seconds, or every `period` seconds from
    // then on.
    void Invoke(std::string name, std::function<void()> fn, double delay);
    void InvokeRepeating(std::string name, std::function<void()> fn, double delay, double period);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

  private:
    friend class Node;
    friend class Scene;
    friend class Engine;
    Scheduler& scheduler() const;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    std::unordered_map<std::string, std::function<void(const MessageArg&)>> answers_;
};

// ---------------------------------------------------------------------------
// A reference to a node that knows when the node is gone (destroyed), for
// registries that outlive the nodes they name.
class NodeRef {
  public:
    NodeRef() = default;
    Node* get() const;
    explicit operator bool() const { return get() != nullptr; }

  private:
    friend class Node;
    NodeRef(Node* n, std::weak_ptr<bool> life) : node_(n), life_(std::move(life)) {}
    Node* node_ = nullptr;
    std::weak_ptr<bool> life_;
};

class Node {
  public:
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Scene& scene() const { return *scene_; }
    NodeRef Ref();
    const std::string& name() const { return name_; }
    void SetName(std::string n);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    Node* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Node* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // The first direct child of that name.
    Node* Child(std::string_view name) const;
    // The node at a "/"-separated path of names below this one (inactive
    // nodes included); nullptr when any step is missing. "" is this node.
    Node* Find(std::string_view path) const;
    // The names from the scene root's children down to this node, joined by
    // "/" ("Canvas/PageMain/btnBack").
    std::string Path() const;
    bool IsChildOf(const Node& ancestor) const;

    // A new, empty, active node as the last child.
    Node* AddChild(std::string name);
    // Moves the node under `parent` as its last child. The local position
    // is kept unless `keepWorldPosition` is set, in which case local position
    // and scale are recomputed so that it stays where it was on screen.
    void SetParent(Node* parent, bool keepWorldPosition = false);
    int siblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Out of the tree now, freed at the end of the frame. Not for the root.
    void Destroy();
    bool destroyed() const { return destroyed_; }

    // Transform.
    Vec2 localPosition() const { return localPos_; }
    void SetLocalPosition(Vec2 p);
    Vec2 position() const;  // world
    void SetPosition(Vec2 world);
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);
    Vec2 localScale() const { return scale_; }
    void SetLocalScale(Vec2 s);
    void SetLocalScale(float s) { SetLocalScale(Vec2{s, s}); }
    Vec2 lossyScale() const;  // world
    Rect worldRect() const;

    // Components: Get<Text>() is nullptr when absent; Add<Text>() makes it
    // when absent and returns it.
    template <class C>
    C* Get() const;
    template <class C>
    C& Add();

    // Behaviours, in the order attached.
    template <class T, class... Args>
    T& AddBehaviour(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // The by-name call: runs `name` on every behaviour of this node that
    // answers it, active or not. Logs "SendMessage <name> has no receiver!"
    // and returns false when none does.
    bool SendMessage(std::string_view name, const MessageArg& arg = {});

  private:
    friend class Scene;
    friend class Component;
    friend Node* Clone(const Node&, Node*, std::string);
    Node(Scene& scene, Node* parent, std::string name);
    void Attach(std::unique_ptr<Behaviour> b);
    void UpdateHierarchy(bool parentActive);
    void MarkDestroyed();
    void Touch() const;
    std::unique_ptr<Node> Detach();

    Scene* scene_;
    Node* parent_;
    std::string name_;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    Vec2 localPos_{};
    Vec2 size_{100, 100};
    Vec2 scale_{1, 1};
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    std::unique_ptr<Text> text_;
    std::unique_ptr<Image> image_;
    std::unique_ptr<Button> button_;
    std::unique_ptr<Toggle> toggle_;
    std::unique_ptr<ToggleGroup> toggleGroup_;
    std::unique_ptr<Slider> slider_;
    std::unique_ptr<InputField> inputField_;
    std::unique_ptr<AudioSource> audioSource_;
    std::unique_ptr<Animator> animator_;
    std::shared_ptr<bool> life_;  // made by the first Ref()

    template <class C>
    std::unique_ptr<C>& Slot();
    template <class C>
    const std::unique_ptr<C>& Slot() const {
        return const_cast<Node*>(this)->Slot<C>();
    }
};

// Copies `tmpl` and its subtree under `parent` (as the last child) with the
// copy's root named `name`: names, active flags, transforms and components
// with their layout (persistent) listeners. Behaviours and run-time listeners
// are not copied; a cloned toggle joins the template's group. The copy keeps
// the template's local position.
Node* Clone(const Node& tmpl, Node* parent, std::string name);

// One node to draw, with where it lands on the canvas.
struct DrawItem {
    const Node* node;
    Rect rect;   // world rectangle, canvas units, y up
    Vec2 scale;  // world scale
    int depth;   // depth below the scene root
};

// ---------------------------------------------------------------------------
// The tree. Its root has no name and is never drawn; pages hang under the
// root's child "Canvas", made by the scene's builder.
class Scene {
  public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }
    Node& root() { return *root_; }
    const Node& root() const { return *root_; }
    // root().Find(path).
    Node* Find(std::string_view path) const { return root_->Find(path); }
    // The first active node called `name` anywhere in the tree, depth first:
    // the original engine's global lookup by name.
    Node* FindByName(std::string_view name) const;

    // Changes whenever anything visible changes: backends redraw only then.
    uint64_t generation() const { return generation_; }
    void Touch() { ++generation_; }

    // Active nodes in draw order (depth first, children after their parent,
    // later siblings on top).
    void CollectDrawList(std::vector<DrawItem>& out) const;
    // The topmost usable control under a canvas point: the last drawn node
    // that catches the pointer (an image, a control or a text asking to),
    // then up to the nearest node with a control. nullptr when none or when
    // that control is not usable.
    Node* HitTest(Vec2 canvasPoint) const;

    InputField* focused() const { return focused_; }
    void SetFocus(InputField* f);

    // Awake() of behaviours attached while a build is open waits for its end,
    // so a controller's Awake sees the whole layout. Builds nest.
    void BeginBuild() { ++building_; }
    void EndBuild();
    bool building() const { return building_ > 0; }

    // Frees nodes destroyed this frame.
    void FlushDestroyed();
    // Removes every node below the root.
    void Clear();

  private:
    friend class Node;
    friend class Behaviour;
    friend class Component;
    friend class InputField;
    friend class Engine;
    void Awaken(Behaviour& b);
    void Forget(const Node& n);  // a node is leaving: drop focus etc.

    Engine* engine_;
    std::unique_ptr<Node> root_;
    uint64_t generation_ = 1;
    InputField* focused_ = nullptr;
    Node* pressed_ = nullptr;  // the control the pointer went down on
    int building_ = 0;
    std::vector<Behaviour*> pendingAwake_;
    std::vector<std::unique_ptr<Node>> destroyed_;
};

// Keeps a scene build open for its lifetime.
class SceneBuild {
  public:
    explicit SceneBuild(Scene& s) : scene_(s) { scene_.BeginBuild(); }
    ~SceneBuild() { scene_.EndBuild(); }
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

  private:
    Scene& scene_;
};

// ---------------------------------------------------------------------------
template <>
inline std::unique_ptr<Text>& Node::Slot<Text>() {
    return text_;
}
template <>
inline std::unique_ptr<Image>& Node::Slot<Image>() {
    return image_;
}
template <>
inline std::unique_ptr<Button>& Node::Slot<Button>() {
    return button_;
}
template <>
inline std::unique_ptr<Toggle>& Node::Slot<Toggle>() {
    return toggle_;
}
template <>
inline std::unique_ptr<ToggleGroup>& Node::Slot<ToggleGroup>() {
    return toggleGroup_;
}
template <>
inline std::unique_ptr<Slider>& Node::Slot<Slider>() {
    return slider_;
}
template <>
inline std::unique_ptr<InputField>& Node::Slot<InputField>() {
    return inputField_;
}
template <>
inline std::unique_ptr<AudioSource>& Node::Slot<AudioSource>() {
    return audioSource_;
}
template <>
inline std::unique_ptr<Animator>& Node::Slot<Animator>() {
    return animator_;
}

template <class C>
C* Node::Get() const {
    return Slot<C>().get();
}
template <class C>
C& Node::Add() {
    auto& slot = Slot<C>();
    if (!slot) {
        slot = std::make_unique<C>(*this);
        Touch();
    }
    return *slot;
}

}  // namespace Platform
