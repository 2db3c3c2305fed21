/*
 * Behaviours answer calls by name from a map of functions, and hand step routines and delayed
 * calls to the engine's scheduler. The scheduler is reached through the node, the scene and the
 * engine, so a behaviour without a node starts nothing. The behaviour's own pointer is the key
 * under which its routines and calls are started and stopped by name. That pointer therefore has
 * to be withdrawn when the behaviour dies, which the destructor does.
 */
#include "platform/behaviour.hpp"

#include <algorithm>
#include <limits>

#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"

namespace Platform {

// ---------------------------------------------------------------------------
// Message arguments

bool ArgBool(const MessageArg& a, bool fallback) {
    if (auto* v = std::get_if<bool>(&a)) return *v;
    return fallback;
}
int32_t ArgInt(const MessageArg& a, int32_t fallback) {
    if (auto* v = std::get_if<int32_t>(&a)) return *v;
    return fallback;
}
float ArgFloat(const MessageArg& a, float fallback) {
    if (auto* v = std::get_if<float>(&a)) return *v;
    // An int widens to float, so an argument of 3 reads as 3.0. ArgInt does not go the other way:
    // a float 2.5 gives its fallback.
    if (auto* v = std::get_if<int32_t>(&a)) return static_cast<float>(*v);
    return fallback;
}
std::string ArgString(const MessageArg& a, const std::string& fallback) {
    if (auto* v = std::get_if<std::string>(&a)) return *v;
    return fallback;
}
// Null for any other kind. The pointer looks into the argument itself, so it must not outlive it.
const std::vector<MessageValue>* ArgList(const MessageArg& a) {
    return std::get_if<std::vector<MessageValue>>(&a);
}

// ---------------------------------------------------------------------------
// Behaviour

Behaviour::~Behaviour() {
    // The node, its scene and the engine must still be alive here, as the clean-up goes through
    // all three.
    if (!node_) return;
    Scene& s = node_->scene();
    s.engine().scheduler().Forget(this);
    auto& pending = s.pendingAwake_;
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy();
}

// Wrapped to ignore its argument, so both kinds of answer share one map. A later answer under the
// same name replaces the earlier one.
void Behaviour::Answer(std::string name, std::function<void()> fn) {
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

// Needs a node: callers test node_ first.
Scheduler& Behaviour::scheduler() const {
    return node_->scene().engine().scheduler();
}

// Infinity never wins the std::min in Engine::IdleSeconds, so it does not shorten the wait.
double Behaviour::NextWake() const {
    return std::numeric_limits<double>::infinity();
}

RoutineId Behaviour::StartCoroutine(Routine routine, std::string name) {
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
    // The closing 0 is the period: the call runs once.
    if (node_) scheduler().Invoke(this, std::move(name), std::move(fn), delay, 0);
}
void Behaviour::InvokeRepeating(std::string name, std::function<void()> fn, double delay,
                                double period) {
    if (!node_) return;
    // Written as a negation so that NaN is refused along with 0 and negative periods.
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

}  // namespace Platform
