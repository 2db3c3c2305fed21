#pragma once
// Game time, step routines and delayed or repeating calls.
//
// A step routine is a C++20 coroutine returning Platform::Routine that waits
// with `co_await Platform::Wait{0.3};`. Started through
// Behaviour::StartCoroutine, it runs at once up to its first wait; the frame
// loop resumes it in the first frame whose game time has reached the end of
// the wait, and never in the frame it went to sleep in (so Wait{0} means
// "next frame"). With the headless 1/30 s step, Wait{0.3} resumes exactly
// 9 frames later.
//
// Delayed and repeating calls run in the same pass, after the routines. A
// repeating call that fell behind (a long frame) catches up, one call per
// period owed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

class Behaviour;

struct Wait {
    double seconds = 0;
};

class Routine {
  public:
    struct promise_type {
        double waitSeconds = 0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::suspend_always await_transform(Wait w) {
            waitSeconds = w.seconds < 0 ? 0 : w.seconds;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

  private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_{};
};

using RoutineId = uint64_t;

class Scheduler {
  public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Game time in seconds since the engine started, the current frame's
    // step and the number of frames begun.
    double time() const { return time_; }
    double deltaTime() const { return delta_; }
    uint64_t frameCount() const { return frame_; }
    // Starts a new frame: time moves on by `dt`.
    void BeginFrame(double dt);

    // Runs `r` up to its first wait. 0 when it had nothing to wait for.
    RoutineId Start(Behaviour* owner, Routine r, std::string name);
    void Stop(RoutineId id);
    void Stop(Behaviour* owner, const std::string& name);
    void StopAll(Behaviour* owner);
    bool HasRoutines(const Behaviour* owner) const;
    size_t RoutineCount() const;

    void Invoke(Behaviour* owner, std::string name, std::function<void()> fn, double delay,
                double period);
    void CancelInvoke(Behaviour* owner, const std::string& name);
    void CancelAllInvokes(Behaviour* owner);
    bool IsInvoking(const Behaviour* owner, const std::string& name) const;

    // The frame loop's pass: due routines, then due calls.
    void RunDue();
    // Game time at which the next routine or call is due (a routine that
    // went to sleep in this frame: the next frame); infinity when none waits.
    double NextDue() const;
    // A behaviour is going away: its routines and calls go with it.
    void Forget(Behaviour* owner);

  private:
    struct Task {
        RoutineId id;
        Behaviour* owner;
        std::string name;
        Routine::Handle handle;
        double due;
        uint64_t sleptInFrame;
        bool running = false;
        bool stopped = false;
    };
    struct Call {
        uint64_t id;
        Behaviour* owner;
        std::string name;
        std::function<void()> fn;
        double due;
        double period;  // 0: once
        bool cancelled = false;
    };
    // Resumes one task; true when it is still waiting afterwards.
    bool Resume(Task& t);
    void Drop(Task& t);
    void Compact();

    double time_ = 0;
    double delta_ = 0;
    uint64_t frame_ = 0;
    RoutineId nextId_ = 0;
    std::vector<std::unique_ptr<Task>> tasks_;
    std::vector<std::unique_ptr<Call>> calls_;
    uint64_t nextCall_ = 0;  // ids of this scheduler's calls, in the order they were made
    bool inPass_ = false;
};

}  // namespace Platform
