#pragma once
// A node of the scene tree: its place in the tree, its transform, the
// components it carries and the behaviours attached to it.
//
// Coordinates: a node's local position is relative to its parent's centre,
// in the layout's units (the 1920x1080 reference canvas), y up. A node's
// world position is parent world position + parent world scale * local
// position; its world rectangle is centred there, of size * world scale.
//
// Lifetime: a node owns its children and components. Node::Destroy() takes
// the node out of the tree at once (no lookup or draw finds it) and frees it
// at the end of the frame, so a handler or routine that destroys its own
// node can still return safely.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/geometry.hpp"
#include "platform/widgets.hpp"

namespace Platform {

class Scene;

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
