/*
 * Checks the record the opponent keeps of a deal: which cards have left play, which ones the human
 * is known to hold, how long ago the human showed out of a suit, and a preference per suit. Cards
 * are fed in first and the queries follow, because a card's rank is its place among the cards of
 * its suit still live. Most cases use the record of the selected game context, while one compares
 * thousands of random records with a plain walk over the live cards. The last ones turn the record
 * into a string and back.
 */
#include "ai/game_data_rec.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/context.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/selection.hpp"
#include "shell/tand_io.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"

using namespace Bridge::Base;

namespace {

class CardRecord : public ::testing::Test {
  protected:
    // Must stay the first member: members are initialised in declaration order, and rec and g are
    // references fetched once this context is in place.
    Shell::ScopedGameContext ctx;
    GameDataRec& rec = TandorAI::playDataRec();
    TandorGame& g = Tandor::GetSelectedSession();
    CardRecord() {
        ctx->SetLogSink({});
        ctx->captureLog = true;
    }
    static LogSink Sink() {
        return [](const std::string& l) { Platform::Log(l); };
    }
    // Takes two-digit card ids, thirteen to a suit from the two up: 01 is the club two, 13 the
    // club ace, 40 the spade two, 52 the spade ace. The 0 passed to RecCard marks a card as out of
    // play, where a 1 marks it as held by the human.
    void Play(const std::string& ids) {
        for (const Card& c : TandIO::GetFromCardListStr(ids)) rec.RecCard(c, 0);
    }
};

TEST_F(CardRecord, RankAmongLiveCards) {
    Play("41424445464748");                             // spades 3 4 6 7 8 9 T: A K Q J 5 2 live
    g.OppoHand = TandIO::GetFromCardListStr("515049");  // K Q J
    const std::pair<CARDID, int> ranks[] = {{I_SA, 0}, {I_SK, 1}, {I_SQ, 1},
                                            {I_SJ, 1}, {I_S5, 4}, {I_S2, 5}};
    for (auto [card, rank] : ranks)
        EXPECT_EQ(rec.GetSuitCardRank(card, false, false, g.OppoHand, Sink()), rank) << Name(card);
    const std::pair<CARDID, int> reversed[] = {
        {I_S2, 0}, {I_S5, 1}, {I_SJ, 2}, {I_SQ, 2}, {I_SA, 5}};
    for (auto [card, rank] : reversed)
        EXPECT_EQ(rec.GetSuitCardRank(card, false, true, g.OppoHand, Sink()), rank) << Name(card);
    // The five has rank 4 among six live cards. With false its place is counted from one, giving
    // 5/6, and with true from zero, giving 4/6.
    EXPECT_FLOAT_EQ(rec.GetSuitCardRankPercent(Card(I_S5), false, false, g.OppoHand, Sink()),
                    5.0f / 6.0f);
    EXPECT_FLOAT_EQ(rec.GetSuitCardRankPercent(Card(I_S5), true, false, g.OppoHand, Sink()),
                    4.0f / 6.0f);

    // A card below one the human is known to hold is as good as lost; the
    // top live card is not.
    rec.RecCard(Card(I_SK), 1);
    // The known king stays live, so there are still six cards and the worst rank is 5. Without the
    // second argument the queen would share rank 1 with the king and jack.
    EXPECT_EQ(rec.GetSuitCardRank(Card(I_SQ), true, false, g.OppoHand, Sink()), 5);
    EXPECT_EQ(rec.GetSuitCardRank(Card(I_SA), true, false, g.OppoHand, Sink()), 0);
    EXPECT_EQ(rec.GetPlayerKnownSuitMax(S_SPADE), Card(I_SK));
    EXPECT_TRUE(rec.GetPlayerKnownSuitMin(S_HEART).IsNone());

    // A card that has left play answers the worst rank and says so.
    DebugSwitch() = true;
    // Rank 5 is also the true answer for the spade two, so only the logged line tells a missing
    // card from the lowest one.
    EXPECT_EQ(rec.GetSuitCardRank(Card(I_S3), false, false, g.OppoHand, Sink()), 5);
    EXPECT_EQ(ctx->captured.back(), "!!! Error! GetSuitCardRank I_S3 not found card!!!");
}

TEST_F(CardRecord, TopLiveCardAndShortSuits) {
    EXPECT_EQ(rec.GetSuitCardRank(Card(I_HA), false, false, g.OppoHand, Sink()), 0);
    Play("3938");  // heart ace and king
    EXPECT_EQ(rec.GetSuitCardRank(Card(I_HQ), false, false, g.OppoHand, Sink()), 0);
    EXPECT_EQ(rec.GetSuitExistCount(S_HEART), 11);
    Play("010203040506070809101112");  // all clubs but the ace
    EXPECT_EQ(rec.GetSuitExistCount(S_CLUB), 1);
    EXPECT_EQ(rec.GetSuitCardRank(Card(I_CA), true, true, g.OppoHand, Sink()), 0);
    // A lone card gives 0, not the 1/1 that counting from one would yield. The empty suit below
    // gives 0 too, where a division by the live count would have no divisor.
    EXPECT_EQ(rec.GetSuitCardRankPercent(Card(I_CA), false, false, g.OppoHand, Sink()), 0.0f);
    Play("13");
    EXPECT_TRUE(rec.GetExistCardList(S_CLUB).empty());
    EXPECT_EQ(rec.GetSuitCardRankPercent(Card(I_CA), true, false, g.OppoHand, Sink()), 0.0f);
}

TEST_F(CardRecord, NoSuitLeavesTheClubsAlone) {
    // Clubs are the suit at index 0, where a value that is no real suit would do its damage if it
    // were mapped there. Taking out the two makes the untouched list recognisable by its 12 cards.
    Play("01");
    ASSERT_EQ(rec.GetExistCardList(S_CLUB).size(), 12u);
    EXPECT_TRUE(rec.GetExistCardList(S_NT).empty());
    EXPECT_EQ(rec.GetSuitCardRank(Card(), false, false, g.OppoHand, Sink()), 0);
    rec.AddSuitPref(S_NT, 5);
    EXPECT_EQ(rec.GetSuitPref(S_CLUB), 0);
    EXPECT_EQ(rec.GetExistCardList(S_CLUB).front(), Card(I_CA));
    EXPECT_EQ(rec.GetExistCardList(S_CLUB).size(), 12u);
}

TEST_F(CardRecord, VoidAges) {
    DebugSwitch() = true;
    rec.RecVoid(S_DIAMOND, 1);
    // Twelve steps from age 1 would reach 13, but the age stops at 9 and so stays a single digit
    // in the logged and stored strings. Age 0 means no void and does not grow, which is why clubs
    // fail even the widest limit below.
    for (int i = 0; i < 12; ++i) rec.AgeVoids(Sink());
    EXPECT_EQ(rec.PlayerVoidIndex(S_DIAMOND), 9);
    EXPECT_EQ(rec.PlayerVoidIndex(S_CLUB), 0);
    EXPECT_EQ(ctx->captured.back(), "RecVoidNext: 0900");
    EXPECT_FALSE(rec.PlayerVoidIndexIn(S_DIAMOND, 8));
    EXPECT_TRUE(rec.PlayerVoidIndexIn(S_DIAMOND, 9));
    EXPECT_FALSE(rec.PlayerVoidIndexIn(S_CLUB, 9));
}

TEST_F(CardRecord, KnownCardPlayedLater) {
    rec.RecCard(Card(I_DQ), 1);
    EXPECT_TRUE(rec.IsPlayerHasCard(Card(I_DQ)));
    rec.RecCard(Card(I_DQ), 0);
    EXPECT_FALSE(rec.IsPlayerHasCard(Card(I_DQ)));
    EXPECT_TRUE(rec.IsPlayedCard(Card(I_DQ)));
}

TEST_F(CardRecord, SuitPreferenceHalves) {
    rec.suitpref = {-5, 7, 0, 0};
    // The old preference is halved towards zero and the new value added whole: -5 / 2 + 0 = -2,
    // and 7 / 2 + 4 = 7.
    EXPECT_EQ(rec.AddSuitPref(S_CLUB, 0), -2);
    EXPECT_EQ(rec.AddSuitPref(S_DIAMOND, 4), 7);
}

TEST_F(CardRecord, FedByTheExchange) {
    // No trump: the opponent leads the heart two, the human discards the
    // club two, the opponent wins and the human takes the hidden card.
    g.PlayState = TandorGame::PLAY_TABLECARD;
    g.Contract = B_1NT;
    g.Declarer = OPPO;
    g.PlayTurn = g.LeadCard = OPPO;
    // The opponent holds the heart two and the spades from two to king. The human has the club two
    // and the diamonds from two to king, so no heart, and the discard is legal.
    g.OppoHand = TandIO::GetFromCardListStr("27404142434445464748495051");
    g.MyHand = TandIO::GetFromCardListStr("01141516171819202122232425");
    g.TableCards = TandIO::GetFromCardListStr("5213");
    ASSERT_TRUE(g.P3_2_PlayCard(Card(I_H2), OPPO));
    ASSERT_TRUE(g.P3_2_PlayCard(Card(I_C2), ME));
    // The third digit is the hearts' void age, already 2 after this trick. The known-card masks
    // stay 0, so the hidden card the human took is not given away to the opponent. The 2s are the
    // played club two and heart two, as a two sits at bit 1.
    EXPECT_EQ(rec.GetString(), "0020,0,0,0,0,2,0,2,0,0,0,0,0");
    rec.RecCard(Card(I_SK), 1);
    // The king is the twelfth card from the two up, so its bit is 1 << 12 = 4096.
    EXPECT_EQ(rec.playercardstat[S_SPADE], 4096);
}

// The rank read off the masks against a walk down (or up) the live cards,
// on random records: a run of the keeper's own cards counts as its first.
TEST_F(CardRecord, RankMatchesAWalkOverTheLiveCards) {
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        GameDataRec r;
        CardList own;
        std::vector<Card> live;  // the ace down
        const uint32_t bits = rng();
        for (int n = N_A; n >= N_2; --n) {
            const Card c(S_HEART, static_cast<CARDNO>(n));
            // Two bits decide each card: 0 is out of play, 1 the keeper's own, 2 and 3 held
            // elsewhere. Of the cards drawing 2, about one in four is also shown by the human.
            const uint32_t b = (bits >> (2 * (n - 1))) & 3u;
            if (b == 0) {
                r.RecCard(c, 0);  // out of play
                continue;
            }
            live.push_back(c);
            if (b == 1) own.push_back(c);
            if (b == 2 && (rng() & 3u) == 0) r.RecCard(c, 1);  // the human shows it
        }
        const bool reverse = (rng() & 1u) != 0;
        const bool checklose = (rng() & 1u) != 0;
        if (reverse) std::reverse(live.begin(), live.end());
        const int n = static_cast<int>(live.size());
        for (int no = N_2; no <= N_A; ++no) {
            const Card card(S_HEART, static_cast<CARDNO>(no));
            // With no live cards this is -1, so the test for fewer than two must come first and
            // put 0 in its place.
            int want = n - 1;  // not live
            if (n < 2) {
                want = 0;
            } else if (live[0] == card) {
                want = 0;
            } else if (checklose && !reverse && r.GetPlayerKnownSuitMax(S_HEART).No() > no) {
                want = n - 1;
            } else if (checklose && reverse && !r.GetPlayerKnownSuitMin(S_HEART).IsNone() &&
                       r.GetPlayerKnownSuitMin(S_HEART).No() < no) {
                want = n - 1;
            } else {
                for (int i = 0; i < n; ++i) {
                    if (!(live[static_cast<size_t>(i)] == card)) continue;
                    int start = i;
                    auto mine = [&](int k) {
                        return std::find(own.begin(), own.end(), live[static_cast<size_t>(k)]) !=
                               own.end();
                    };
                    // Neighbours are taken from the live list, so cards out of play don't break a
                    // run. With A K Q J live and K Q J owned, the jack at index 3 steps back to 1.
                    if (mine(i))
                        while (start > 0 && mine(start - 1)) --start;
                    want = start;
                }
            }
            ASSERT_EQ(r.GetSuitCardRank(card, checklose, reverse, own), want)
                << "round " << round << " card " << Name(card.ID()) << " reverse " << reverse
                << " checklose " << checklose;
        }
    }
}

TEST_F(CardRecord, StringForm) {
    EXPECT_EQ(rec.GetString(), "0000,0,0,0,0,0,0,0,0,0,0,0,0");
    GameDataRec cleared;
    // A stale value that loading has to overwrite, even with a zero.
    cleared.suitpref[0] = 3;
    ASSERT_TRUE(cleared.FromString(rec.GetString()));
    EXPECT_EQ(cleared.GetString(), "0000,0,0,0,0,0,0,0,0,0,0,0,0");

    rec.voidAge = {1, 0, 9, 2};
    // Card masks use bits 1 to 13, so 8192 is the ace alone and 16382 the whole suit. In the
    // string these four follow the void digits, then come the played masks and the preferences,
    // which may be negative.
    rec.playercardstat = {2, 0, 8192, 16382};
    rec.playedcard = {4, 6, 0, 1};
    rec.suitpref = {-3, 12, -1, 0};
    GameDataRec back;
    ASSERT_TRUE(back.FromString(rec.GetString()));
    EXPECT_EQ(back.GetString(), "1092,2,0,8192,16382,4,6,0,1,-3,12,-1,0");
}

TEST_F(CardRecord, MalformedStringChangesNothing) {
    // Values other than zero expose a partial load: storing the void digits before reaching a bad
    // later field would turn this 1 into 0.
    rec.voidAge = {1, 0, 0, 0};
    rec.suitpref = {4, 0, 0, 0};
    const std::string before = rec.GetString();
    const char* bad[] = {
        "",
        "0000,0,0,0,0,0,0,0,0,0,0,0",   // 12 fields
        "000,0,0,0,0,0,0,0,0,0,0,0,0",  // three void digits
        "00a0,0,0,0,0,0,0,0,0,0,0,0,0",
        "0000,0,0,0,0,0,x,0,0,0,0,0,0",
        "0000,0,0,0,0,0,0,0,0,0,,0,0",
        "0000,0,0,0,0,0,0,0,0,0,1.5,0,0",
    };
    for (const char* s : bad) {
        EXPECT_FALSE(rec.FromString(s)) << s;
        EXPECT_EQ(rec.GetString(), before) << s;
    }
}

}  // namespace
