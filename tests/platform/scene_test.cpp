#include "platform/scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_context.hpp"

using namespace Platform;

namespace {

class SceneTest : public ::testing::Test {
  protected:
    SceneTest() {
        ctx_->SetLogSink({});
        ctx_->captureLog = true;
        canvas_ = scene().root().AddChild("Canvas");
    }
    Scene& scene() { return ctx_->engine().scene(); }
    bool Logged(const std::string& line) {
        for (const auto& l : ctx_.get().captured)
            if (l == line) return true;
        return false;
    }
    HeadlessContext ctx_;
    Node* canvas_;
};

// Answers by name and records what reached it.
struct Recorder : Behaviour {
    explicit Recorder(std::vector<std::string>* log, std::string tag)
        : log_(log), tag_(std::move(tag)) {
        Answer("PageActive", [this] { log_->push_back(tag_ + ":PageActive"); });
        Answer("ShowFinalData", [this](const MessageArg& a) {
            log_->push_back(tag_ + ":ShowFinalData(" + (ArgBool(a) ? "true" : "false") + ")");
        });
    }
    std::vector<std::string>* log_;
    std::string tag_;
};

TEST_F(SceneTest, PathsFindNodesActiveOrNotAndMissStepsGiveNull) {
    Node* setup = canvas_->AddChild("PageSetup");
    Node* speed = setup->AddChild("Speed");
    Node* slider = speed->AddChild("Slider");
    setup->SetActive(false);

    EXPECT_EQ(canvas_->Find("PageSetup/Speed/Slider"), slider);
    EXPECT_EQ(scene().Find("Canvas/PageSetup/Speed"), speed);
    EXPECT_EQ(slider->Path(), "Canvas/PageSetup/Speed/Slider");
    for (const char* miss :
         {"PageSetup/Speed/Knob", "PageSetup//Speed", "PageSetup/Speed/", "/PageSetup", "Nope"})
        EXPECT_EQ(canvas_->Find(miss), nullptr) << miss;
    // The global lookup by name sees active nodes only.
    EXPECT_EQ(scene().FindByName("Speed"), nullptr);
    setup->SetActive(true);
    EXPECT_EQ(scene().FindByName("Speed"), speed);
}

TEST_F(SceneTest, ActiveInHierarchyFollowsEveryAncestor) {
    Node* page = canvas_->AddChild("Page");
    Node* panel = page->AddChild("Panel");
    Node* label = panel->AddChild("Label");
    panel->SetActive(false);
    page->SetActive(false);
    EXPECT_FALSE(label->activeInHierarchy());
    page->SetActive(true);
    EXPECT_FALSE(label->activeInHierarchy());  // its parent is still off
    EXPECT_TRUE(label->activeSelf());
    panel->SetActive(true);
    EXPECT_TRUE(label->activeInHierarchy());

    // A node moved under an inactive parent goes out of sight with it.
    Node* hidden = canvas_->AddChild("Hidden");
    hidden->SetActive(false);
    label->SetParent(hidden);
    EXPECT_FALSE(label->activeInHierarchy());
    EXPECT_EQ(panel->childCount(), 0u);
}

TEST_F(SceneTest, TransformsCompose) {
    Node* table = canvas_->AddChild("Table");
    table->SetLocalPosition({100, 50});
    table->SetLocalScale(2);
    Node* card = table->AddChild("card");
    card->SetLocalPosition({10, -5});
    card->SetSize({80, 120});
    EXPECT_EQ(card->position(), (Vec2{120, 40}));
    EXPECT_EQ(card->worldRect().size, (Vec2{160, 240}));

    // Re-parenting keeps the local position by default...
    Node* other = canvas_->AddChild("Other");
    other->SetLocalPosition({-300, 0});
    card->SetParent(other);
    EXPECT_EQ(card->localPosition(), (Vec2{10, -5}));
    EXPECT_EQ(card->position(), (Vec2{-290, -5}));
    // ...or the place on screen when asked to.
    card->SetParent(table, true);
    EXPECT_EQ(card->position(), (Vec2{-290, -5}));
    EXPECT_EQ(card->localPosition(), (Vec2{-195, -27.5f}));
    EXPECT_EQ(card->lossyScale(), (Vec2{1, 1}));

    // A node cannot go below itself.
    table->SetParent(card);
    EXPECT_EQ(table->parent(), canvas_);
    EXPECT_TRUE(Logged("SetParent refused: 'Canvas/Table' cannot go below itself"));
}

TEST_F(SceneTest, ByNameCallsReachEveryAnsweringBehaviourActiveOrNot) {
    std::vector<std::string> got;
    Node* page = canvas_->AddChild("PageBulletin");
    page->AddBehaviour<Recorder>(&got, "a");
    page->AddBehaviour<Behaviour>();  // answers nothing
    page->AddBehaviour<Recorder>(&got, "b");
    page->SetActive(false);

    EXPECT_TRUE(page->SendMessage("PageActive"));
    EXPECT_TRUE(page->SendMessage("ShowFinalData", true));
    EXPECT_EQ(got, (std::vector<std::string>{"a:PageActive", "b:PageActive",
                                             "a:ShowFinalData(true)", "b:ShowFinalData(true)"}));

    EXPECT_FALSE(page->SendMessage("PlayNextBoard"));
    EXPECT_TRUE(Logged("SendMessage PlayNextBoard has no receiver!"));
}

TEST_F(SceneTest, CloneCopiesLayoutNotControllersOrRuntimeHandlers) {
    int layoutClicks = 0, runtimeClicks = 0;
    Node* tmpl = canvas_->AddChild("card0");
    tmpl->SetLocalPosition({-600, -300});
    tmpl->Add<Image>().SetSprite("Cards/sa");
    auto& button = tmpl->Add<Button>();
    button.onClick.AddPersistentListener([&] { ++layoutClicks; });
    button.onClick.AddListener([&] { ++runtimeClicks; });
    Node* cover = tmpl->AddChild("noselect");
    cover->SetActive(false);
    std::vector<std::string> got;
    tmpl->AddBehaviour<Recorder>(&got, "t");

    Node* copy = Clone(*tmpl, canvas_, "card1");
    EXPECT_EQ(copy->name(), "card1");
    EXPECT_EQ(copy->parent(), canvas_);
    EXPECT_EQ(copy->siblingIndex(), 1);
    EXPECT_EQ(copy->localPosition(), tmpl->localPosition());
    EXPECT_EQ(copy->Get<Image>()->sprite(), "Cards/sa");
    ASSERT_NE(copy->Find("noselect"), nullptr);
    EXPECT_FALSE(copy->Find("noselect")->activeSelf());
    EXPECT_TRUE(copy->behaviours().empty());

    copy->Get<Button>()->Click();
    EXPECT_EQ(layoutClicks, 1);
    EXPECT_EQ(runtimeClicks, 0);
    // The copy is its own: changing it leaves the template alone.
    copy->Get<Image>()->SetSprite("Cards/h2");
    EXPECT_EQ(tmpl->Get<Image>()->sprite(), "Cards/sa");
}

TEST_F(SceneTest, ToggleGroupKeepsExactlyOneOn) {
    Node* lvl = canvas_->AddChild("Levels");
    auto& group = lvl->Add<ToggleGroup>();
    std::vector<std::string> events;
    std::vector<Toggle*> t;
    for (int i = 0; i < 3; ++i) {
        Node* n = lvl->AddChild("lvl" + std::to_string(i));
        n->AddChild("Checkmark");
        auto& tog = n->Add<Toggle>();
        tog.SetGroup(&group);
        tog.SetGraphic("Checkmark");
        tog.onValueChanged.AddListener(
            [&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); });
        t.push_back(&tog);
    }
    t[0]->SetIsOn(true);
    events.clear();

    t[2]->SetIsOn(true);  // the others go off first, then the new one reports
    EXPECT_EQ(events, (std::vector<std::string>{"0-", "2+"}));
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_FALSE(t[0]->node().Find("Checkmark")->activeSelf());
    EXPECT_TRUE(t[2]->node().Find("Checkmark")->activeSelf());

    // The last one on stays on, by code or by click.
    events.clear();
    t[2]->SetIsOn(false);
    EXPECT_TRUE(t[2]->Click());
    EXPECT_TRUE(t[2]->isOn());
    EXPECT_TRUE(events.empty());

    group.allowSwitchOff = true;
    t[2]->Click();
    EXPECT_FALSE(group.AnyTogglesOn());

    // A clone of the whole group gets a group of its own.
    Node* copy = Clone(*lvl, canvas_, "Levels2");
    copy->Find("lvl1")->Get<Toggle>()->SetIsOn(true);
    EXPECT_FALSE(t[1]->isOn());
    EXPECT_EQ(copy->Find("lvl1")->Get<Toggle>()->group(), copy->Get<ToggleGroup>());
    EXPECT_EQ(group.toggles().size(), 3u);
}

TEST_F(SceneTest, ReplaceDropsRuntimeHandlersOnlyAndInvokeSurvivesChanges) {
    Node* n = canvas_->AddChild("btn");
    auto& b = n->Add<Button>();
    std::vector<std::string> calls;
    b.onClick.AddPersistentListener([&] { calls.push_back("layout"); });
    b.onClick.AddListener([&] { calls.push_back("old"); });
    b.onClick.Replace([&] { calls.push_back("new"); });
    b.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"layout", "new"}));

    // A handler that replaces the handlers and destroys its own button: the
    // click in progress completes with the list it started with.
    calls.clear();
    b.onClick.Replace([&] {
        b.onClick.Replace([&] { calls.push_back("later"); });
        n->Destroy();
        calls.push_back("first");
    });
    b.onClick.AddListener([&] { calls.push_back("second"); });
    b.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"layout", "first", "second"}));
    EXPECT_EQ(canvas_->Find("btn"), nullptr);
    EXPECT_FALSE(b.Click());  // destroyed: out of the hierarchy
    scene().FlushDestroyed();
}

TEST_F(SceneTest, ControlsClampFilterAndReportRealChangesOnly) {
    auto& s = canvas_->AddChild("Slider")->Add<Slider>();
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s.SetRange(0, 2);
    s.SetWholeNumbers(true);
    for (float v : {1.4f, 1.2f, 7.0f, -3.0f}) s.SetValue(v);
    EXPECT_EQ(seen, (std::vector<float>{1, 2, 0}));  // 1.2 rounds to 1: no change

    Node* fieldNode = canvas_->AddChild("Seed");
    fieldNode->Add<Text>();
    auto& f = fieldNode->Add<InputField>();
    f.SetCharacterLimit(6);
    f.contentType = ContentType::IntegerNumber;
    std::vector<std::string> ended;
    f.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    f.ActivateInputField();
    f.Type("-12a3-4567");
    EXPECT_EQ(f.text(), "-12345");
    f.Backspace();
    EXPECT_EQ(fieldNode->Get<Text>()->text(), "-1234");
    fieldNode->SetActive(false);  // going out of sight ends the edit
    EXPECT_EQ(ended, (std::vector<std::string>{"-1234"}));
    EXPECT_FALSE(f.isFocused());

    // Limits count characters, not bytes.
    auto& name = canvas_->AddChild("Name")->Add<InputField>();
    name.SetCharacterLimit(3);
    name.Type(
        "\xe4\xb8\xad\xe6\x96\x87"
        "ab");
    EXPECT_EQ(name.text(),
              "\xe4\xb8\xad\xe6\x96\x87"
              "a");
}

TEST_F(SceneTest, DestroyTakesTheNodeOutAtOnceAndFreesItAtFrameEnd) {
    struct SelfDestruct : Behaviour {
        void Update(float) override {
            node().Destroy();
            node().SetName("still-here");  // the node lives until the frame ends
        }
    };
    Node* page = canvas_->AddChild("Page");
    page->AddChild("Temp")->AddBehaviour<SelfDestruct>();
    page->AddChild("Keep");
    ctx_->engine().RunFrame();
    EXPECT_EQ(page->Find("Temp"), nullptr);
    EXPECT_EQ(page->childCount(), 1u);

    Node* gone = page->AddChild("gone");
    NodeRef ref = gone->Ref();
    gone->Destroy();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(page->Ref());
}

TEST_F(SceneTest, GenerationMovesOnlyOnVisibleChanges) {
    Node* label = canvas_->AddChild("Label");
    auto& t = label->Add<Text>();
    t.SetText("a");
    uint64_t g = scene().generation();
    t.SetText("a");
    label->SetLocalPosition(label->localPosition());
    EXPECT_EQ(scene().generation(), g);
    t.SetText("b");
    EXPECT_GT(scene().generation(), g);

    // Changes inside a hidden subtree do not call for a redraw.
    label->SetActive(false);
    g = scene().generation();
    t.SetText("c");
    EXPECT_EQ(scene().generation(), g);
    label->SetActive(true);
    EXPECT_GT(scene().generation(), g);
}

TEST_F(SceneTest, DrawListAndHitTestFollowChildOrder) {
    Node* page = canvas_->AddChild("Page");
    Node* button = page->AddChild("btn");
    button->SetSize({200, 100});
    button->Add<Image>();
    button->Add<Button>();
    button->AddChild("Text")->Add<Text>().SetText("OK");
    Node* hidden = page->AddChild("hidden");
    hidden->SetActive(false);

    std::vector<DrawItem> items;
    scene().CollectDrawList(items);
    std::vector<std::string> names;
    for (const auto& it : items) names.push_back(it.node->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Canvas", "Page", "btn", "Text"}));

    // The label does not catch the pointer: the tap goes to its button.
    EXPECT_EQ(scene().HitTest({50, 20}), button);
    EXPECT_EQ(scene().HitTest({150, 20}), nullptr);
    button->Get<Button>()->SetInteractable(false);
    EXPECT_EQ(scene().HitTest({50, 20}), nullptr);
    button->Get<Button>()->SetInteractable(true);

    // A picture drawn above shields it; moved below, it no longer does.
    Node* shade = page->AddChild("shade");
    shade->SetSize({1920, 1080});
    shade->Add<Image>();
    EXPECT_EQ(scene().HitTest({50, 20}), nullptr);
    shade->SetAsFirstSibling();
    EXPECT_EQ(scene().HitTest({50, 20}), button);
}

}  // namespace

// A thread that installed no context has none, and a context has only the
// services installed on it: asking for anything else is a fault of the
// set-up and stops the program at once, instead of running on a fresh
// default that silently shares nothing with the caller's.
TEST(ContextDeathTest, MissingContextOrServiceAbortsWithALine) {
    EXPECT_DEATH(
        {
            std::thread t([] { Platform::Context::Current(); });
            t.join();
        },
        "no application context is installed");
    // A context has no services until someone installs them.
    EXPECT_DEATH(
        {
            Platform::ScopedContext bare;
            bare->prefs();
        },
        "no store is installed");
    EXPECT_DEATH(
        {
            Platform::ScopedContext bare;
            bare->audio();
        },
        "no audio device is installed");
}

// Each thread sees only the context it installed.
TEST(Context, EachThreadHasItsOwn) {
    Platform::ScopedContext mine;
    Platform::Context* seen = nullptr;
    bool installedThere = true;
    std::thread t([&] {
        installedThere = Platform::Context::Installed();
        Platform::ScopedContext theirs;
        seen = &Platform::Context::Current();
    });
    t.join();
    EXPECT_FALSE(installedThere);
    EXPECT_NE(seen, &mine.get());
    EXPECT_EQ(&Platform::Context::Current(), &mine.get());
}
