#pragma once
// The components a node carries: texts, images, the controls the player
// works, sound sources and animators. One of each kind at most per node.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event.hpp"
#include "platform/geometry.hpp"

namespace Platform {

class Node;
class Scene;
class ToggleGroup;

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

}  // namespace Platform
