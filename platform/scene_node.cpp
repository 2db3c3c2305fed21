/*
 * Keeps a tree of UI nodes in which each parent owns its children, and carries out moves,
 * visibility changes, lookups, by-name calls, copying and removal on it. A node's own active flag
 * is combined with its ancestors' into a cached effective flag, which is pushed down the subtree
 * when a flag or parent changes. World position and scale are not cached but computed by walking
 * up the parents. Visible changes bump the scene's generation counter. Removal has two steps: the
 * subtree is detached and marked at once, then handed to the scene, which holds the memory until
 * its flush.
 */
#include "platform/scene_node.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"

namespace Platform {

// ---------------------------------------------------------------------------
// Node

Node* NodeRef::get() const {
    auto alive = life_.lock();
    // Both tests matter: the lock fails once the node is freed, while the flag reads false for a
    // node that is destroyed but still waiting to be freed.
    return alive && *alive ? node_ : nullptr;
}

NodeRef Node::Ref() {
    // Starting from !destroyed_ makes a first reference taken after destruction read as gone.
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
    // Members are destroyed after this body, so children go while this node's own components still
    // exist.
    children_.clear();
}

void Node::Touch() const {
    // Changes to a hidden node cost no redraw; showing it later touches the scene anyway.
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
    // Worked out before the update, which changes the flags tested afterwards.
    bool focusInside = focused && (&focused->node() == this || focused->node().IsChildOf(*this));
    UpdateHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    scene_->Touch();
    // A focused field that went out of sight ends its edit.
    if (focusInside && !focused->node().activeInHierarchy()) focused->DeactivateInputField();
}

void Node::UpdateHierarchy(bool parentActive) {
    bool now = parentActive && active_;
    // Children depend on this node only through its effective flag, so if that is unchanged the
    // subtree is already right. Hiding a node under a hidden parent stops here.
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
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Each step takes the first child of that name and does not back up to try a namesake. For
// "Canvas/PageMain" the segments start at 0 and 7. An empty segment, as in "a//b" or "a/", gives
// nullptr.
Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    if (path.empty()) return const_cast<Node*>(cur);
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view seg = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty()) return nullptr;
        cur = cur->Child(seg);
        if (!cur) return nullptr;
        if (slash == std::string_view::npos) return const_cast<Node*>(cur);
        start = slash + 1;
    }
}

std::string Node::Path() const {
    std::vector<const Node*> chain;
    // Stops before the node without a parent, so the root adds no name and its own path is "".
    for (const Node* n = this; n && n->parent_; n = n->parent_) chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name_;
    }
    return out;
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == &ancestor) return true;
    return false;
}

Node* Node::AddChild(std::string name) {
    children_.push_back(std::unique_ptr<Node>(new Node(*scene_, this, std::move(name))));
    scene_->Touch();
    return children_.back().get();
}

std::unique_ptr<Node> Node::Detach() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            // Ownership must leave the slot before the erase, or the erase would free this node.
            // parent_ still points at the old parent afterwards; callers reset it.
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
    // Going below itself would make a cycle: the subtree would own itself and be cut off from the
    // root.
    if (parent == this || parent->IsChildOf(*this)) {
        Log("SetParent refused: '" + Path() + "' cannot go below itself");
        return;
    }
    // World values depend on the old parent chain, so they are read before parent_ changes.
    Vec2 worldPos = position();
    Vec2 worldScale = lossyScale();
    std::unique_ptr<Node> owned = Detach();
    parent_ = parent;
    parent->children_.push_back(std::move(owned));
    if (keepWorldPosition) {
        Vec2 ps = parent->lossyScale();
        Vec2 pp = parent->position();
        // A parent scaled to zero on an axis has no inverse; local values there become 0 instead
        // of infinity.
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
    // `to` is the final index, counted after the removal. Moving child 1 of 4 to 3 leaves three
    // entries, and inserting at 3 appends it.
    s.insert(s.begin() + to, std::move(owned));
    scene_->Touch();
}
void Node::SetAsLastSibling() {
    SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) - 1 : 0);
}
void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Marks the whole subtree. Children stay owned by their parents, so the top node alone goes on the
// scene's list.
void Node::MarkDestroyed() {
    destroyed_ = true;
    if (life_) *life_ = false;
    activeInHierarchy_ = false;
    Scheduler& sched = scene_->engine().scheduler();
    for (auto& b : behaviours_) sched.Forget(b.get());
    scene_->Forget(*this);
    for (auto& c : children_) c->MarkDestroyed();
}

void Node::Destroy() {
    if (!parent_ || destroyed_) return;  // the root stays; twice is once
    // Read first, because MarkDestroyed clears the flag.
    bool visible = activeInHierarchy_;
    std::unique_ptr<Node> owned = Detach();
    MarkDestroyed();
    parent_ = nullptr;
    if (visible) scene_->Touch();
    // Without this hand-over `owned` would free the node on return, while its own code may still
    // be running.
    scene_->destroyed_.push_back(std::move(owned));
}

void Node::SetLocalPosition(Vec2 p) {
    if (p == localPos_) return;
    localPos_ = p;
    Touch();
}
Vec2 Node::position() const {
    if (!parent_) return localPos_;
    // The parent's scale applies, not the node's own: parent at x 100 with scale 2 and local x 20
    // gives 140. SetPosition inverts this, (140 - 100) / 2 = 20.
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
    // A negative scale mirrors the node, but the rectangle's size must stay positive: 100 at scale
    // -2 gives 200.
    return {position(), {std::fabs(size_.x * s.x), std::fabs(size_.y * s.y)}};
}

void Node::Attach(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    // The back-pointer and the list entry are set before any Awake, so the behaviour can already
    // reach its node.
    raw->node_ = this;
    behaviours_.push_back(std::move(b));
    if (scene_->building())
        scene_->pendingAwake_.push_back(raw);
    else
        scene_->Awaken(*raw);
}

bool Node::SendMessage(std::string_view name, const MessageArg& arg) {
    // A snapshot: a receiver may attach behaviours to this node.
    std::vector<Behaviour*> targets;
    // The pointers outlast a reallocation of behaviours_, since the vector holds owners and not
    // the objects.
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
    // Records which copy stands for which source node, for links that can be redirected only once
    // the whole tree exists.
    map[&src] = &dst;
    dst.SetLocalPosition(src.localPosition());
    dst.SetSize(src.size());
    dst.SetLocalScale(src.localScale());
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
        // A group outside the copied subtree is not in the map, so the toggle keeps the group it
        // was copied with.
        auto it = map.find(&t->group()->node());
        if (it != map.end() && it->second->Get<ToggleGroup>())
            t->SetGroup(it->second->Get<ToggleGroup>());
    }
    return copy;
}

}  // namespace Platform
