#pragma once
// The UI scene tree: nodes, the components they carry, and the behaviours
// (page controllers) attached to them.
//
// This header gathers the whole of it: the components (platform/widgets.hpp),
// the behaviours and by-name calls (platform/behaviour.hpp), the nodes
// (platform/scene_node.hpp), and here the scene that holds them.
//
// Draw order is child order, depth first: later siblings draw on top.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/geometry.hpp"
#include "platform/scene_node.hpp"
#include "platform/widgets.hpp"

namespace Platform {

class Engine;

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

}  // namespace Platform
