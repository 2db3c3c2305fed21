/*
 * Assembles the page tree under one canvas and runs it frame by frame on the current context's
 * engine. The constructor sets the clock and the ad network before it builds the scene. Frames
 * come from RunHeadless or from a caller's own loop, and NotifyQuit then passes the closing
 * message to the start page, with the destructor as the fallback. The engine is held by reference
 * while the quit state is looked up in whichever context is current, so the same context must stay
 * installed for the object's whole life.
 */
#include "app/game_app.hpp"

#include "ads/reward_video.hpp"
#include "pages/about/layout.hpp"
#include "pages/about/page_about.hpp"
#include "pages/bulletin/layout.hpp"
#include "pages/bulletin/page_bulletin.hpp"
#include "pages/help/layout.hpp"
#include "pages/help/page_help.hpp"
#include "pages/main/layout.hpp"
#include "pages/msgbox/layout.hpp"
#include "pages/msgbox/msgbox.hpp"
#include "pages/review/layout.hpp"
#include "pages/review/page_review.hpp"
#include "pages/setup/layout.hpp"
#include "pages/setup/page_setup.hpp"
#include "pages/start/layout.hpp"
#include "pages/start/page_start.hpp"
#include "platform/context.hpp"
#include "platform/local_ads.hpp"
#include "shell/loc.hpp"
#include "shell/navigation.hpp"

namespace TandorApp {

void BuildGameScene(Platform::Scene& scene, const GameSceneOptions& options) {
    Platform::SceneBuild build(scene);
    Platform::Node* canvas = scene.root().AddChild("Canvas");
    canvas->SetSize(Platform::kReferenceCanvas);

    // First, so that the pages find it when they wake.
    BuildRewardVideo(*canvas, MsgBoxRewardPrompt());
    BuildPageStartLayout(*canvas)->AddBehaviour<PageStart>(options.debug);
    BuildPageMainLayout(*canvas);
    BuildPageBulletinLayout(*canvas)->AddBehaviour<PageBulletin>();
    BuildPageSetupLayout(*canvas)->AddBehaviour<PageSetup>();
    BuildPageHelpLayout(*canvas)->AddBehaviour<PageHelp>();
    BuildPageAboutLayout(*canvas)->AddBehaviour<PageAbout>();
    BuildPageReviewLayout(*canvas)->AddBehaviour<PageReview>();
    BuildMsgBoxLayout(*canvas);
    canvas->AddBehaviour<DbgLinesOverlay>();
}

GameApp::GameApp(const GameSceneOptions& options, bool fixedClock)
    : engine_(Platform::Context::Current().engine()) {
    if (fixedClock)
        engine_.SetClock(std::make_unique<Platform::FixedClock>(1.0 / kFramesPerSecond));
    if (options.houseAds) {
        Platform::Context::Current().SetAds(std::make_unique<Platform::LocalAdNetwork>(
            [](const std::string& key) { return UTool::Loc::Get(key); }));
    }
    BuildGameScene(engine_.scene(), options);
}

GameApp::~GameApp() {
    NotifyQuit();
}

bool GameApp::QuitRequested() const {
    return Platform::Context::Current().app().QuitRequested();
}

void GameApp::NotifyQuit() {
    if (quitNotified_) return;
    // Set before the message goes out, so a call made from within its handler returns at once.
    quitNotified_ = true;
    if (Platform::Node* start = engine_.scene().Find("Canvas/PageStart"))
        start->SendMessage("OnApplicationQuit");
}

long long GameApp::RunHeadless(long long maxFrames) {
    long long frames = 0;
    // The quit request is checked before each frame, so one already pending runs no frame at all.
    // With maxFrames 3, frames 0, 1 and 2 run and 3 is returned; a negative limit counts as none,
    // like 0.
    while (!QuitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
        engine_.RunFrame();
        ++frames;
    }
    NotifyQuit();
    return frames;
}

}  // namespace TandorApp
