/*
 * Keeps game time and runs coroutines and timed callbacks against it. BeginFrame moves the clock
 * on and RunDue then compares it with each entry's due time, so the two belong in that order.
 * Stopping or cancelling only empties or marks an entry; Compact erases such entries later,
 * outside a pass.
 */
#include "platform/scheduler.hpp"

#include <algorithm>
#include <limits>

#include "platform/context.hpp"
#include "platform/engine.hpp"

namespace Platform {

namespace {
// Frame steps add up with rounding error; a wait that ends within this much
// of the current time is due.
constexpr double kEpsilon = 1e-6;
// A repeating call that fell this far behind skips ahead instead.
constexpr int kMaxCatchUp = 10000;
}  // namespace

// Coroutine handles do not own their frames, so the ones still held are destroyed by hand.
Scheduler::~Scheduler() {
    for (auto& t : tasks_)
        if (t->handle) t->handle.destroy();
}

void Scheduler::BeginFrame(double dt) {
    // Written as a negation so that NaN also becomes 0, not just negative steps.
    if (!(dt >= 0)) dt = 0;
    delta_ = dt;
    time_ += dt;
    ++frame_;
}

// While running is set, Drop only marks the task, since a coroutine frame must not be destroyed
// while it executes. A false return asks the caller to drop the task.
bool Scheduler::Resume(Task& t) {
    t.running = true;
    t.handle.resume();
    t.running = false;
    auto& p = t.handle.promise();
    if (p.error) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        Log("Routine " + (t.name.empty() ? std::string("(unnamed)") : t.name) + " failed: " + what);
        return false;
    }
    if (t.handle.done() || t.stopped) return false;
    // The wait counts from this frame's time, not from the previous due time, so lateness is not
    // made up.
    t.due = time_ + p.waitSeconds;
    t.sleptInFrame = frame_;
    return true;
}

void Scheduler::Drop(Task& t) {
    if (t.running) {
        t.stopped = true;  // freed once it hands control back
        return;
    }
    t.stopped = true;
    if (t.handle) t.handle.destroy();
    t.handle = {};
}

// RunDue walks both lists by index and holds raw pointers into them, so nothing is erased during a
// pass; RunDue calls this again at its end.
void Scheduler::Compact() {
    if (inPass_) return;
    tasks_.erase(
        std::remove_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->handle; }),
        tasks_.end());
    calls_.erase(
        std::remove_if(calls_.begin(), calls_.end(), [](const auto& c) { return c->cancelled; }),
        calls_.end());
}

RoutineId Scheduler::Start(Behaviour* owner, Routine r, std::string name) {
    // From here the scheduler owns the frame. Real ids start at 1, which leaves 0 free for
    // "nothing waiting".
    Routine::Handle h = r.Release();
    if (!h) return 0;
    auto task = std::make_unique<Task>(Task{++nextId_, owner, std::move(name), h, time_, frame_});
    Task& t = *task;
    // Listed before its first run, so the routine can already be found and stopped from inside.
    // The reference stays good if the list grows, as each task has its own heap block.
    tasks_.push_back(std::move(task));
    bool waiting = Resume(t);
    if (!waiting) {
        t.running = false;
        Drop(t);
        Compact();
        return 0;
    }
    return t.id;
}

void Scheduler::Stop(RoutineId id) {
    for (auto& t : tasks_)
        if (t->id == id && t->handle) Drop(*t);
    Compact();
}

void Scheduler::Stop(Behaviour* owner, const std::string& name) {
    for (auto& t : tasks_)
        if (t->owner == owner && t->name == name && t->handle) Drop(*t);
    Compact();
}

void Scheduler::StopAll(Behaviour* owner) {
    bool any = false;
    for (auto& t : tasks_) {
        if (t->owner == owner && t->handle && !t->stopped) {
            Drop(*t);
            any = true;
        }
    }
    if (any) Compact();
}

bool Scheduler::HasRoutines(const Behaviour* owner) const {
    for (const auto& t : tasks_)
        if (t->owner == owner && t->handle && !t->stopped) return true;
    return false;
}

size_t Scheduler::RoutineCount() const {
    size_t n = 0;
    for (const auto& t : tasks_) n += (t->handle && !t->stopped) ? 1 : 0;
    return n;
}

// Unlike a new routine, a call with no delay added during a pass still runs in that pass, because
// the loop over calls rereads the size.
void Scheduler::Invoke(Behaviour* owner, std::string name, std::function<void()> fn, double delay,
                       double period) {
    if (!fn) return;
    if (!(delay >= 0)) delay = 0;
    calls_.push_back(std::make_unique<Call>(Call{++nextCall_, owner, std::move(name), std::move(fn),
                                                 time_ + delay, period > 0 ? period : 0}));
}

void Scheduler::CancelInvoke(Behaviour* owner, const std::string& name) {
    for (auto& c : calls_)
        if (c->owner == owner && c->name == name) c->cancelled = true;
    Compact();
}

void Scheduler::CancelAllInvokes(Behaviour* owner) {
    bool any = false;
    for (auto& c : calls_) {
        if (c->owner == owner && !c->cancelled) {
            c->cancelled = true;
            any = true;
        }
    }
    if (any) Compact();
}

bool Scheduler::IsInvoking(const Behaviour* owner, const std::string& name) const {
    for (const auto& c : calls_)
        if (c->owner == owner && c->name == name && !c->cancelled) return true;
    return false;
}

void Scheduler::RunDue() {
    inPass_ = true;
    // By index: a routine may start others (appended; they slept in this
    // frame and wait for the next).
    for (size_t i = 0; i < tasks_.size(); ++i) {
        Task* t = tasks_[i].get();
        if (!t->handle || t->stopped) continue;
        if (t->sleptInFrame >= frame_ || t->due > time_ + kEpsilon) continue;
        if (!Resume(*t)) {
            t->running = false;
            Drop(*t);
        }
    }
    for (size_t i = 0; i < calls_.size(); ++i) {
        Call* c = calls_[i].get();
        int guard = 0;
        // With period 0.5, due 1.0 and time 2.1, it runs for 1.0, 1.5 and 2.0 and is next due at
        // 2.5.
        while (!c->cancelled && c->due <= time_ + kEpsilon) {
            if (++guard > kMaxCatchUp) {
                c->due = time_ + c->period;
                break;
            }
            std::function<void()> fn = c->fn;  // the call may cancel itself
            // Settled before the call runs, so a one-off no longer counts as invoking inside its
            // own body and can schedule its name again.
            if (c->period > 0)
                c->due += c->period;
            else
                c->cancelled = true;
            Engine::Guard("Invoke", fn);
        }
    }
    // Cleared first, or Compact would return without erasing.
    inPass_ = false;
    Compact();
}

double Scheduler::NextDue() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& t : tasks_)
        if (t->handle && !t->stopped) next = std::min(next, std::max(t->due, time_));
    for (const auto& c : calls_)
        if (!c->cancelled) next = std::min(next, c->due);
    return next;
}

void Scheduler::Forget(Behaviour* owner) {
    StopAll(owner);
    CancelAllInvokes(owner);
}

}  // namespace Platform
