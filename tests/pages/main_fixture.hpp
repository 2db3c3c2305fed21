#pragma once
// A headless table page for tests: the page, the message box, and plain
// stand-ins for the start page and the bulletin that record their calls.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pages/bulletin/layout.hpp"
#include "pages/bulletin/page_bulletin.hpp"
#include "pages/main/layout.hpp"
#include "pages/main/page_main.hpp"
#include "pages/msgbox/layout.hpp"
#include "pages/msgbox/msgbox.hpp"
#include "platform/context.hpp"
#include "platform/headless/test_driver.hpp"
#include "shell/config.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/selection.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"

// Stages a position mid-step on the table page: its timers, the flags of a
// step under way and the pick of a card, as the page's own code leaves them.
struct PageMainStage {
    static std::array<float, PageMain::T_END>& Timers(PageMain& p) { return p.fTimers; }
    static bool& ClearingCards(PageMain& p) { return p.bWaitClearCard; }
    static bool& OpponentThinking(PageMain& p) { return p.isAIWorking; }
    static Bridge::Base::SEAT& LastPlayed(PageMain& p) { return p.lastplay; }
    static int& PickedCard(PageMain& p) { return p.prevClickCard; }
    static bool& SkipAdBannerOnce(PageMain& p) { return p.skipAdBannerOnce; }
};

namespace MainTest {

using namespace Bridge::Base;
using Platform::Node;

// Records the by-name calls a page receives.
class StubPage : public Platform::Behaviour {
  public:
    std::vector<std::string> calls;
    StubPage() {
        Answer("PageActive", [this] { calls.push_back("PageActive"); });
        Answer("ShowFinalData", [this](const Platform::MessageArg& a) {
            calls.push_back(std::string("ShowFinalData:") +
                            (Platform::ArgBool(a) ? "true" : "false"));
        });
    }
};

inline CardList Cards(std::initializer_list<CARDID> ids) {
    return CardList(ids.begin(), ids.end());
}

// The face sprite of a card ("Cards/sa").
inline std::string Face(const Card& c) {
    int i = c.IDint() - 1;
    return std::string("Cards/") + "cdhs"[i / 13] + "23456789tjqka"[i % 13];
}

class MainPageTest : public ::testing::Test {
  protected:
    // Extra pages the scene should hold, built after the table page.
    virtual void BuildMore(Node& /*canvas*/) {}
    // The real score bulletin instead of a stand-in.
    virtual bool UseRealBulletin() const { return false; }

    void SetUp() override {
        ctx_->SetLogSink([](std::string_view) {});
        Config::SetSpeedVal(2);
        Config::SetNoviceTip("");
        Config::SetLanguage("English");
        SelectLevel(0);
        ui = std::make_unique<Platform::TestDriver>([this](Platform::Scene& s) {
            Node* canvas = s.root().AddChild("Canvas");
            canvas->SetSize(Platform::kReferenceCanvas);
            Node* startNode = canvas->AddChild("PageStart");
            start = &startNode->AddBehaviour<StubPage>();
            BuildPageMainLayout(*canvas);
            if (UseRealBulletin()) {
                BuildPageBulletinLayout(*canvas)->AddBehaviour<PageBulletin>();
            } else {
                Node* bulletinNode = canvas->AddChild("PageBulletin");
                bulletinNode->SetActive(false);
                bulletin = &bulletinNode->AddBehaviour<StubPage>();
            }
            BuildMore(*canvas);
            BuildMsgBoxLayout(*canvas);
        });
        page = ui->Find("PageMain")->GetBehaviour<PageMain>();
    }

    static void SelectLevel(int level) {
        SelectedLevel() = level;
        TandorAI::SetAILevel(level);
    }
    static TandorGame& G() { return Tandor::GetSelectedSession(); }

    // Runs `fn` inside one frame, as a handler would.
    void InFrame(const std::function<void()>& fn) {
        ui->engine().Post(fn);
        ui->Frame();
    }
    // The start page's hand-over: the page is shown and told PageActive.
    void Enter() {
        InFrame([this] {
            Node* n = ui->Find("PageMain");
            n->SetActive(true);
            n->SendMessage("PageActive");
        });
    }
    // Leaves the page as the back key does.
    void Leave() {
        InFrame([this] {
            page->ClearDropCards();
            ui->Find("PageMain")->SetActive(false);
        });
    }
    // Runs frames until `done` holds; false when `seconds` pass first.
    bool RunUntil(const std::function<bool()>& done, double seconds = 60) {
        int frames = static_cast<int>(seconds * 30);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            ui->Frame();
        }
        return done();
    }

    // A dealt board from a fixed seed, moved to `phase` without the page.
    void DealTo(TandorGame::PLAY_STATE phase, int seed = 7) {
        Config::SetDealType(1);
        Config::SetManualSeed(seed);
        TandorGame& g = G();
        g.PX_ClearState();
        g.P0_SetStart();
        Tandor::AssignCard(g, 0);
        g.bWaitNextState = false;
        g.PlayState = phase;
    }
    // A play-phase position with the given hands, the player declaring 1NT.
    void PlayPosition(const CardList& mine, const CardList& theirs, SEAT lead) {
        DealTo(TandorGame::PLAY_CARD);
        TandorGame& g = G();
        g.Contract = B_1NT;
        g.Declarer = ME;
        g.MyHand = mine;
        g.OppoHand = theirs;
        g.PlayHistory.assign(52, Card(I_C2));
        g.CardBy.assign(52, CardByCode::ME);
        g.TableCards.clear();
        g.LeadCard = lead;
        g.PlayTurn = lead;
        g.PlayedCard_My = Card();
        g.PlayedCard_Oppo = Card();
        g.PlayableList.clear();
    }

    bool Active(const std::string& path) const { return ui->IsActive(path); }
    Platform::Vec2 Pos(const std::string& path) const { return ui->LocalPosition(path); }

    Shell::ScopedGameContext ctx_;
    std::unique_ptr<Platform::TestDriver> ui;
    PageMain* page = nullptr;
    StubPage* start = nullptr;
    StubPage* bulletin = nullptr;
};

}  // namespace MainTest
