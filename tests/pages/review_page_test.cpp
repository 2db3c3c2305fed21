// The review page over a board played through the pages: opened from the
// result panel and from the bulletin, stepped with the buttons and the
// arrow keys, its cards and marks those of the board and of its judgement.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/auto_player.hpp"
#include "app/game_app.hpp"
#include "pages/review/page_review.hpp"
#include "platform/context.hpp"
#include "platform/headless/test_driver.hpp"
#include "shell/builtin_player.hpp"
#include "shell/config.hpp"
#include "shell/loc.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/tandor.hpp"

namespace {

using namespace Bridge::Base;

std::string Sprite(const Card& c) {
    static constexpr const char* kSuits = "cdhs";
    static constexpr const char* kRanks = "23456789tjqka";
    const int idx = c.IDint() - 1;
    return std::string("Cards/") + kSuits[idx / 13] + kRanks[idx % 13];
}

class ReviewPageTest : public ::testing::Test {
  protected:
    Shell::ScopedGameContext ctx;
    std::unique_ptr<Platform::TestDriver> ui;
    std::unique_ptr<BuiltinPlayer> player;
    std::unique_ptr<TandorApp::AutoTapper> tapper;

    void SetUp() override {
        ctx->SetLogSink({});
        Config::SetDealType(1);
        Config::SetManualSeed(31);
        ui = std::make_unique<Platform::TestDriver>([](Platform::Scene& s) {
            TandorApp::BuildGameScene(s, {false, false});
        });
        player = std::make_unique<BuiltinPlayer>(8);
        tapper = std::make_unique<TandorApp::AutoTapper>(ui->scene(), *player, 1);
    }

    // Plays on until `done` holds (bounded: a board takes far fewer frames).
    template <class F>
    bool PlayUntil(F done, bool stopAtBulletin = false) {
        for (int frame = 0; frame < 200000; ++frame) {
            if (done()) return true;
            if (!tapper->Act(ui->engine(), stopAtBulletin)) return false;
            ui->Frame();
        }
        return false;
    }

    PageReview& Review() {
        return *ui->scene().Find("Canvas/PageReview")->GetBehaviour<PageReview>();
    }
    std::string Text(const std::string& path) { return ui->TextOf("PageReview/" + path); }
    std::set<std::string> HandShown(const std::string& row) {
        std::set<std::string> out;
        for (int i = 0; i < 13; ++i) {
            const std::string path = "PageReview/" + row + "/c" + std::to_string(i);
            if (ui->IsActive(path)) out.insert(ui->SpriteOf(path));
        }
        return out;
    }
    static std::set<std::string> Sprites(const CardList& h) {
        std::set<std::string> out;
        for (const Card& c : h) out.insert(Sprite(c));
        return out;
    }
};

TEST_F(ReviewPageTest, StepsThroughTheBoardFromBothPlaces) {
    // The first board played to its result panel.
    ASSERT_TRUE(PlayUntil([&] {
        return Tandor::GetSelectedSession().GetCurrentState() == TandorGame::SCORE_DETAIL &&
               ui->IsActive("PageMain/BoardScore/ReviewBtn");
    }));
    const TandorGame& g = Tandor::GetSelectedSession();
    ASSERT_TRUE(ui->Click("PageMain/BoardScore/ReviewBtn"));
    ui->Frame();
    ASSERT_TRUE(ui->IsActive("PageReview"));
    EXPECT_FALSE(ui->IsActive("PageMain"));

    PageReview& r = Review();
    ASSERT_TRUE(r.judgement().ok()) << r.judgement().error;
    EXPECT_EQ(r.judgement().made, g.nDeclarerWinTrick);
    EXPECT_EQ(r.stepCount(), 1 + static_cast<int>(g.BidHistory.size()) + 26);

    // The deal: both hands as dealt and the stock from its top.
    EXPECT_EQ(Text("txtStep"), UTool::Loc::Get("review.deal"));
    CardList dealt[2];
    for (size_t i = 0; i < 26; ++i) dealt[i % 2].push_back(g.CardDeck[i]);
    EXPECT_EQ(HandShown("MyHand"), Sprites(dealt[0]));
    EXPECT_EQ(HandShown("OppoHand"), Sprites(dealt[1]));
    EXPECT_EQ(ui->SpriteOf("PageReview/Middle/Stock/c0"), Sprite(g.CardDeck[51]));
    EXPECT_EQ(ui->SpriteOf("PageReview/Middle/Stock/c25"), Sprite(g.CardDeck[26]));
    EXPECT_FALSE(ui->IsInteractable("PageReview/btnPrev"));

    // The arrow keys and the buttons step alike.
    ui->PressKey(Platform::Key::Right);
    ui->Frame();
    EXPECT_EQ(r.step(), 1);
    EXPECT_NE(Text("Middle/Calls").find(CallText(g.BidHistory[0])), std::string::npos);
    ASSERT_TRUE(ui->Click("PageReview/btnNext"));
    ui->Frame();
    EXPECT_EQ(r.step(), 2);
    ui->PressKey(Platform::Key::Left);
    ui->Frame();
    EXPECT_EQ(r.step(), 1);

    // The first exchange trick: the declarer leads it for the stock's top pair.
    r.GoTo(1 + static_cast<int>(g.BidHistory.size()));
    EXPECT_EQ(ui->SpriteOf("PageReview/Middle/Trick/Shown"), Sprite(g.CardDeck[51]));
    EXPECT_EQ(ui->SpriteOf("PageReview/Middle/Trick/Hidden"), Sprite(g.CardDeck[50]));
    const Card firstLed = g.PlayHistory[0];
    EXPECT_EQ(ui->SpriteOf(g.Declarer == ME ? "PageReview/Middle/Trick/Me"
                                            : "PageReview/Middle/Trick/Oppo"),
              Sprite(firstLed));
    EXPECT_EQ(HandShown("MyHand").size() + HandShown("OppoHand").size(), 24u);

    // Every trick of the play: its two cards, the hands left, and a mark on
    // exactly the cards the judgement says gave tricks away.
    const auto& steps = r.judgement().steps;
    ASSERT_EQ(steps.size(), 26u);
    int marked = 0;
    for (int t = 0; t < 13; ++t) {
        r.GoTo(r.FirstPlayStep() + t);
        for (int k = 0; k < 2; ++k) {
            const DdStep& s = steps[static_cast<size_t>(2 * t + k)];
            const std::string who = s.hand == 0 ? "Me" : "Oppo";
            EXPECT_EQ(ui->SpriteOf("PageReview/Middle/Trick/" + who), Sprite(s.card));
            EXPECT_EQ(Text("Middle/Trick/" + who + "Mark"),
                      s.lost > 0 ? "\u2212" + std::to_string(s.lost) : "")
                << "trick " << t + 1;
        }
        // A marked card names better ones, never itself.
        const DdStep& a = steps[static_cast<size_t>(2 * t)];
        const DdStep& b = steps[static_cast<size_t>(2 * t + 1)];
        std::string better = Text("Middle/txtBetter");
        EXPECT_EQ(better.empty(), a.lost == 0 && b.lost == 0) << "trick " << t + 1;
        // Each card listed follows a space and ends at a comma.
        better += ",";
        for (size_t at = better.find("    "); at != std::string::npos; at = better.find("    "))
            better.replace(at, 4, ",");
        for (const DdStep* s : {&a, &b}) {
            if (s->lost > 0) {
                EXPECT_EQ(better.find(" " + CardText(s->card) + ","), std::string::npos) << better;
            }
            marked += s->lost > 0 ? 1 : 0;
        }
        EXPECT_EQ(HandShown("MyHand").size(), static_cast<size_t>(12 - t));
    }
    EXPECT_GT(marked, 0);  // the board has cards to mark, so the marks are seen
    EXPECT_FALSE(ui->IsInteractable("PageReview/btnNext"));
    ui->PressKey(Platform::Key::Right);
    ui->Frame();
    EXPECT_EQ(r.step(), r.stepCount() - 1);

    // Escape goes back to the result panel as it was left.
    ui->PressKey(Platform::Key::Escape);
    ui->Frame(3);
    EXPECT_FALSE(ui->IsActive("PageReview"));
    EXPECT_TRUE(ui->IsActive("PageMain/BoardScore"));

    // On to the bulletin; a tap on the round's first board opens it again.
    ASSERT_TRUE(PlayUntil(
        [&] { return ui->IsActive("PageBulletin") && ui->IsActive("PageBulletin/NextBtn"); },
        /*stopAtBulletin=*/true));
    ASSERT_TRUE(ui->Click("PageBulletin/SessionData/Board1"));
    ui->Frame();
    ASSERT_TRUE(ui->IsActive("PageReview"));
    EXPECT_EQ(r.step(), 0);
    EXPECT_NE(Text("txtTitle").find(", board 1:"), std::string::npos) << Text("txtTitle");
    EXPECT_EQ(HandShown("MyHand"), Sprites(dealt[0]));
    ASSERT_TRUE(ui->Click("PageReview/btnBack"));
    ui->Frame();
    EXPECT_TRUE(ui->IsActive("PageBulletin"));
    EXPECT_FALSE(ui->IsActive("PageReview"));

    // A board that is not kept opens nothing.
    EXPECT_FALSE(ReviewRoundBoard("PageBulletin", 3));
    EXPECT_TRUE(ui->IsActive("PageBulletin"));
}

}  // namespace
