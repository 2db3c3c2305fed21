/*
 * Checks the shell's helpers against a headless platform: node lookup, device and system
 * information, notifications, native hooks and page transitions. ShellTest owns the game context
 * and captures its log, and each test builds the small scene it needs below a Canvas node. The
 * Canvas must exist before the first UTool::Find, because the root found then is kept. Listener
 * and PageRecorder are behaviours placed on nodes to write down which messages arrive, with what
 * arguments and in what order.
 */
#include "shell/utool.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_app_services.hpp"
#include "shell/config.hpp"
#include "shell/native_event_manager.hpp"
#include "shell/navigation.hpp"
#include "shell/notif.hpp"
#include "shell/poor_mvc.hpp"
#include "shell/scoped_game_context.hpp"

using Platform::MessageArg;
using Platform::Node;

namespace {

Platform::HeadlessAppServices& App(Shell::ScopedGameContext& ctx) {
    // A static_cast checks nothing at run time, so this holds only while the context runs on the
    // headless services.
    return static_cast<Platform::HeadlessAppServices&>(ctx->app());
}

class ShellTest : public ::testing::Test {
  protected:
    // The sink is emptied and capturing turned on, so log lines end up in ctx_->captured, which
    // log() returns.
    ShellTest() {
        ctx_->SetLogSink({});
        ctx_->captureLog = true;
    }
    Node* MakeCanvas() { return ctx_->engine().scene().root().AddChild("Canvas"); }
    const std::vector<std::string>& log() { return ctx_->captured; }
    Shell::ScopedGameContext ctx_;
};

TEST_F(ShellTest, FindWalksPathsBelowTheCanvasFoundOnce) {
    Node* canvas = MakeCanvas();
    Node* slider = canvas->AddChild("PageSetup")->AddChild("Speed")->AddChild("Slider");
    EXPECT_EQ(UTool::Find("PageSetup/Speed/Slider"), slider);
    EXPECT_EQ(UTool::Find("PageSetup/Speed/Knob"), nullptr);
    // With a node given, the path starts at that node and not at the Canvas.
    EXPECT_EQ(UTool::Find(canvas->Find("PageSetup"), "Speed/Slider"), slider);
    EXPECT_EQ(UTool::Find(nullptr, "Speed"), nullptr);
    EXPECT_TRUE(UTool::bInit());
}

TEST_F(ShellTest, WithoutACanvasAtFirstLookupNothingIsEverFound) {
    // This first lookup finds no Canvas and settles the root as null. The Canvas added afterwards
    // is not noticed, even though the page is really there.
    EXPECT_EQ(UTool::Find("PageMain"), nullptr);
    MakeCanvas()->AddChild("PageMain");
    EXPECT_EQ(UTool::Find("PageMain"), nullptr);
    EXPECT_EQ(UTool::objRoot(), nullptr);
}

TEST_F(ShellTest, OsVersionNames) {
    struct Case {
        const char* os;
        bool underscores;
        const char* expect;
    };
    // With underscores, the system name is shortened before the spaces are replaced: "iPhone OS
    // 12.1" becomes "iOS 12.1" and then "iOS_12.1". Without them, the Android text keeps its "OS",
    // but "Windows" is still cut to "Win". The Mac and Windows inputs repeat the name to show that
    // later occurrences are shortened too.
    for (Case c : {Case{"Android OS 9 / API-28", true, "Android_9_/_API-28"},
                   Case{"Android OS 9 / API-28", false, "Android OS 9 / API-28"},
                   Case{"iPhone OS 12.1", true, "iOS_12.1"},
                   Case{"Mac OS X 10.14 Mac OS", true, "Mac_X_10.14_Mac"},
                   Case{"Windows 10 Windows", false, "Win 10 Win"}}) {
        App(ctx_).operatingSystem = c.os;
        EXPECT_EQ(UTool::GetOSVer(c.underscores), c.expect) << c.os;
    }
}

TEST_F(ShellTest, UniqueIdIsTheDeviceOrOneGuidPerRunInDevelopment) {
    App(ctx_).deviceId = "dev-42";
    EXPECT_EQ(UTool::GetUniqueID(), "dev-42");
    Config::IsDevelopmentBuild() = true;
    std::string id = UTool::GetUniqueID();
    EXPECT_TRUE(std::regex_match(
        id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << id;
    // The first call in a development build creates the ID and leaves it in Config; this second
    // call must return that one and not create another.
    EXPECT_EQ(UTool::GetUniqueID(), id);
    EXPECT_EQ(Config::GetUUID(), id);
    App(ctx_).networkReachable = true;
    EXPECT_TRUE(UTool::IsNetworkAvailable());
}

struct Listener : Platform::Behaviour, IListener {
    std::vector<std::string> got;
    Listener() {
        // Messages are delivered by name, so the override is reached only through this
        // registration.
        Answer("OnNotification", [this](const MessageArg& a) { OnNotification(a); });
    }
    void OnNotification(const MessageArg& a) override {
        // The argument must be a list of three values: the notification name, its text and an
        // optional extra. An extra that was not given arrives as monostate and is written as
        // "null".
        const auto* list = Platform::ArgList(a);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->size(), 3u);
        got.push_back(std::get<std::string>((*list)[0]) + "|" + std::get<std::string>((*list)[1]) +
                      "|" +
                      (std::holds_alternative<std::monostate>((*list)[2]) ? "null" : "value"));
    }
};

TEST_F(ShellTest, NotificationsReachTheLastBoundNodeOnly) {
    Node* canvas = MakeCanvas();
    Node* first = canvas->AddChild("PageSetup");
    Node* second = canvas->AddChild("PageSetup2");
    auto& l1 = first->AddBehaviour<Listener>();
    auto& l2 = second->AddBehaviour<Listener>();
    // Bind keeps one node per name, so the second call below takes the name over although its node
    // is called PageSetup2.
    PoorMVC::Bind(first, "PageSetup");
    PoorMVC::Bind(second, "PageSetup");  // replaces the first
    second->SetActive(false);            // inactive pages still receive

    PoorMVC::SendNotification("PageSetup", Notif::KILL_ID_STATUS, "PageSetup");
    EXPECT_TRUE(l1.got.empty());
    EXPECT_EQ(l2.got, (std::vector<std::string>{"SendDeleteIDStatus|PageSetup|null"}));
    EXPECT_EQ(log().front(), "SendNotification: SendDeleteIDStatus(PageSetup) => (PageSetup)");

    ctx_->captured.clear();
    PoorMVC::SendNotification("PageNone", Notif::GET_MY_SCORE, "PageMain");
    // An unknown target still logs the send line, then a hint naming the Bind call that would
    // register it, then the failure.
    ASSERT_EQ(log().size(), 3u);
    EXPECT_EQ(log()[1].rfind("->->->->-> target PageNone", 0), 0u);
    EXPECT_NE(log()[1].find("PoorMVC.Bind(\"PageNone\")"), std::string::npos);
    EXPECT_EQ(log()[2], "PoorMVC::SendNotification target not found");

    // A registered node that is gone is not called.
    ctx_->captured.clear();
    second->Destroy();
    PoorMVC::SendNotification("PageSetup", Notif::KILL_ID_STATUS, "PageSetup");
    EXPECT_EQ(log().back(), "PoorMVC::SendNotification target not found");
    EXPECT_EQ(l2.got.size(), 1u);
}

TEST_F(ShellTest, NativeHooksRunOnlyWhenRegistered) {
    NativeEventManager::CheckAd();
    NativeEventManager::ShowAd("banner");  // nothing registered: nothing happens
    std::vector<std::string> calls;
    // The hooks are function slots returned by reference. ShowAd and HideAd share the ToggleAds
    // slot and differ only in the flag, true to show and false to hide.
    NativeEventManager::CheckAds() = [&] { calls.push_back("check"); };
    NativeEventManager::ToggleAds() = [&](const std::string& n, bool on) {
        calls.push_back(n + (on ? "+" : "-"));
    };
    NativeEventManager::CheckAd();
    NativeEventManager::ShowAd("banner");
    NativeEventManager::HideAd("banner");
    EXPECT_EQ(calls, (std::vector<std::string>{"check", "banner+", "banner-"}));
}

struct PageRecorder : Platform::Behaviour {
    // Points to a list owned by the test. All pages write to the same one, so it also shows the
    // order of calls across pages.
    std::vector<std::string>* log;
    explicit PageRecorder(std::vector<std::string>* l) : log(l) {
        // The lambda copies the pointer, which stays valid after the loop because it refers to a
        // string literal.
        for (const char* name : {"PageActive", "InitData", "PlayNextBoard"})
            Answer(name, [this, name] { log->push_back(node().name() + "." + name); });
        Answer("ShowFinalData", [this](const MessageArg& a) {
            log->push_back(node().name() + ".ShowFinalData(" +
                           (Platform::ArgBool(a) ? "true" : "false") + ")");
        });
    }
};

TEST_F(ShellTest, TransitionsHideTheLeavingPageAndCallTheTarget) {
    Node* canvas = MakeCanvas();
    std::vector<std::string> calls;
    for (const char* name : {"PageStart", "PageMain", "PageBulletin", "PageSetup"}) {
        Node* page = canvas->AddChild(name);
        page->AddBehaviour<PageRecorder>(&calls);
        page->SetActive(false);
    }
    canvas->Find("PageStart")->SetActive(true);

    struct Case {
        const char* from;
        const char* cause;
        std::vector<std::string> calls;
    };
    // The order of the cases matters: each one leaves from the page the previous one opened,
    // starting at PageStart, the only active page. Returning to PageMain with "next" sends just
    // PlayNextBoard, without PageActive. The bulletin gets true from "score" but false from
    // "scorepanel", where InitData is left out as well.
    const Case cases[] = {
        {"PageStart",
         "score",
         {"PageBulletin.PageActive", "PageBulletin.InitData", "PageBulletin.ShowFinalData(true)"}},
        {"PageBulletin", "next", {"PageMain.PlayNextBoard"}},
        {"PageMain",
         "scorepanel",
         {"PageBulletin.PageActive", "PageBulletin.ShowFinalData(false)"}},
        {"PageBulletin", "back", {"PageStart.PageActive"}},
        {"PageStart", "setup", {"PageSetup.PageActive"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        ASSERT_TRUE(Navigation::Go(c.from, c.cause)) << c.from << " " << c.cause;
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(canvas->Find(c.from)->activeSelf());
        // FindTransition's result can be used directly, because Go has just succeeded for the same
        // page and cause.
        EXPECT_TRUE(canvas->Find(std::string(Navigation::FindTransition(c.from, c.cause)->to))
                        ->activeSelf());
    }
    // Neither an unknown cause nor a missing target page may hide the page being left, or the
    // player would face an empty screen.
    EXPECT_FALSE(Navigation::Go("PageSetup", "nowhere"));
    EXPECT_FALSE(Navigation::Go("PageSetup", "help"));  // no help page in this scene
    EXPECT_TRUE(canvas->Find("PageSetup")->activeSelf());
}

}  // namespace
