/*
 * Holds the state of the scene's components and the rules for changing it. Setters compare first
 * and call Touch on the node just for a real change. Toggle, Slider and InputField each send
 * changes through an Apply that enforces their limits, stores the value and then notifies, with a
 * quiet variant that skips the handlers. Toggles and their group point at each other and both
 * destructors undo the link. Audio sources pass their calls to the current context's device.
 */
#include "platform/widgets.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>

#include "platform/audio.hpp"
#include "platform/context.hpp"
#include "platform/scene.hpp"

namespace Platform {

// ---------------------------------------------------------------------------
// Components

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Touch();
}
// A component can be enabled itself and still be inactive because its node or a parent is.
bool Component::isActiveAndEnabled() const {
    return enabled_ && node_->activeInHierarchy();
}
void Component::Touch() const {
    node_->Touch();
}

void Text::CopyFrom(const Text& o) {
    // The copy writes the fields directly, so the setters' comparison and Touch are bypassed.
    CopyBase(o);
    text_ = o.text_;
    fontSize_ = o.fontSize_;
    color_ = o.color_;
    bold_ = o.bold_;
    italic_ = o.italic_;
    alignment_ = o.alignment_;
    bestFit_ = o.bestFit_;
    bestFitMin_ = o.bestFitMin_;
    raycastTarget = o.raycastTarget;
}
void Text::SetText(std::string s) {
    if (s == text_) return;
    text_ = std::move(s);
    Touch();
}
void Text::SetFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    Touch();
}
void Text::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    Touch();
}
void Text::SetBold(bool on) {
    if (on == bold_) return;
    bold_ = on;
    Touch();
}
void Text::SetItalic(bool on) {
    if (on == italic_) return;
    italic_ = on;
    Touch();
}
void Text::SetAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    Touch();
}
void Text::SetBestFit(bool on, int minSize) {
    if (on == bestFit_ && minSize == bestFitMin_) return;
    bestFit_ = on;
    bestFitMin_ = minSize;
    Touch();
}

void Image::CopyFrom(const Image& o) {
    CopyBase(o);
    sprite_ = o.sprite_;
    color_ = o.color_;
    fillAmount_ = o.fillAmount_;
    type_ = o.type_;
    fillMethod_ = o.fillMethod_;
    preserveAspect_ = o.preserveAspect_;
    raycastTarget = o.raycastTarget;
}
void Image::SetSprite(Sprite s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    Touch();
}
void Image::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    Touch();
}
void Image::SetFillAmount(float f) {
    // Negated because a comparison with NaN is false: a plain f < 0 would let NaN through.
    if (!(f >= 0)) f = 0;  // also NaN
    if (f > 1) f = 1;
    if (f == fillAmount_) return;
    fillAmount_ = f;
    Touch();
}
void Image::SetFill(ImageType type, FillMethod method) {
    if (type == type_ && method == fillMethod_) return;
    type_ = type;
    fillMethod_ = method;
    Touch();
}
void Image::SetPreserveAspect(bool on) {
    if (on == preserveAspect_) return;
    preserveAspect_ = on;
    Touch();
}

void Selectable::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    Touch();
}
bool Selectable::IsUsable() const {
    return interactable_ && isActiveAndEnabled();
}

void Button::CopyFrom(const Button& o) {
    CopySelectable(o);
    onClick = o.onClick;
}
// Tells whether the click was taken; an unusable button runs no handler.
bool Button::Click() {
    if (!IsUsable()) return false;
    onClick.Invoke();
    return true;
}

Toggle::~Toggle() {
    // Leaves the group, which would otherwise keep a pointer to a destroyed toggle.
    SetGroup(nullptr);
}

void Toggle::CopyFrom(const Toggle& o) {
    CopySelectable(o);
    onValueChanged = o.onValueChanged;
    isOn_ = o.isOn_;
    graphicPath_ = o.graphicPath_;
    // The copy joins the original's group as a further member; going through SetGroup registers it
    // there.
    SetGroup(o.group_);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (g == group_) return;
    if (group_) {
        // Leaving the old group before joining the new one keeps a toggle listed in one group at
        // most, and once.
        auto& v = group_->toggles_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    group_ = g;
    if (group_) group_->toggles_.push_back(this);
}

Node* Toggle::graphic() const {
    // Looked up from this node on each call, so a copied toggle finds the graphic under its own
    // node and no pointer can go stale.
    return graphicPath_.empty() ? nullptr : node().Find(graphicPath_);
}

void Toggle::SetGraphic(std::string path) {
    graphicPath_ = std::move(path);
    // Brings the graphic in line with the current state at once, since Apply does so just on a
    // change.
    if (Node* g = graphic()) g->SetActive(isOn_);
}

void Toggle::SetIsOn(bool on) {
    Apply(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Apply(on, false);
}

void Toggle::Apply(bool on, bool notify) {
    if (on == isOn_) return;
    // Refuses to switch off the last toggle that is on, unless the group allows none.
    if (!on && group_ && !group_->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : group_->toggles_) otherOn = otherOn || (t != this && t->isOn_);
        if (!otherOn) return;  // a group of this kind always keeps one on
    }
    // Must be set before the others are switched off: their own Apply looks for another toggle
    // that is on, finds this one and lets them go.
    isOn_ = on;
    if (Node* g = graphic()) g->SetActive(on);
    Touch();
    if (on && group_) {
        // Copy: a handler may change the group.
        std::vector<Toggle*> others = group_->toggles_;
        for (Toggle* t : others)
            if (t != this) t->Apply(false, notify);
    }
    // Comes last, so the handler sees a settled group. Going from A to B, A's handler runs with
    // false before B's with true.
    if (notify) onValueChanged.Invoke(isOn_);
}

bool Toggle::Click() {
    if (!IsUsable()) return false;
    // The click counts as taken although nothing changes and no handler runs.
    if (isOn_ && group_ && !group_->allowSwitchOff) return true;  // stays on
    Apply(!isOn_, true);
    return true;
}

ToggleGroup::~ToggleGroup() {
    // Clears the members' pointers, so that a toggle outliving the group does not reach into it
    // from its destructor.
    for (Toggle* t : toggles_) t->group_ = nullptr;
}
bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles_)
        if (t->isOn()) return true;
    return false;
}

void Slider::CopyFrom(const Slider& o) {
    CopySelectable(o);
    onValueChanged = o.onValueChanged;
    min_ = o.min_;
    max_ = o.max_;
    value_ = o.value_;
    whole_ = o.whole_;
}
float Slider::Constrain(float v) const {
    // The range may be given reversed, but std::clamp needs the lower bound first. NaN would pass
    // through the clamp, so it becomes the lower bound.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}
float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 2.5 gives
    // 0.75.
    if (max_ == min_) return 0;
    return (value_ - min_) / (max_ - min_);
}
void Slider::Apply(float v, bool notify) {
    float c = Constrain(v);
    // Compared after constraining, so pushing further past the end of the range notifies nobody.
    if (c == value_) return;
    value_ = c;
    Touch();
    if (notify) onValueChanged.Invoke(value_);
}
void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    // The knob's place depends on the range even if the value stays, hence a Touch of its own.
    // Apply then pulls the value in: 8 in a new range of 0 to 5 becomes 5 and notifies.
    Touch();
    Apply(value_, true);
}
void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Apply(value_, true);
}
void Slider::SetValue(float v) {
    Apply(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Apply(v, false);
}
void Slider::SetNormalizedValue(float t) {
    // A t outside 0..1 is caught by Constrain: in 10 to 20, 0.25 gives 12.5 and 2 gives 20.
    Apply(min_ + (max_ - min_) * t, true);
}

// --- input field ---

namespace {
// Decodes UTF-8 into code points, dropping malformed sequences.
std::vector<std::string> SplitUtf8(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length; a continuation byte or an invalid lead gives
        // 0. The size check below must pass before the following bytes are read.
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 0;
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        bool ok = true;
        for (size_t k = 1; k < len; ++k)
            ok = ok && (static_cast<unsigned char>(s[i + k]) >> 6) == 0x2;
        if (ok) out.emplace_back(s.substr(i, len));
        // After a bad sequence it moves one byte, not the whole length, so a valid character right
        // behind it is kept.
        i += ok ? len : 1;
    }
    return out;
}

bool IsDigit(const std::string& ch) {
    return ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
}
}  // namespace

InputField::~InputField() {
    Scene& s = node().scene();
    // Focus is dropped without onEndEdit; the scene must still exist at this point.
    if (s.focused_ == this) s.focused_ = nullptr;
}

void InputField::CopyFrom(const InputField& o) {
    CopySelectable(o);
    onValueChanged = o.onValueChanged;
    onEndEdit = o.onEndEdit;
    text_ = o.text_;
    limit_ = o.limit_;
    contentType = o.contentType;
}

void InputField::Apply(std::string s, bool notify) {
    // The limit counts code points, not bytes: with a limit of 2, three Chinese characters of 3
    // bytes each are cut to 6 bytes, never inside a character.
    if (limit_ > 0) {
        auto chars = SplitUtf8(s);
        if (chars.size() > static_cast<size_t>(limit_)) {
            s.clear();
            for (int i = 0; i < limit_; ++i) s += chars[static_cast<size_t>(i)];
        }
    }
    if (s == text_) return;
    text_ = std::move(s);
    // A Text on the same node mirrors the value, and that is what gets drawn.
    if (Text* t = node().Get<Text>()) t->SetText(text_);
    Touch();
    if (notify) onValueChanged.Invoke(text_);
}
void InputField::SetText(std::string s) {
    Apply(std::move(s), true);
}
void InputField::SetTextWithoutNotify(std::string s) {
    Apply(std::move(s), false);
}
void InputField::SetCharacterLimit(int n) {
    limit_ = n < 0 ? 0 : n;
    // Shortens the present text at once if it is too long, and notifies; zero means no limit.
    Apply(text_, true);
}

bool InputField::isFocused() const {
    return node().scene().focused_ == this;
}
void InputField::ActivateInputField() {
    node().scene().SetFocus(this);
}
void InputField::DeactivateInputField() {
    Scene& s = node().scene();
    if (s.focused_ != this) return;
    // Cleared before the handler runs, so the handler sees the field unfocused and a nested call
    // returns at once.
    s.focused_ = nullptr;
    Touch();
    onEndEdit.Invoke(text_);
}

void InputField::Type(std::string_view utf8) {
    // Characters gather in a copy and are applied once, so a pasted string brings one
    // notification, not one per character.
    std::string next = text_;
    size_t count = SplitUtf8(text_).size();
    bool hasPoint = text_.find('.') != std::string::npos;
    for (const std::string& ch : SplitUtf8(utf8)) {
        // Stops at the limit, so text already there is kept and the surplus input is dropped.
        if (limit_ > 0 && count >= static_cast<size_t>(limit_)) break;
        auto c0 = static_cast<unsigned char>(ch[0]);
        if (ch.size() == 1 && (c0 < 0x20 || c0 == 0x7f)) continue;  // control characters
        bool ok = true;
        switch (contentType) {
            case ContentType::Standard:
                break;
            case ContentType::IntegerNumber:
                // Input goes at the end, so a minus counts just as the first character: typing
                // "12-3" gives "123".
                ok = IsDigit(ch) || (ch == "-" && next.empty());
                break;
            case ContentType::DecimalNumber:
                // One point at most, counting one already in the text: "1.2.3" becomes "1.23".
                ok = IsDigit(ch) || (ch == "-" && next.empty()) || (ch == "." && !hasPoint);
                if (ch == ".") hasPoint = true;
                break;
            case ContentType::Alphanumeric:
                // The size test comes first: letters outside ASCII take several bytes and are
                // refused.
                ok = ch.size() == 1 && (std::isalnum(c0) != 0);
                break;
        }
        if (!ok) continue;
        next += ch;
        ++count;
    }
    Apply(std::move(next), true);
}

void InputField::Backspace() {
    // Removes a whole code point; cutting one byte would leave a broken sequence.
    auto chars = SplitUtf8(text_);
    if (chars.empty()) return;
    chars.pop_back();
    std::string s;
    for (auto& c : chars) s += c;
    Apply(std::move(s), true);
}

// --- audio and animation ---

// A source is known to the device by its address: unique while it lives, and
// its destructor releases it before the address can be used again.
AudioSource::AudioSource(Node& node)
    : Component(node), id_(static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(this))) {}
AudioSource::~AudioSource() {
    // The context and its audio device must therefore outlive the sources.
    Context::Current().audio().Release(*this);
}
void AudioSource::CopyFrom(const AudioSource& o) {
    CopyBase(o);
    clip_ = o.clip_;
    loop = o.loop;
    volume = o.volume;
}
void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log("Can not play a disabled audio source");
        return;
    }
    Context::Current().audio().Play(*this);
}
void AudioSource::PlayOneShot(const std::string& clip) {
    if (!isActiveAndEnabled()) {
        Log("Can not play a disabled audio source");
        return;
    }
    Context::Current().audio().PlayOneShot(*this, clip);
}
// Has no check for being enabled, so a sound can still be stopped after its source was disabled.
void AudioSource::Stop() {
    Context::Current().audio().Stop(*this);
}
bool AudioSource::isPlaying() const {
    return Context::Current().audio().IsPlaying(*this);
}

void Animator::Play(const std::string& state, int /*layer*/, float /*normalizedTime*/) {
    // Records the request and nothing more. The counter tells a repeated play of the same state
    // apart, which the name alone would not show.
    lastState_ = state;
    ++playCount_;
    Touch();
}

}  // namespace Platform
