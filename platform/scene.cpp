/*
 * Holds a tree of nodes with their components and behaviours, lists what is visible in drawing
 * order and finds the control under a point. A parent owns its children, and visibility, position
 * and scale pass down from the root. Touch() climbs from component to node to scene, but stops at
 * a hidden node. Destroy() takes a node out of the tree at once and parks it in destroyed_ until
 * FlushDestroyed() frees it, so running code may still hold it. Behaviours attached during a build
 * wait in pendingAwake_ until the outermost EndBuild() awakes them.
 */
#include "platform/scene.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>

#include "platform/audio.hpp"
#include "platform/context.hpp"
#include "platform/engine.hpp"

namespace Platform {

// ---------------------------------------------------------------------------
// Message arguments

bool ArgBool(const MessageArg& a, bool fallback) {
    // Kinds are matched exactly: an int32_t of 1 is no bool and gives the fallback.
    if (auto* v = std::get_if<bool>(&a)) return *v;
    return fallback;
}
int32_t ArgInt(const MessageArg& a, int32_t fallback) {
    if (auto* v = std::get_if<int32_t>(&a)) return *v;
    return fallback;
}
float ArgFloat(const MessageArg& a, float fallback) {
    if (auto* v = std::get_if<float>(&a)) return *v;
    // An integer is accepted where a float is asked for, so 3 reads as 3.0; ArgInt() does not do
    // the reverse.
    if (auto* v = std::get_if<int32_t>(&a)) return static_cast<float>(*v);
    return fallback;
}
std::string ArgString(const MessageArg& a, const std::string& fallback) {
    if (auto* v = std::get_if<std::string>(&a)) return *v;
    return fallback;
}
const std::vector<MessageValue>* ArgList(const MessageArg& a) {
    // Points into `a`, so it is good only as long as `a` is; null when the argument is no list.
    return std::get_if<std::vector<MessageValue>>(&a);
}

// ---------------------------------------------------------------------------
// Components

void Component::SetEnabled(bool on) {
    // Setting the value already held must not touch the scene; the Text and Image setters below
    // keep the same rule.
    if (enabled_ == on) return;
    enabled_ = on;
    Touch();
}
bool Component::isActiveAndEnabled() const {
    return enabled_ && node_->activeInHierarchy();
}
void Component::Touch() const {
    node_->Touch();
}

void Text::CopyFrom(const Text& o) {
    // The fields are assigned directly rather than through the setters, so they cause no Touch()
    // of their own.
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
    if (!(f >= 0)) f = 0;  // also NaN
    if (f > 1) f = 1;
    // Compared after the limits are applied, so setting 1.5 on a full image changes nothing.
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
    // Three things must hold: interactable, enabled, and a node that is active up to the root.
    return interactable_ && isActiveAndEnabled();
}

void Button::CopyFrom(const Button& o) {
    CopySelectable(o);
    onClick = o.onClick;
}
bool Button::Click() {
    if (!IsUsable()) return false;
    onClick.Invoke();
    return true;
}

Toggle::~Toggle() {
    // The group's list holds plain pointers, so the toggle must leave it. A group that died first
    // has already set group_ to null.
    SetGroup(nullptr);
}

void Toggle::CopyFrom(const Toggle& o) {
    CopySelectable(o);
    onValueChanged = o.onValueChanged;
    // Set without Apply(), so copying a toggle that is on does not switch off the others in its
    // group.
    isOn_ = o.isOn_;
    graphicPath_ = o.graphicPath_;
    // Joins the template's own group for now; Clone() moves the toggle when the group was copied
    // too.
    SetGroup(o.group_);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (g == group_) return;
    if (group_) {
        auto& v = group_->toggles_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    group_ = g;
    if (group_) group_->toggles_.push_back(this);
}

Node* Toggle::graphic() const {
    // The empty path is caught here because Find("") answers the node itself, and switching off
    // would then hide the whole toggle.
    return graphicPath_.empty() ? nullptr : node().Find(graphicPath_);
}

void Toggle::SetGraphic(std::string path) {
    // Kept as a path and looked up at each use, so a cloned toggle finds its own child and not the
    // template's.
    graphicPath_ = std::move(path);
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
    // Without allowSwitchOff the last toggle that is on refuses to go off, and returns with no
    // change and no event.
    if (!on && group_ && !group_->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : group_->toggles_) otherOn = otherOn || (t != this && t->isOn_);
        if (!otherOn) return;  // a group of this kind always keeps one on
    }
    // Set before the others are switched off, because their Apply(false) must find another toggle
    // on. With A on and B clicked, B is marked on, A sees that, goes off and tells its listeners
    // false, and only then does B tell true.
    isOn_ = on;
    if (Node* g = graphic()) g->SetActive(on);
    Touch();
    if (on && group_) {
        // Copy: a handler may change the group.
        std::vector<Toggle*> others = group_->toggles_;
        for (Toggle* t : others)
            if (t != this) t->Apply(false, notify);
    }
    if (notify) onValueChanged.Invoke(isOn_);
}

bool Toggle::Click() {
    if (!IsUsable()) return false;
    // The click counts as taken although nothing changes.
    if (isOn_ && group_ && !group_->allowSwitchOff) return true;  // stays on
    Apply(!isOn_, true);
    return true;
}

ToggleGroup::~ToggleGroup() {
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
    // Nothing stops min_ from being above max_, and std::clamp is undefined with its bounds
    // swapped.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    // NaN would pass through the clamp and, never equal to value_, make each Apply() count as a
    // change.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}
float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    return (value_ - min_) / (max_ - min_);
}
void Slider::Apply(float v, bool notify) {
    float c = Constrain(v);
    if (c == value_) return;
    value_ = c;
    Touch();
    if (notify) onValueChanged.Invoke(value_);
}
void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    // normalizedValue() depends on the range, so the scene is touched even when the value itself
    // stays.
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
    // The inverse of normalizedValue(): 0.25 in a range of 2 to 10 gives 2 + 8 * 0.25 = 4.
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
        // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation byte
        // such as 0xA9 fits no case and gets 0.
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
        // A broken sequence costs only its first byte: in 0xC3 followed by 'A', the A is still
        // kept.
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
    // The limit counts code points, not bytes: with a limit of 3, "años" becomes "año", which
    // takes four bytes.
    if (limit_ > 0) {
        auto chars = SplitUtf8(s);
        if (chars.size() > static_cast<size_t>(limit_)) {
            s.clear();
            for (int i = 0; i < limit_; ++i) s += chars[static_cast<size_t>(i)];
        }
    }
    if (s == text_) return;
    text_ = std::move(s);
    // Updated before the listeners are called, so a handler finds the shown text and text_ in
    // agreement.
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
    // Zero means no limit, and a negative number is taken as zero. A lower limit cuts the present
    // text at once and tells the listeners if that changed it.
    limit_ = n < 0 ? 0 : n;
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
    // Cleared before the handlers run, so one that calls this again finds the focus gone and does
    // not raise onEndEdit twice.
    s.focused_ = nullptr;
    Touch();
    onEndEdit.Invoke(text_);
}

void InputField::Type(std::string_view utf8) {
    std::string next = text_;
    size_t count = SplitUtf8(text_).size();
    bool hasPoint = text_.find('.') != std::string::npos;
    for (const std::string& ch : SplitUtf8(utf8)) {
        if (limit_ > 0 && count >= static_cast<size_t>(limit_)) break;
        // Unsigned because isalnum below is undefined for a negative char.
        auto c0 = static_cast<unsigned char>(ch[0]);
        if (ch.size() == 1 && (c0 < 0x20 || c0 == 0x7f)) continue;  // control characters
        bool ok = true;
        switch (contentType) {
            case ContentType::Standard:
                break;
            case ContentType::IntegerNumber:
                // A minus can only open a number: "-5" typed into an empty field stays whole, but
                // after "3" only the 5 gets in.
                ok = IsDigit(ch) || (ch == "-" && next.empty());
                break;
            case ContentType::DecimalNumber:
                // One point at most, counting the one the text may already have: "1.2.3" typed
                // into an empty field gives "1.23".
                ok = IsDigit(ch) || (ch == "-" && next.empty()) || (ch == "." && !hasPoint);
                if (ch == ".") hasPoint = true;
                break;
            case ContentType::Alphanumeric:
                ok = ch.size() == 1 && (std::isalnum(c0) != 0);
                break;
        }
        // A refused character is left out on its own and uses up none of the limit.
        if (!ok) continue;
        next += ch;
        ++count;
    }
    // The accepted characters go in as one change, so listeners hear of it once.
    Apply(std::move(next), true);
}

void InputField::Backspace() {
    // Takes off a whole code point, so a letter of several bytes is not cut in half; an accent
    // stored as its own code point goes separately.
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
void AudioSource::Stop() {
    Context::Current().audio().Stop(*this);
}
bool AudioSource::isPlaying() const {
    return Context::Current().audio().IsPlaying(*this);
}

void Animator::Play(const std::string& state, int /*layer*/, float /*normalizedTime*/) {
    lastState_ = state;
    ++playCount_;
    Touch();
}

// ---------------------------------------------------------------------------
// Behaviour

Behaviour::~Behaviour() {
    if (!node_) return;
    Scene& s = node_->scene();
    // The scheduler and the awake queue must drop this behaviour now, or EndBuild() could call
    // into freed memory.
    s.engine().scheduler().Forget(this);
    auto& pending = s.pendingAwake_;
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy();
}

void Behaviour::Answer(std::string name, std::function<void()> fn) {
    // Both overloads fill the same map, so a name has one answer and the latest registration wins.
    answers_[std::move(name)] = [f = std::move(fn)](const MessageArg&) { f(); };
}
void Behaviour::Answer(std::string name, std::function<void(const MessageArg&)> fn) {
    answers_[std::move(name)] = std::move(fn);
}
bool Behaviour::Answers(std::string_view name) const {
    return answers_.count(std::string(name)) != 0;
}
bool Behaviour::Receive(std::string_view name, const MessageArg& arg) {
    auto it = answers_.find(std::string(name));
    if (it == answers_.end()) return false;
    auto fn = it->second;  // the answer may replace itself
    fn(arg);
    return true;
}

Scheduler& Behaviour::scheduler() const {
    return node_->scene().engine().scheduler();
}

double Behaviour::NextWake() const {
    return std::numeric_limits<double>::infinity();
}

RoutineId Behaviour::StartCoroutine(Routine routine, std::string name) {
    // Asks for an active node but not for an enabled behaviour. A returned 0 means that nothing
    // was started.
    if (!node_ || !node_->activeInHierarchy()) {
        Log("Coroutine couldn't be started because the game object '" +
            (node_ ? node_->name() : std::string()) + "' is inactive!");
        return 0;
    }
    return scheduler().Start(this, std::move(routine), std::move(name));
}
void Behaviour::StopCoroutine(const std::string& name) {
    if (node_) scheduler().Stop(this, name);
}
void Behaviour::StopCoroutine(RoutineId id) {
    if (node_) scheduler().Stop(id);
}
void Behaviour::StopAllCoroutines() {
    if (node_) scheduler().StopAll(this);
}
void Behaviour::Invoke(std::string name, std::function<void()> fn, double delay) {
    // The period of 0 asks for a single call. Unlike StartCoroutine(), this accepts a hidden node.
    if (node_) scheduler().Invoke(this, std::move(name), std::move(fn), delay, 0);
}
void Behaviour::InvokeRepeating(std::string name, std::function<void()> fn, double delay,
                                double period) {
    if (!node_) return;
    // Written this way round so that NaN is refused too; a 0 passed on would look like the single
    // call of Invoke().
    if (!(period > 0)) {
        Log("InvokeRepeating " + name + ": the period must be above 0");
        return;
    }
    scheduler().Invoke(this, std::move(name), std::move(fn), delay, period);
}
void Behaviour::CancelInvoke(const std::string& name) {
    if (node_) scheduler().CancelInvoke(this, name);
}
void Behaviour::CancelInvoke() {
    if (node_) scheduler().CancelAllInvokes(this);
}
bool Behaviour::IsInvoking(const std::string& name) const {
    return node_ && scheduler().IsInvoking(this, name);
}

// ---------------------------------------------------------------------------
// Node

Node* NodeRef::get() const {
    // The node owns the flag. Once it is freed there is nothing to lock, and while it is destroyed
    // but not yet flushed the flag reads false; both give null, so a stale node_ is not handed
    // out.
    auto alive = life_.lock();
    return alive && *alive ? node_ : nullptr;
}

NodeRef Node::Ref() {
    // Made on first request and shared by later refs; one first taken from a node already
    // destroyed starts out false.
    if (!life_) life_ = std::make_shared<bool>(!destroyed_);
    return NodeRef(this, life_);
}

Node::Node(Scene& scene, Node* parent, std::string name)
    : scene_(&scene), parent_(parent), name_(std::move(name)) {
    activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
}

Node::~Node() {
    // Controllers first: they may still look at their nodes on the way out.
    behaviours_.clear();
    children_.clear();
}

void Node::Touch() const {
    if (activeInHierarchy_) scene_->Touch();
}

void Node::SetName(std::string n) {
    if (n == name_) return;
    name_ = std::move(n);
    Touch();
}

void Node::SetActive(bool on) {
    if (on == active_ || destroyed_) return;
    active_ = on;
    InputField* focused = scene_->focused_;
    bool focusInside = focused && (&focused->node() == this || focused->node().IsChildOf(*this));
    UpdateHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    // Goes to the scene directly, because Node::Touch() says nothing once the node is hidden.
    scene_->Touch();
    // A focused field that went out of sight ends its edit.
    if (focusInside && !focused->node().activeInHierarchy()) focused->DeactivateInputField();
}

void Node::UpdateHierarchy(bool parentActive) {
    bool now = parentActive && active_;
    // The children depend on this value alone, so when it stays the same the subtree is already
    // right. Switching a node whose parent is hidden ends here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (!now) {
        // Going out of sight: its routines end and its sound stops, as in the
        // original engine.
        Scheduler& sched = scene_->engine().scheduler();
        for (auto& b : behaviours_) sched.StopAll(b.get());
        if (audioSource_ && audioSource_->isPlaying()) audioSource_->Stop();
        if (scene_->pressed_ == this) scene_->pressed_ = nullptr;
    }
    for (auto& c : children_) c->UpdateHierarchy(now);
}

Node* Node::Child(std::string_view name) const {
    // Looks at direct children only, hidden ones included; among equal names the first in sibling
    // order wins.
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    if (path.empty()) return const_cast<Node*>(cur);
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view seg = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // A leading, doubled or trailing slash leaves an empty segment and finds nothing.
        // "Panel/Title" takes Panel in the first round and Title below it in the second.
        if (seg.empty()) return nullptr;
        cur = cur->Child(seg);
        if (!cur) return nullptr;
        if (slash == std::string_view::npos) return const_cast<Node*>(cur);
        start = slash + 1;
    }
}

std::string Node::Path() const {
    std::vector<const Node*> chain;
    // The root has no parent and is left out, so the result, such as "Panel/Title", suits Find()
    // on the root. Where siblings share a name it may lead to another node.
    for (const Node* n = this; n && n->parent_; n = n->parent_) chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name_;
    }
    return out;
}

bool Node::IsChildOf(const Node& ancestor) const {
    // Starts at the parent: a node is not its own child, so callers that mean the whole subtree
    // compare the node itself as well.
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == &ancestor) return true;
    return false;
}

Node* Node::AddChild(std::string name) {
    // The list holds owning pointers, so the returned address stays good when the vector grows.
    children_.push_back(std::unique_ptr<Node>(new Node(*scene_, this, std::move(name))));
    scene_->Touch();
    return children_.back().get();
}

std::unique_ptr<Node> Node::Detach() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            // Ownership passes to the caller, and dropping the result frees this node. parent_ is
            // left for the caller to set.
            std::unique_ptr<Node> owned = std::move(*it);
            siblings.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Node::SetParent(Node* parent, bool keepWorldPosition) {
    if (!parent) parent = &scene_->root();
    if (!parent_ || destroyed_ || parent->destroyed_) return;
    // A node below itself would own itself and be cut off from the root.
    if (parent == this || parent->IsChildOf(*this)) {
        Log("SetParent refused: '" + Path() + "' cannot go below itself");
        return;
    }
    // Read before the move, while the old parent still determines them.
    Vec2 worldPos = position();
    Vec2 worldScale = lossyScale();
    std::unique_ptr<Node> owned = Detach();
    parent_ = parent;
    parent->children_.push_back(std::move(owned));
    if (keepWorldPosition) {
        Vec2 ps = parent->lossyScale();
        Vec2 pp = parent->position();
        // Solves position() for the local value: world x 140 under a parent at 100 with scale 2
        // gives (140 - 100) / 2 = 20. Under a scale of 0 there is no solution, and 0 is used.
        auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
        localPos_ = {div(worldPos.x - pp.x, ps.x), div(worldPos.y - pp.y, ps.y)};
        scale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y)};
    }
    bool wasActive = activeInHierarchy_;
    UpdateHierarchy(parent->activeInHierarchy_);
    scene_->Touch();
    if (wasActive && !activeInHierarchy_) {
        InputField* f = scene_->focused_;
        if (f && (&f->node() == this || f->node().IsChildOf(*this))) f->DeactivateInputField();
    }
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& s = parent_->children_;
    int from = siblingIndex();
    int to = std::clamp(i, 0, static_cast<int>(s.size()) - 1);
    if (from == to) return;
    std::unique_ptr<Node> owned = std::move(s[static_cast<size_t>(from)]);
    s.erase(s.begin() + from);
    // `to` is the place in the finished list: moving A to 2 in A B C leaves B C and then gives B C
    // A.
    s.insert(s.begin() + to, std::move(owned));
    scene_->Touch();
}
void Node::SetAsLastSibling() {
    // The last sibling is drawn after the others, and HitTest() therefore asks it before them.
    SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) - 1 : 0);
}
void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

void Node::MarkDestroyed() {
    destroyed_ = true;
    if (life_) *life_ = false;
    // Set without UpdateHierarchy(), so a focused field in the subtree loses its focus through
    // Forget() and raises no onEndEdit.
    activeInHierarchy_ = false;
    Scheduler& sched = scene_->engine().scheduler();
    // Done now and not on freeing, so that nothing scheduled runs on a node that is only waiting
    // for the flush.
    for (auto& b : behaviours_) sched.Forget(b.get());
    scene_->Forget(*this);
    for (auto& c : children_) c->MarkDestroyed();
}

void Node::Destroy() {
    if (!parent_ || destroyed_) return;  // the root stays; twice is once
    bool visible = activeInHierarchy_;
    std::unique_ptr<Node> owned = Detach();
    MarkDestroyed();
    parent_ = nullptr;
    if (visible) scene_->Touch();
    // Freed by FlushDestroyed() and not here, so a behaviour can destroy its own node in the
    // middle of a call.
    scene_->destroyed_.push_back(std::move(owned));
}

void Node::SetLocalPosition(Vec2 p) {
    if (p == localPos_) return;
    localPos_ = p;
    Touch();
}
Vec2 Node::position() const {
    if (!parent_) return localPos_;
    return parent_->position() + parent_->lossyScale() * localPos_;
}
void Node::SetPosition(Vec2 world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    Vec2 ps = parent_->lossyScale(), pp = parent_->position();
    auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    SetLocalPosition({div(world.x - pp.x, ps.x), div(world.y - pp.y, ps.y)});
}
void Node::SetSize(Vec2 s) {
    if (s == size_) return;
    size_ = s;
    Touch();
}
void Node::SetLocalScale(Vec2 s) {
    if (s == scale_) return;
    scale_ = s;
    Touch();
}
Vec2 Node::lossyScale() const {
    return parent_ ? parent_->lossyScale() * scale_ : scale_;
}
Rect Node::worldRect() const {
    Vec2 s = lossyScale();
    // A negative scale mirrors, but the rectangle keeps a positive size: 80 scaled by -1 is still
    // 80.
    return {position(), {std::fabs(size_.x * s.x), std::fabs(size_.y * s.y)}};
}

void Node::Attach(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    // The node is set and the behaviour stored before Awake() can run, since Awake() may use both.
    raw->node_ = this;
    behaviours_.push_back(std::move(b));
    // Held back during a build, so that Awake() meets the finished tree.
    if (scene_->building())
        scene_->pendingAwake_.push_back(raw);
    else
        scene_->Awaken(*raw);
}

bool Node::SendMessage(std::string_view name, const MessageArg& arg) {
    // A snapshot: a receiver may attach behaviours to this node.
    std::vector<Behaviour*> targets;
    // Hidden nodes and disabled behaviours receive too; having an answer is all that counts here.
    for (auto& b : behaviours_)
        if (b->Answers(name)) targets.push_back(b.get());
    if (targets.empty()) {
        Log("SendMessage " + std::string(name) + " has no receiver!");
        return false;
    }
    for (Behaviour* b : targets) Engine::Guard("SendMessage", [&] { b->Receive(name, arg); });
    return true;
}

// ---------------------------------------------------------------------------
// Clone

namespace {
void CopyTree(const Node& src, Node& dst, std::map<const Node*, Node*>& map);

template <class C>
void CopyComponent(const Node& src, Node& dst) {
    if (const C* c = src.Get<C>()) dst.Add<C>().CopyFrom(*c);
}

void CopyTree(const Node& src, Node& dst, std::map<const Node*, Node*>& map) {
    // Remembered for Clone(), which uses the pairs to lead toggles from the template's group to
    // the copied one.
    map[&src] = &dst;
    dst.SetLocalPosition(src.localPosition());
    dst.SetSize(src.size());
    dst.SetLocalScale(src.localScale());
    // Components only: behaviours are not copied, so a clone that needs them must have them
    // attached afterwards.
    CopyComponent<Image>(src, dst);
    CopyComponent<Text>(src, dst);
    CopyComponent<Button>(src, dst);
    CopyComponent<ToggleGroup>(src, dst);
    CopyComponent<Toggle>(src, dst);
    CopyComponent<Slider>(src, dst);
    CopyComponent<InputField>(src, dst);
    CopyComponent<AudioSource>(src, dst);
    CopyComponent<Animator>(src, dst);
    for (const auto& c : src.children()) {
        Node* copy = dst.AddChild(c->name());
        CopyTree(*c, *copy, map);
    }
    // Active flags last, so the copy's subtree settles once.
    dst.SetActive(src.activeSelf());
}
}  // namespace

Node* Clone(const Node& tmpl, Node* parent, std::string name) {
    if (!parent) parent = &tmpl.scene().root();
    if (parent->destroyed()) return nullptr;
    Node* copy = parent->AddChild(std::move(name));
    std::map<const Node*, Node*> map;
    CopyTree(tmpl, *copy, map);
    // A toggle whose group was copied along joins the copied group.
    for (auto& [from, to] : map) {
        Toggle* t = to->Get<Toggle>();
        if (!t || !t->group()) continue;
        // Take a panel with its own group and three toggles: the copies first joined the
        // template's group, which then lists six, and after this loop each group has three. A
        // group outside the template is not in the map, and the copies stay in it.
        auto it = map.find(&t->group()->node());
        if (it != map.end() && it->second->Get<ToggleGroup>())
            t->SetGroup(it->second->Get<ToggleGroup>());
    }
    return copy;
}

// ---------------------------------------------------------------------------
// Scene

Scene::Scene(Engine& engine) : engine_(&engine), root_(new Node(*this, nullptr, "")) {}

Scene::~Scene() {
    // Nodes reach into the scene while they are freed, for the focus and the awake queue, so they
    // must go while its members still exist.
    destroyed_.clear();
    root_.reset();
}

Node* Scene::FindByName(std::string_view name) const {
    std::vector<const Node*> stack{root_.get()};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n != root_.get() && n->activeInHierarchy() && n->name() == name)
            return const_cast<Node*>(n);
        // Pushed in reverse so that the first child comes off the stack first: the search goes
        // depth first in sibling order. Hidden branches are skipped whole.
        for (auto it = n->children().rbegin(); it != n->children().rend(); ++it)
            if ((*it)->activeInHierarchy()) stack.push_back(it->get());
    }
    return nullptr;
}

namespace {
void Collect(const Node& n, Vec2 parentPos, Vec2 parentScale, int depth,
             std::vector<DrawItem>& out) {
    // The parent's values are handed down, which spares the walk up the ancestors that position()
    // makes. Under a parent at x 100 with scale 2, an unscaled child at 10 and 30 wide lands at
    // 120 and is 60 wide.
    Vec2 pos = parentPos + parentScale * n.localPosition();
    Vec2 scale = parentScale * n.localScale();
    Vec2 sz = n.size() * scale;
    // Listed before its children, so they are drawn over it.
    out.push_back({&n, {pos, {std::fabs(sz.x), std::fabs(sz.y)}}, scale, depth});
    for (const auto& c : n.children())
        if (c->activeSelf()) Collect(*c, pos, scale, depth + 1, out);
}
}  // namespace

void Scene::CollectDrawList(std::vector<DrawItem>& out) const {
    out.clear();
    Vec2 pos = root_->localPosition(), scale = root_->localScale();
    for (const auto& c : root_->children())
        if (c->activeSelf()) Collect(*c, pos, scale, 1, out);
}

namespace {
bool CatchesPointer(const Node& n) {
    if (const Image* i = n.Get<Image>(); i && i->enabled() && i->raycastTarget) return true;
    if (const Text* t = n.Get<Text>(); t && t->enabled() && t->raycastTarget) return true;
    // Asks for enabled, not for interactable: a button that takes no clicks still shields what
    // lies beneath it.
    if (const Button* b = n.Get<Button>(); b && b->enabled()) return true;
    if (const Toggle* t = n.Get<Toggle>(); t && t->enabled()) return true;
    if (const Slider* s = n.Get<Slider>(); s && s->enabled()) return true;
    if (const InputField* f = n.Get<InputField>(); f && f->enabled()) return true;
    return false;
}
const Selectable* ControlOf(const Node& n) {
    // Usability is left to the caller, so a control that is switched off still answers for the
    // pictures inside it.
    if (const Button* b = n.Get<Button>()) return b;
    if (const Toggle* t = n.Get<Toggle>()) return t;
    if (const Slider* s = n.Get<Slider>()) return s;
    if (const InputField* f = n.Get<InputField>()) return f;
    return nullptr;
}
}  // namespace

Node* Scene::HitTest(Vec2 p) const {
    std::vector<DrawItem> items;
    CollectDrawList(items);
    // Backwards through the drawing order, so the topmost node is asked first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->rect.Contains(p) || !CatchesPointer(*it->node)) continue;
        // The control may sit above the node that was hit: a label inside a button leads to the
        // button. The nearest control decides, and if it is not usable the point hits nothing, not
        // even a control further up.
        for (const Node* n = it->node; n && n != root_.get(); n = n->parent()) {
            if (const Selectable* c = ControlOf(*n))
                return c->IsUsable() ? const_cast<Node*>(n) : nullptr;
        }
        return nullptr;  // caught by a picture: nothing beneath gets it
    }
    return nullptr;
}

void Scene::SetFocus(InputField* f) {
    if (f == focused_) return;
    // The old field ends its edit first, so its onEndEdit runs before `f` has the focus. A null
    // `f` only ends the edit.
    if (focused_) focused_->DeactivateInputField();
    focused_ = f;
    Touch();
}

void Scene::EndBuild() {
    // Builds nest and only the outermost end awakes the behaviours; an end without a begin is
    // ignored.
    if (building_ == 0) return;
    if (--building_ > 0) return;
    // Awake in the order attached; an Awake may attach more.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) Awaken(*pendingAwake_[i]);
    pendingAwake_.clear();
}

void Scene::Awaken(Behaviour& b) {
    if (b.awoken_) return;
    // Marked before the call, so an Awake() that leads back here does not run a second time.
    b.awoken_ = true;
    Engine::Guard("Awake", [&] { b.Awake(); });
}

void Scene::Forget(const Node& n) {
    if (focused_ && &focused_->node() == &n) focused_ = nullptr;
    if (pressed_ == &n) pressed_ = nullptr;
}

void Scene::FlushDestroyed() {
    // Freeing may destroy more (a controller's destructor): loop until quiet.
    while (!destroyed_.empty()) {
        // Moved out first, so a destructor that destroys more nodes adds them to a list that is
        // not being cleared.
        auto batch = std::move(destroyed_);
        destroyed_.clear();
        batch.clear();
    }
}

// Destroy() detaches the node, which is what shortens the list and ends the loop. The root stays,
// with the components and behaviours on it.
void Scene::Clear() {
    while (!root_->children_.empty()) root_->children_.back()->Destroy();
    FlushDestroyed();
    Touch();
}

}  // namespace Platform
