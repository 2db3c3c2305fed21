#include "platform/scene.hpp"

#include <algorithm>
#include <cmath>

#include "platform/context.hpp"
#include "platform/engine.hpp"

namespace Platform {

// ---------------------------------------------------------------------------
// Scene

Scene::Scene(Engine& engine) : engine_(&engine), root_(new Node(*this, nullptr, "")) {}

Scene::~Scene() {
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
        for (auto it = n->children().rbegin(); it != n->children().rend(); ++it)
            if ((*it)->activeInHierarchy()) stack.push_back(it->get());
    }
    return nullptr;
}

namespace {
void Collect(const Node& n, Vec2 parentPos, Vec2 parentScale, int depth,
             std::vector<DrawItem>& out) {
    Vec2 pos = parentPos + parentScale * n.localPosition();
    Vec2 scale = parentScale * n.localScale();
    Vec2 sz = n.size() * scale;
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
    if (const Button* b = n.Get<Button>(); b && b->enabled()) return true;
    if (const Toggle* t = n.Get<Toggle>(); t && t->enabled()) return true;
    if (const Slider* s = n.Get<Slider>(); s && s->enabled()) return true;
    if (const InputField* f = n.Get<InputField>(); f && f->enabled()) return true;
    return false;
}
const Selectable* ControlOf(const Node& n) {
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
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->rect.Contains(p) || !CatchesPointer(*it->node)) continue;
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
    if (focused_) focused_->DeactivateInputField();
    focused_ = f;
    Touch();
}

void Scene::EndBuild() {
    if (building_ == 0) return;
    if (--building_ > 0) return;
    // Awake in the order attached; an Awake may attach more.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) Awaken(*pendingAwake_[i]);
    pendingAwake_.clear();
}

void Scene::Awaken(Behaviour& b) {
    if (b.awoken_) return;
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
        auto batch = std::move(destroyed_);
        destroyed_.clear();
        batch.clear();
    }
}

void Scene::Clear() {
    while (!root_->children_.empty()) root_->children_.back()->Destroy();
    FlushDestroyed();
    Touch();
}

}  // namespace Platform
