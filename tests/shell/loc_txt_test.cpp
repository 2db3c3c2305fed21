/*
 * Runs the LocTxt and LocImg behaviours in a headless scene and checks what their nodes show after
 * each frame. A TestDriver builds the scene, a test changes the language or the behaviour's
 * fields, and the next Frame call lets the behaviour react. LocTxt has two paths, a key looked up
 * in the language tables and a list of texts held by the label itself, and they differ in what
 * they remember between frames. LocTxt::Loc keeps its own tables, separate from UTool::Loc, and
 * reads them once.
 */
#include "shell/loc_txt.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/context.hpp"
#include "platform/headless/headless_app_services.hpp"
#include "platform/headless/headless_resources.hpp"
#include "platform/headless/test_driver.hpp"
#include "shell/config.hpp"
#include "shell/loc_img.hpp"
#include "shell/scoped_game_context.hpp"

using Platform::Node;
using Platform::Scene;
using Platform::Text;

namespace {

// Small tables in place of the real ones, so the texts below are known.
void UseFixtureTables(Platform::TestDriver& ui) {
    // Must run before the first lookup, because the tables are not read again afterwards. The
    // scene may already exist, as long as no frame has run.
    auto& texts = ui.resources().texts;
    texts["Languages/enus"] = "hello=Hello\\nthere\nbye=Bye\n";
    texts["Languages/zhtw"] = "hello=你好\nbye=再見\n";
    texts["Languages/zhcn"] = "hello=你好呀\nbye=再见\n";
}

// Labels share one Canvas, created by the first call. The font size of 30 is a known starting
// value, so a test can tell whether the behaviour changed it.
Node& AddLabel(Scene& s, const std::string& name) {
    Node* canvas = s.root().Child("Canvas");
    if (!canvas) canvas = s.root().AddChild("Canvas");
    Node* n = canvas->AddChild(name);
    n->Add<Text>().SetFontSize(30);
    return *n;
}

}  // namespace

TEST(LocTxt, KeyFollowsLanguageAndKeyChanges) {
    Shell::ScopedGameContext ctx;
    LocTxt* label = nullptr;
    Platform::TestDriver ui(
        [&](Scene& s) { label = &AddLabel(s, "Label").AddBehaviour<LocTxt>("hello"); });
    UseFixtureTables(ui);
    Config::SetLanguage("English");
    ui.Frame();
    EXPECT_EQ(ui.TextOf("Label"), "Hello\nthere");
    // No FontSize is given, so the label keeps the size it was created with.
    EXPECT_EQ(ui.Find("Label")->Get<Text>()->fontSize(), 30);

    Config::SetLanguage("ChineseSimplified");
    ui.Frame();
    EXPECT_EQ(ui.TextOf("Label"), "你好呀");

    // The language stays the same here, so the key alone has to trigger the update.
    label->Key = "bye";
    ui.Frame();
    EXPECT_EQ(ui.TextOf("Label"), "再见");

    label->Key = "no.such.key";
    ui.Frame();
    EXPECT_EQ(ui.TextOf("Label"), "no.such.key");

    // A hidden label catches up when it is shown again.
    label->Key = "hello";
    ui.Find("Label")->SetActive(false);
    Config::SetLanguage("ChineseTraditional");
    ui.Frame();
    // Key and language have both changed, but an inactive node is not updated and still shows the
    // earlier text.
    EXPECT_EQ(ui.TextOf("Label"), "no.such.key");
    ui.Find("Label")->SetActive(true);
    ui.Frame();
    EXPECT_EQ(ui.TextOf("Label"), "你好");
}

TEST(LocTxt, ShowTxtWithoutKey) {
    Shell::ScopedGameContext ctx;
    LocTxt* label = nullptr;
    Platform::TestDriver ui(
        [&](Scene& s) { label = &AddLabel(s, "Label").AddBehaviour<LocTxt>(); });
    // Entries stand in the order English, traditional Chinese, simplified Chinese. Traditional
    // Chinese finds an empty text at index 1 and falls back to entry 0 along with its size, giving
    // 40 and not 44.
    label->ShowTxt = {"Level", "", "级别"};
    label->FontSize = {40, 44};
    Config::SetLanguage("ChineseTraditional");  // empty entry: entry 0 with its size
    ui.Frame();
    EXPECT_EQ(ui.TextOf("Label"), "Level");
    EXPECT_EQ(ui.Find("Label")->Get<Text>()->fontSize(), 40);

    Config::SetLanguage("ChineseSimplified");  // no size for entry 2: size kept
    // FontSize has no index 2, so a size set from outside has to survive the frame.
    ui.Find("Label")->Get<Text>()->SetFontSize(25);
    ui.Frame();
    EXPECT_EQ(ui.TextOf("Label"), "级别");
    EXPECT_EQ(ui.Find("Label")->Get<Text>()->fontSize(), 25);

    // Nothing is remembered on this path: the text is put back every frame.
    ui.Find("Label")->Get<Text>()->SetText("changed");
    ui.Frame();
    EXPECT_EQ(ui.TextOf("Label"), "级别");

    // An index beyond the texts shows nothing new.
    label->ShowTxt = {"Only English"};
    ui.Frame();
    EXPECT_EQ(ui.TextOf("Label"), "级别");
}

TEST(LocTxt, LocLoadsEveryTableOnceAndPicksByLanguage) {
    Shell::ScopedGameContext ctx;
    Platform::TestDriver ui;
    UseFixtureTables(ui);
    // init() reports whether the tables are loaded; the first Get below loads all three, whatever
    // the language.
    EXPECT_FALSE(LocTxt::Loc::init());
    Config::SetLanguage("Auto");
    static_cast<Platform::HeadlessAppServices&>(ctx->app()).systemLanguage = "Chinese";
    EXPECT_EQ(LocTxt::Loc::Get("bye"), "再見");
    EXPECT_TRUE(LocTxt::Loc::init());
    ASSERT_EQ(LocTxt::g_keys().size(), 3u);

    // The tables are never read again.
    ui.resources().texts["Languages/enus"] = "hello=Changed\n";
    Config::SetLanguage("English");
    EXPECT_EQ(LocTxt::Loc::Get("hello"), "Hello\nthere");
    EXPECT_EQ(LocTxt::Loc::Get("missing"), "missing");
}

TEST(LocImg, PictureFollowsLanguage) {
    Shell::ScopedGameContext ctx;
    LocImg* img = nullptr;
    Platform::TestDriver ui([&](Scene& s) {
        Node* canvas = s.root().AddChild("Canvas");
        Node* n = canvas->AddChild("Title");
        // Starts with a sprite that is not in the list, so the first picture checked can only have
        // come from LocImg.
        n->Add<Platform::Image>().SetSprite("Pics/none");
        img = &n->AddBehaviour<LocImg>(
            std::vector<Platform::Sprite>{"Pics/title_en", "Pics/title_tw"});
    });
    Config::SetLanguage("ChineseTraditional");
    ui.Frame();
    EXPECT_EQ(ui.SpriteOf("Title"), "Pics/title_tw");

    Config::SetLanguage("ChineseSimplified");  // no picture of its own: the first one
    ui.Frame();
    EXPECT_EQ(ui.SpriteOf("Title"), "Pics/title_en");

    // Same language: left alone until forced.
    ui.Find("Title")->Get<Platform::Image>()->SetSprite("Pics/other");
    ui.Frame();
    EXPECT_EQ(ui.SpriteOf("Title"), "Pics/other");
    // The flag works once: the next frame sets the picture again and clears it.
    img->forceupdate = true;
    ui.Frame();
    EXPECT_EQ(ui.SpriteOf("Title"), "Pics/title_en");
    EXPECT_FALSE(img->forceupdate);
}
