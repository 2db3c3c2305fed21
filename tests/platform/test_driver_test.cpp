/*
 * Builds a small demo page in a headless engine, works it through TestDriver by path, key and
 * pointer, and checks what the page's listeners recorded and what the driver reads back from the
 * scene. The fixture builds the page anew for each of its tests, so clicks and typed text do not
 * carry over. The tests after it make their own context and cover audio and ad recording, the rule
 * for resource names with its log lines, and the log file on disk.
 */
#include "platform/headless/test_driver.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/context.hpp"
#include "platform/headless/fake_ads.hpp"
#include "platform/headless/headless_audio.hpp"
#include "platform/headless/headless_context.hpp"
#include "platform/log_file.hpp"
#include "platform/resources.hpp"

using namespace Platform;

namespace {

// A small page: a counter button, a level toggle pair, a speed slider, a
// seed field, a label, and a controller that reads the keyboard.
struct DemoPage : Behaviour {
    int clicks = 0;
    std::vector<std::string> keys;
    std::string seed;
    // The controls are looked up by name, so the names here must match those given in BuildDemo.
    // The listeners capture this and write to the page's own fields, which the tests read through
    // page().
    void Awake() override {
        Node* btn = node().Find("btnCount");
        btn->Get<Button>()->onClick.AddListener([this] {
            ++clicks;
            node().Find("Label")->Get<Text>()->SetText("clicks " + std::to_string(clicks));
            node().Find("Label")->SetLocalScale(1.5f);
        });
        node().Find("Seed")->Get<InputField>()->onEndEdit.AddListener(
            [this](const std::string& s) { seed = s; });
        Answer("PageActive", [this] { node().SetActive(true); });
    }
    // Each key is read with a different query, so an entry tells both the key and the phase the
    // input was in. One entry is added per frame in which a query holds, which lets the tests
    // count frames.
    void Update(float) override {
        Input& in = CurrentEngine().input();
        if (in.GetKeyDown(Key::Return)) keys.push_back("Return down");
        if (in.GetKey(Key::Backspace)) keys.push_back("Backspace held");
        if (in.GetKeyUp(Key::Escape)) keys.push_back("Escape up");
    }
};

void BuildDemo(Scene& s) {
    Node* canvas = s.root().AddChild("Canvas");
    canvas->SetSize(kReferenceCanvas);
    Node* page = canvas->AddChild("PageDemo");
    page->SetSize(kReferenceCanvas);
    Node* btn = page->AddChild("btnCount");
    btn->SetLocalPosition({-400, 0});
    btn->SetSize({200, 100});
    btn->Add<Image>().SetSprite("Pics/button");
    btn->Add<Button>();
    Node* off = page->AddChild("btnOff");
    off->Add<Button>().SetInteractable(false);
    // Only the parent is switched off; the button under it stays active itself. That makes the two
    // differ: IsActiveSelf is true for the button while IsActive is false.
    Node* hidden = page->AddChild("Hidden");
    hidden->SetActive(false);
    hidden->AddChild("btn")->Add<Button>();
    Node* levels = page->AddChild("Levels");
    auto& group = levels->Add<ToggleGroup>();
    // Both toggles join the group before lvl0 is switched on, so the group starts with one toggle
    // on, and turning on lvl1 later turns lvl0 off.
    for (const char* name : {"lvl0", "lvl1"}) {
        auto& t = levels->AddChild(name)->Add<Toggle>();
        t.SetGroup(&group);
    }
    levels->Find("lvl0")->Get<Toggle>()->SetIsOn(true);
    auto& speed = page->AddChild("Speed")->Add<Slider>();
    speed.SetRange(0, 2);
    speed.SetWholeNumbers(true);
    page->AddChild("Seed")->Add<InputField>().SetCharacterLimit(4);
    Node* label = page->AddChild("Label");
    label->SetLocalPosition({0, 300});
    label->Add<Text>().SetText("clicks 0");
    auto& fill = page->AddChild("Fill")->Add<Image>();
    fill.SetFill(ImageType::Filled, FillMethod::Radial360);
    fill.SetFillAmount(0.25f);
    // Added last, so the nodes that Awake looks up exist whenever it runs.
    page->AddBehaviour<DemoPage>();
}

class DriverTest : public ::testing::Test {
  protected:
    // The comma expression first runs the lambda, which empties the log sink, and then yields
    // BuildDemo as the driver's argument. In the constructor body the sink would be changed too
    // late for lines logged while ui_ is constructed.
    DriverTest() : ui_(([this] { ctx_->SetLogSink({}); }(), BuildDemo)) {}
    // Find has to return inactive nodes too, since a test still calls this after switching the
    // page off.
    DemoPage& page() { return *ui_.Find("PageDemo")->GetBehaviour<DemoPage>(); }
    // Declared before ui_ because members are built in order of declaration: the initializer of
    // ui_ already uses ctx_, and ui_ is destroyed first.
    HeadlessContext ctx_;
    TestDriver ui_;
};

TEST_F(DriverTest, ControlsWorkOnlyWhenAPlayerCouldUseThem) {
    EXPECT_TRUE(ui_.Click("PageDemo/btnCount"));
    EXPECT_EQ(page().clicks, 1);
    EXPECT_EQ(ui_.TextOf("PageDemo/Label"), "clicks 1");
    EXPECT_EQ(ui_.Scale("PageDemo/Label"), (Vec2{1.5f, 1.5f}));

    EXPECT_FALSE(ui_.Click("PageDemo/btnOff"));      // not interactable
    EXPECT_FALSE(ui_.Click("PageDemo/Hidden/btn"));  // not active in the hierarchy
    EXPECT_FALSE(ui_.Click("PageDemo/Nothing"));
    EXPECT_FALSE(ui_.IsInteractable("PageDemo/btnOff"));

    EXPECT_TRUE(ui_.SetToggle("PageDemo/Levels/lvl1", true));
    EXPECT_EQ(ui_.ToggleOf("PageDemo/Levels/lvl0"), false);
    EXPECT_FALSE(ui_.SetToggle("PageDemo/Levels/lvl1", false));  // the group keeps one on

    // The slider takes whole numbers from 0 to 2, so 1.6 is rounded to 2 and not cut to 1.
    EXPECT_TRUE(ui_.SetSlider("PageDemo/Speed", 1.6f));
    EXPECT_EQ(ui_.SliderOf("PageDemo/Speed"), 2.f);

    // The field's limit is 4 characters, so the last two typed are dropped. The seed arrives
    // through onEndEdit, so Type also ends the edit.
    EXPECT_TRUE(ui_.Type("PageDemo/Seed", "123456"));
    EXPECT_EQ(page().seed, "1234");
    // SetInput replaces the text: appending to "1234" would leave no room for "77".
    EXPECT_TRUE(ui_.SetInput("PageDemo/Seed", "77"));
    EXPECT_EQ(ui_.TextOf("PageDemo/Seed"), "77");
    EXPECT_EQ(page().seed, "77");

    ui_.Find("PageDemo")->SetActive(false);
    EXPECT_FALSE(ui_.Click("PageDemo/btnCount"));
    EXPECT_EQ(page().clicks, 1);
}

TEST_F(DriverTest, ReadsTheSceneAsDrawn) {
    EXPECT_EQ(ui_.SpriteOf("PageDemo/btnCount"), "Pics/button");
    EXPECT_FLOAT_EQ(ui_.FillOf("PageDemo/Fill"), 0.25f);
    EXPECT_EQ(ui_.LocalPosition("PageDemo/btnCount"), (Vec2{-400, 0}));
    ui_.Find("PageDemo")->SetLocalPosition({10, 20});
    // The page's offset is added to the button's local position: -400 + 10 = -390 and 0 + 20 = 20.
    EXPECT_EQ(ui_.WorldPosition("PageDemo/btnCount"), (Vec2{-390, 20}));
    EXPECT_TRUE(ui_.IsActive("PageDemo/Levels"));
    EXPECT_TRUE(ui_.IsActiveSelf("PageDemo/Hidden/btn"));
    EXPECT_FALSE(ui_.IsActive("PageDemo/Hidden/btn"));
    EXPECT_EQ(ui_.Find("/Canvas/PageDemo"), ui_.Find("PageDemo"));
}

TEST_F(DriverTest, KeysReadAsPressedHeldAndReleasedPerFrame) {
    ui_.PressKey(Key::Return);
    ui_.Frame();
    EXPECT_EQ(page().keys, (std::vector<std::string>{"Return down"}));

    page().keys.clear();
    ui_.HoldKey(Key::Backspace);
    // Two frames are asked for but three held entries are expected, so one of the calls around
    // this line runs a frame too.
    ui_.Frame(2);
    ui_.ReleaseKey(Key::Backspace);
    EXPECT_EQ(page().keys, (std::vector<std::string>(3, "Backspace held")));

    page().keys.clear();
    ui_.HoldKey(Key::Escape);
    // No Frame call follows, yet Update has seen the key go up: ReleaseKey runs the frame in which
    // GetKeyUp is true.
    ui_.ReleaseKey(Key::Escape);
    EXPECT_EQ(page().keys, (std::vector<std::string>{"Escape up"}));
}

TEST_F(DriverTest, PointerTapsTheTopmostControl) {
    EXPECT_TRUE(ui_.Tap("PageDemo/btnCount"));
    EXPECT_EQ(page().clicks, 1);

    // Pressed on the button, released elsewhere: no click.
    ui_.PointerDown({-400, 0});
    ui_.PointerUp({300, 0});
    EXPECT_EQ(page().clicks, 1);

    // A shade drawn over the page swallows the tap.
    Node* shade = ui_.Find("PageDemo")->AddChild("shade");
    // The shade is the page's last child and as large as the canvas, so it lies over the button.
    // The button itself stays interactable; only the pointer's route to it is blocked.
    shade->SetSize(kReferenceCanvas);
    shade->Add<Image>();
    EXPECT_FALSE(ui_.Tap("PageDemo/btnCount"));
    EXPECT_EQ(page().clicks, 1);
}

TEST_F(DriverTest, AdvanceSecondsRunsWholeFixedFrames) {
    // Only differences are compared, so frames counted before this point do not matter.
    uint64_t start = Time::FrameCount();
    ui_.AdvanceSeconds(1.5);
    // 1.5 seconds make 45 frames, which is 30 a second. The 0.001 seconds below are far less than
    // one frame and still run a whole one, giving 46.
    EXPECT_EQ(Time::FrameCount() - start, 45u);
    ui_.AdvanceSeconds(0.001);
    EXPECT_EQ(Time::FrameCount() - start, 46u);
}

TEST(HeadlessBackends, AudioAndAdsRecordWhatThePagesAskFor) {
    HeadlessContext ctx;
    TestDriver ui(
        [](Scene& s) { s.root().AddChild("Canvas")->AddChild("Music")->Add<AudioSource>(); });
    auto& src = *ui.Find("Music")->Get<AudioSource>();
    src.SetClip("Sounds/back");
    src.loop = true;
    src.Play();
    EXPECT_TRUE(src.isPlaying());
    ui.Find("Music")->SetActive(false);  // hidden sources stop
    EXPECT_FALSE(src.isPlaying());
    ASSERT_EQ(ui.audio().plays.size(), 1u);
    EXPECT_EQ(ui.audio().plays[0].source, "Canvas/Music");
    EXPECT_EQ(ui.audio().stops, (std::vector<std::string>{"Canvas/Music"}));

    FakeAdNetwork& ads = ui.ads();
    auto inter = ctx->ads().CreateInterstitial("unit-1");
    int loaded = 0;
    std::string failed;
    inter->onAdLoaded.AddListener([&] { ++loaded; });
    inter->onAdFailedToLoad.AddListener([&](const std::string& m) { failed = m; });
    inter->LoadAd();
    EXPECT_FALSE(inter->IsLoaded());  // answers come on the next frame
    ui.Frame();
    EXPECT_TRUE(inter->IsLoaded());
    EXPECT_EQ(loaded, 1);
    // Later requests now go unfilled. The first ad has already loaded, so the message below can
    // only come from unit-2, and Count still includes both requests.
    ads.fillRate = false;
    auto second = ctx->ads().CreateInterstitial("unit-2");
    second->onAdFailedToLoad.AddListener([&](const std::string& m) { failed = m; });
    second->LoadAd();
    ui.Frame();
    EXPECT_EQ(failed, "No fill");
    EXPECT_EQ(ads.Count("Interstitial.LoadAd"), 2);
}

TEST(Resources, NamesStayInsideTheAssetsFolders) {
    // A dot inside a name is accepted, while the list below shows "." and ".." refused as path
    // parts.
    for (const char* ok : {"Languages/enus", "Cards/sa", "Pics/num_4", "a.b-c_d"})
        EXPECT_TRUE(IsSafeResourceName(ok)) << ok;
    for (const char* bad :
         {"", "../etc/passwd", "Languages/../../x", "/abs", "a//b", "a/", "a\\b", "a b", "./a"})
        EXPECT_FALSE(IsSafeResourceName(bad)) << bad;

    HeadlessContext ctx;
    ctx->SetLogSink({});
    // Captured lines let the test tell a refused name from a missing asset, since both reads
    // return no value. back() is the latest line, so each check directly follows its read.
    ctx->captureLog = true;
    auto enus = ReadTextAsset("Languages/enus");
    ASSERT_TRUE(enus.has_value());
    EXPECT_NE(enus->find("msgbox.okay="), std::string::npos);
    EXPECT_FALSE(ReadTextAsset("Languages/../CMakeLists").has_value());
    EXPECT_EQ(ctx->captured.back(),
              "Text asset refused, not a resource name: \"Languages/../CMakeLists\"");
    EXPECT_FALSE(ReadTextAsset("Languages/xx").has_value());
    EXPECT_EQ(ctx->captured.back(), "Text asset not found: Languages/xx");
}

TEST(LogFile, LinesAreAppendedToTheDataDirectory) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    // It is removed first because lines are appended, and leftovers would change the expected
    // text.
    fs::path dir = fs::temp_directory_path() / ("tandor-log-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        // The inner scope ends the context, and with it the logging, before the file is read back.
        HeadlessContext ctx;
        ASSERT_TRUE(InstallFileLog(ctx.get(), dir.string(), false));
        Log("first");
        Log("second");
    }
    std::ifstream in(dir / "tandor.log");
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "first\nsecond\n");
    fs::remove_all(dir);
}

}  // namespace
