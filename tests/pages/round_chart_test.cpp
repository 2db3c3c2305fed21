// The chart of the round scores: which rounds it shows and where, the range
// of its axis with the zero line, and on the statistics panel its empty
// state, its points, and a stored list that does not read.
#include "pages/bulletin/round_chart.hpp"

#include <gtest/gtest.h>

#include "pages/bulletin/page_bulletin.hpp"
#include "records/round_scores.hpp"
#include "shell/game_data.hpp"
#include "start_fixture.hpp"

namespace StartTest {
namespace {

constexpr RoundChart::Frame kFrame{-100, 850, -50, 150};  // 50 a slot, 200 high

TEST(RoundChart, ShowsTheLastTwentyRoundsOldestFirst) {
    std::vector<int> scores;
    for (int i = 1; i <= 25; ++i) scores.push_back(i * 10);
    const RoundChart::Plot p = RoundChart::Layout(scores, 31, kFrame);
    ASSERT_EQ(p.points.size(), 20u);
    EXPECT_EQ(p.scores.front(), 60);
    EXPECT_EQ(p.scores.back(), 250);
    EXPECT_EQ(p.rounds.front(), 12);
    EXPECT_EQ(p.rounds.back(), 31);
    EXPECT_FLOAT_EQ(p.points.front().x, -100);
    EXPECT_FLOAT_EQ(p.points.back().x, 850);
    for (size_t i = 1; i < p.points.size(); ++i) {
        EXPECT_FLOAT_EQ(p.points[i].x - p.points[i - 1].x, 50) << i;
        EXPECT_GT(p.points[i].y, p.points[i - 1].y) << i;  // the scores rise
    }

    // Fewer rounds start at the left; numbers count from 1 when the record
    // knows fewer rounds than the list holds.
    const RoundChart::Plot few = RoundChart::Layout({-40, 70}, 0, kFrame);
    ASSERT_EQ(few.points.size(), 2u);
    EXPECT_EQ(few.rounds, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(few.points[1].x, -50);
    EXPECT_TRUE(RoundChart::Layout({}, 9, kFrame).points.empty());
}

TEST(RoundChart, TheAxisHoldsZeroBetweenRoundFigures) {
    struct Case {
        std::vector<int> scores;
        int low, high;
        float zeroY;
    };
    const Case cases[] = {
        {{-300, 0, 600}, -500, 750, -50 + 200 * 500.f / 1250},
        {{120, 40}, 0, 150, -50},  // all won: zero at the bottom
        {{-620}, -800, 0, 150},    // all lost: zero at the top
        {{0, 0}, -100, 100, 50},   // all tied: zero in the middle
        {{1000000, -1000000}, -1000000, 1000000, 50},
    };
    for (const Case& c : cases) {
        const RoundChart::Plot p = RoundChart::Layout(c.scores, 0, kFrame);
        EXPECT_EQ(p.low, c.low) << c.scores.front();
        EXPECT_EQ(p.high, c.high) << c.scores.front();
        EXPECT_FLOAT_EQ(p.zeroY, c.zeroY) << c.scores.front();
        for (size_t i = 0; i < c.scores.size(); ++i) {
            EXPECT_GE(p.points[i].y, kFrame.bottom);
            EXPECT_LE(p.points[i].y, kFrame.top);
            // Above the zero line when won, below it when lost.
            if (c.scores[i] > 0) {
                EXPECT_GT(p.points[i].y, p.zeroY);
            } else if (c.scores[i] < 0) {
                EXPECT_LT(p.points[i].y, p.zeroY);
            }
        }
    }
}

class StatisticsChart : public ::testing::Test {
  protected:
    void SetUp() override { run.Launch(); }
    Platform::TestDriver& ui() { return run.ui(); }
    void Show() { ASSERT_TRUE(ui().Click("PageStart/btnScore")); }
    void Refresh() { ui().Find("PageBulletin")->GetBehaviour<PageBulletin>()->SetHistoryData(); }
    static constexpr const char* kChart = "PageBulletin/HistoryData/Left/Chart/";
    GameRun run;
};

TEST_F(StatisticsChart, EmptyUntilARoundThenOnePointPerRound) {
    Show();
    EXPECT_TRUE(ui().IsActive(std::string(kChart) + "lblEmpty"));
    EXPECT_FALSE(ui().Exists(std::string(kChart) + "Plot"));

    for (int score : {300, -150, 0}) RoundScores::Keep(0, score);
    GameRun::Record().nTotalRounds = 3;
    Refresh();
    EXPECT_FALSE(ui().IsActive(std::string(kChart) + "lblEmpty"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ui().IsActive(kChart + std::string("Plot/p") + std::to_string(i)));
    EXPECT_FALSE(ui().Exists(std::string(kChart) + "Plot/p3"));
    EXPECT_EQ(ui().TextOf(std::string(kChart) + "Plot/x0"), "1");
    EXPECT_EQ(ui().TextOf(std::string(kChart) + "Plot/x2"), "3");
    EXPECT_EQ(ui().TextOf(std::string(kChart) + "Plot/lblZero"), "0");
}

TEST_F(StatisticsChart, AStoredListThatDoesNotReadShowsTheEmptyChart) {
    UTool::GameData::Write(RoundScores::Key(0), "R1:300,-150,x");
    Show();
    EXPECT_TRUE(ui().IsActive(std::string(kChart) + "lblEmpty"));
    EXPECT_FALSE(ui().Exists(std::string(kChart) + "Plot"));
}

}  // namespace
}  // namespace StartTest
