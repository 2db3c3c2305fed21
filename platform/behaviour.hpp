#pragma once
// The controllers attached to nodes, and the by-name calls they answer.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/scheduler.hpp"

namespace Platform {

class Node;
class Scene;
class Engine;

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

}  // namespace Platform
