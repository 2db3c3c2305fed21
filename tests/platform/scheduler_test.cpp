/*
 * Steps a headless engine frame by frame and checks when coroutines, delayed calls and behaviour
 * callbacks run, what ends them, and how long the engine may sleep. The fixture puts a node "Page"
 * under "Canvas"; a test attaches small behaviours to it, starts work through them, advances time
 * with Frames, then compares the frame numbers or words they noted. A frame lasts 1/30 s unless
 * RunFrame is given a length. Failures are read back from the captured log, so expected messages
 * must match to the letter.
 */
#include "platform/scheduler.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_context.hpp"

using namespace Platform;

namespace {

class ClockTest : public ::testing::Test {
  protected:
    // ctx_ is a member, so the engine already exists when this body asks it for the scene.
    ClockTest() {
        ctx_->SetLogSink({});
        ctx_->captureLog = true;
        node_ = engine().scene().root().AddChild("Canvas")->AddChild("Page");
    }
    Engine& engine() { return ctx_->engine(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine().RunFrame();
    }
    bool Logged(const std::string& line) {
        for (const auto& l : ctx_.get().captured)
            if (l == line) return true;
        return false;
    }
    HeadlessContext ctx_;
    // Points into the scene of ctx_'s engine and is of no use once ctx_ is gone.
    Node* node_;
};

// Notes the frame in which each step of its routine ran.
struct Stepper : Behaviour {
    std::vector<uint64_t> steps;
    // The first step is noted before any wait, so a full run leaves repeats + 1 entries. Calling
    // Run does not start the body; StartCoroutine runs it up to the first Wait.
    Routine Run(double wait, int repeats) {
        steps.push_back(Time::FrameCount());
        for (int i = 0; i < repeats; ++i) {
            co_await Wait{wait};
            steps.push_back(Time::FrameCount());
        }
    }
};

TEST_F(ClockTest, RoutineResumesAfterTheWaitInFixedFrames) {
    struct Case {
        double wait;
        uint64_t frames;
    };
    // 1/30 s a frame; a wait never ends in the frame it began.
    for (Case c : {Case{0.3, 9}, Case{0.01, 1}, Case{0.0, 1}, Case{0.5, 15}, Case{0.7, 21}}) {
        // 0.3 s is 0.3 * 30 = 9 frames and 0.7 s is 21. These must come out exact although 1/30
        // has no exact binary form, so a rounding error may not cost an extra frame.
        auto& b = node_->AddBehaviour<Stepper>();
        Frames(1);
        uint64_t start = Time::FrameCount();
        b.StartCoroutine(b.Run(c.wait, 2));
        // Two waits and three spare frames, 21 in all for 0.3 s, let the routine finish before the
        // next case and leave none for the final count.
        Frames(static_cast<int>(2 * c.frames) + 3);
        ASSERT_EQ(b.steps.size(), 3u) << c.wait;
        EXPECT_EQ(b.steps[0], start) << c.wait;
        EXPECT_EQ(b.steps[1], start + c.frames) << c.wait;
        EXPECT_EQ(b.steps[2], start + 2 * c.frames) << c.wait;
    }
    EXPECT_EQ(engine().scheduler().RoutineCount(), 0u);
}

TEST_F(ClockTest, RoutinesEndWithTheirNodeAndCannotStartOnAHiddenOne) {
    auto& b = node_->AddBehaviour<Stepper>();
    b.StartCoroutine(b.Run(0.1, 5));
    node_->SetActive(false);  // as in the original engine: the routine ends
    node_->SetActive(true);
    // Thirty frames are 1 s, twice the 0.5 s that five waits take, so a routine that survived the
    // hiding would have added steps.
    Frames(30);
    EXPECT_EQ(b.steps.size(), 1u);

    node_->SetActive(false);
    // A refused start returns 0 as its id and writes a log line that names the node.
    EXPECT_EQ(b.StartCoroutine(b.Run(0.1, 1)), 0u);
    EXPECT_TRUE(
        Logged("Coroutine couldn't be started because the game object 'Page' is inactive!"));
    node_->SetActive(true);

    // By name, and with the node destroyed.
    b.StartCoroutine(b.Run(0.1, 5), "TandorAITurn");
    b.StopCoroutine("TandorAITurn");
    Node* temp = node_->AddChild("temp");
    auto& t = temp->AddBehaviour<Stepper>();
    t.StartCoroutine(t.Run(0.1, 5));
    // The behaviour t belongs to this node, so the test doesn't touch it after this call.
    temp->Destroy();
    Frames(30);
    // One step each from the first and the named routine; the refused start added none.
    EXPECT_EQ(b.steps.size(), 2u);
    EXPECT_EQ(engine().scheduler().RoutineCount(), 0u);
}

TEST_F(ClockTest, RoutineThatHidesItsOwnNodeStopsAtItsNextWait) {
    struct Hider : Behaviour {
        std::vector<std::string> trace;
        Routine Run() {
            co_await Wait{0.1};
            // The routine is running while it hides its own node, so it can't be ended on the
            // spot: "hid" is still noted, and the next wait is where it stops.
            node().SetActive(false);
            trace.push_back("hid");
            co_await Wait{0.1};
            trace.push_back("never");
        }
        Routine Fail() {
            // The zero wait moves the throw out of StartCoroutine into the next frame, well before
            // Run hides the node in the third (0.1 * 30).
            co_await Wait{0};
            throw std::runtime_error("boom");
        }
    };
    auto& h = node_->AddBehaviour<Hider>();
    h.StartCoroutine(h.Run());
    h.StartCoroutine(h.Fail(), "Fail");
    Frames(20);
    EXPECT_EQ(h.trace, (std::vector<std::string>{"hid"}));
    EXPECT_TRUE(Logged("Routine Fail failed: boom"));
    EXPECT_EQ(engine().scheduler().RoutineCount(), 0u);
}

TEST_F(ClockTest, RepeatingCallRunsEverySecondEvenWhileHiddenUntilCancelled) {
    auto& b = node_->AddBehaviour<Behaviour>();
    std::vector<uint64_t> ticks;
    int remain = 3;
    b.InvokeRepeating(
        "DecRewardTimer",
        [&] {
            ticks.push_back(Time::FrameCount());
            // Cancels the call from within its own callback. The 200 frames below leave room for
            // six runs, so three entries show that the cancel held.
            if (--remain == 0) b.CancelInvoke("DecRewardTimer");
        },
        1.0, 1.0);
    uint64_t start = Time::FrameCount();
    node_->SetActive(false);
    Frames(200);
    EXPECT_EQ(ticks, (std::vector<uint64_t>{start + 30, start + 60, start + 90}));
    EXPECT_FALSE(b.IsInvoking("DecRewardTimer"));

    // A long frame owes several calls: they all run.
    int count = 0;
    b.InvokeRepeating(
        "tick", [&] { ++count; }, 1.0, 1.0);
    // Calls fall due at 1, 2 and 3 s within the 3.5 s frame; the half second left over brings no
    // fourth.
    engine().RunFrame(3.5);
    EXPECT_EQ(count, 3);
    // Without a name it cancels whatever the behaviour has pending, so the 5 s frame adds nothing.
    b.CancelInvoke();
    engine().RunFrame(5);
    EXPECT_EQ(count, 3);
}

TEST_F(ClockTest, FrameRunsAwakeStartUpdateGuiThenRoutinesInOrder) {
    struct Phases : Behaviour {
        std::vector<std::string>* log;
        explicit Phases(std::vector<std::string>* l) : log(l) {}
        void Awake() override {
            log->push_back(node().Find("late") ? "Awake(sees late)" : "Awake(blind)");
        }
        void Start() override { log->push_back("Start"); }
        void Update(float dt) override {
            log->push_back("Update");
            EXPECT_FLOAT_EQ(dt, 1.f / 30);
            // The log holds Awake, Start and this Update in the first frame only, so the routine
            // starts once.
            if (log->size() == 3) StartCoroutine(Step());
        }
        void OnGUI() override { log->push_back("OnGUI"); }
        Routine Step() {
            co_await Wait{0};
            log->push_back("routine");
        }
    };
    std::vector<std::string> log;
    {
        SceneBuild build(engine().scene());
        node_->AddBehaviour<Phases>(&log);
        node_->AddChild("late");
        EXPECT_TRUE(log.empty());  // Awake waits for the end of the build
    }
    Frames(2);
    // The routine starts in the first Update, but its zero wait lasts until frame two, where it
    // resumes after OnGUI.
    EXPECT_EQ(log, (std::vector<std::string>{"Awake(sees late)", "Start", "Update", "OnGUI",
                                             "Update", "OnGUI", "routine"}));
    EXPECT_NEAR(Time::GameTime(), 2.0 / 30, 1e-9);
}

TEST_F(ClockTest, ExceptionInAControllerIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update(float) override { throw std::runtime_error("bad"); }
    };
    struct Counter : Behaviour {
        int n = 0;
        void Update(float) override { ++n; }
    };
    node_->AddBehaviour<Thrower>();
    auto& c = node_->AddBehaviour<Counter>();
    Frames(2);
    // A count of 2 shows that the throw stopped neither the other behaviour's Update nor the
    // following frame.
    EXPECT_EQ(c.n, 2);
    EXPECT_TRUE(Logged("Exception in Update: bad"));
}

}  // namespace

namespace {
// A page with its own timer, as the table page keeps one: moving, it needs
// every frame; waiting, only its end.
struct TimedPage : Behaviour {
    double wake = std::numeric_limits<double>::infinity();
    double NextWake() const override { return wake; }
};
struct NoPicture : Presenter {
    void Present(const Scene&, const GuiOverlay&) override {}
};
}  // namespace

TEST_F(ClockTest, IdleLastsUntilTheSoonestDueWorkAndEndsWithAnyChange) {
    const double never = std::numeric_limits<double>::infinity();
    NoPicture window;
    engine().SetPresenter(&window);
    auto& page = node_->AddBehaviour<TimedPage>();
    Frames(4);
    EXPECT_EQ(engine().IdleSeconds(), never) << "nothing waits: only input brings work";

    // What is due sets the sleep: a delayed call, a routine, the page's own wake.
    page.Invoke(
        "later", [] {}, 2.0);
    EXPECT_NEAR(engine().IdleSeconds(), 2.0, 1e-9);
    auto& stepper = node_->AddBehaviour<Stepper>();
    Frames(4);
    stepper.StartCoroutine(stepper.Run(0.5, 1));
    // Four frames have brought the delayed call down to 2.0 - 4/30, about 1.87 s, so the routine's
    // 0.5 s is the soonest.
    EXPECT_NEAR(engine().IdleSeconds(), 0.5, 1e-9);
    page.wake = 0.25;
    EXPECT_NEAR(engine().IdleSeconds(), 0.25, 1e-9);
    page.wake = 0;
    EXPECT_EQ(engine().IdleSeconds(), 0) << "a page that moves needs every frame";
    page.wake = never;

    // Anything that stirs gives no sleep until a few frames changed nothing.
    struct Stir {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Stir> stirs = {
        {"a key held", [&] { engine().input().KeyDown(Key::A); }},
        {"a posted task", [&] { engine().Post([] {}); }},
        {"a scene change", [&] { node_->AddChild("new"); }},
        {"a redraw asked for", [&] { engine().RequestRedraw(); }},
    };
    for (const Stir& s : stirs) {
        Frames(4);
        // The delayed call is still pending even in the last round, 19 frames or 0.63 s on, so the
        // sleep is finite and only has to be above zero.
        ASSERT_GT(engine().IdleSeconds(), 0) << s.what;
        s.act();
        EXPECT_EQ(engine().IdleSeconds(), 0) << s.what;
        Frames(1);
        EXPECT_EQ(engine().IdleSeconds(), 0) << s.what << ": the next frame settles first";
        // Frees the key held by the first case, which would otherwise keep the later ones awake.
        engine().input().KeyUp(Key::A);
    }
    // The presenter is a local and the engine outlives it, so the pointer is taken back before it
    // dangles.
    engine().SetPresenter(nullptr);
}
