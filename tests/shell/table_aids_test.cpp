// The claim is accepted exactly when the player takes every trick left
// against any defence, from the lead or following the opponent's card.
#include "shell/table_aids.hpp"

#include <gtest/gtest.h>

#include "shell/session_fixture.hpp"

using namespace Bridge::Base;

namespace {

// Each row is a whole position with equal hands, so the expected answer rests on the cards, the
// contract and who leads.
struct ClaimCase {
    const char* what;
    BID_NO contract;
    const char* mine;    // two-digit identities
    const char* theirs;  // the opponent's hand, its led card first when it led
    // With OPPO here the test plays the first card of `theirs` before judging, so the claim is
    // made while following.
    SEAT lead;
    bool accepted;
};

// Clubs 01-13, diamonds 14-26, hearts 27-39, spades 40-52 (two to ace).
const ClaimCase kCases[] = {
    {"top cards in every suit", B_1NT, "525139", "404115", ME, true},
    {"the opponent's ace of hearts", B_1NT, "5227", "4039", ME, false},
    {"a long suit runs in no trump", B_1NT, "39383728", "40411415", ME, true},
    {"the same suit is ruffed in spades", B_1S, "39383728", "40411415", ME, false},
    {"following the led spade with the ace", B_1NT, "5239", "4015", OPPO, true},
    {"following, the ace of hearts is out", B_1NT, "5238", "4039", OPPO, false},
};

TEST(Claim, AcceptedOnlyWhenEveryTrickIsTheirs) {
    for (const ClaimCase& c : kCases) {
        SCOPED_TRACE(c.what);
        TandorGame g;
        g.PlayState = TandorGame::PLAY_CARD;
        g.Contract = c.contract;
        g.Declarer = ME;
        g.MyHand = SessionTest::Cards(c.mine);
        g.OppoHand = SessionTest::Cards(c.theirs);
        g.LeadCard = c.lead;
        g.PlayTurn = c.lead;
        // For "5239" against "4015" this leads the spade two, leaving the diamond three to fall to
        // the heart ace after the spade ace wins.
        if (c.lead == OPPO) g.P4_PlayCard(g.OppoHand.front(), OPPO);
        // A failure here ends the whole test, not just this row.
        ASSERT_EQ(g.GetTurn(), ME);
        // Copied after any lead, so the comparison below covers only what judging the claim
        // changed.
        const TandorGame before = g;
        const std::optional<Card> card = TableAids::ClaimCard(g);
        EXPECT_EQ(card.has_value(), c.accepted);
        if (card) {
            // An empty PlayableList is read as no restriction, which makes the whole hand legal.
            const CardList& allowed = g.PlayableList.empty() ? g.MyHand : g.PlayableList;
            bool legal = false;
            for (const Card& a : allowed) legal = legal || a == *card;
            EXPECT_TRUE(legal);
        }
        SessionTest::ExpectSameStored(g, before, "after judging the claim");
    }
}

TEST(Claim, NotOnTheOpponentsTurnNorOutsideThePlay) {
    TandorGame g;
    g.PlayState = TandorGame::PLAY_CARD;
    g.Contract = B_1NT;
    // The spade ace beats the spade two whoever leads, so only the turn, and later the phase, can
    // cause a refusal.
    g.MyHand = SessionTest::Cards("52");
    g.OppoHand = SessionTest::Cards("40");
    g.LeadCard = OPPO;
    g.PlayTurn = OPPO;
    EXPECT_FALSE(TableAids::ClaimCard(g));
    g.PlayState = TandorGame::PLAY_TABLECARD;
    // The turn now belongs to the player, which leaves the exchange phase as the sole obstacle.
    g.LeadCard = ME;
    g.PlayTurn = ME;
    EXPECT_FALSE(TableAids::ClaimCard(g));
}

}  // namespace
