/*
 * Checks how HAND_CARDVAL turns a list of cards into figures for each suit and totals for the
 * hand. The tests build the valuation in one constructor call and then read its public fields, so
 * there is no order of calls to keep after construction. Expected numbers are written out by hand
 * instead of being computed, so a change to the scale of points, controls or runs fails here. One
 * test also passes the play record, which changes what counts as an unbroken run.
 */
#include "ai/hand_valuation.hpp"

#include "ai_fixture.hpp"

using namespace AITest;

class HandValuation : public AIFixture {};

TEST_F(HandValuation, SpadeHandWorkedExample) {
    const HAND_CARDVAL v(Cards("SA SK SQ S5 S2 HK HJ H4 DQ D6 C9 C7 C3"));
    struct Row {
        SUIT s;
        int len, pts, ptsmore, ctls, smalls, conts;
        const char* contfrom;
        const char* top;
    };
    // The spade row shows the scales: pts gives 4+3+2 = 9 for ace, king and queen, ptsmore gives
    // 6+5+4 = 15, and ctls gives 2+1 = 3. The club row has no pts, but its nine still earns 1 in
    // ptsmore.
    const Row rows[] = {
        {S_SPADE, 5, 9, 15, 3, 3, 3, "SA", "SA"},
        {S_HEART, 3, 4, 8, 1, 1, 1, "HJ", "HK"},
        {S_DIAMOND, 2, 2, 4, 0, 0, 1, "DQ", "DQ"},
        {S_CLUB, 3, 0, 1, 0, 2, 1, "C7", "C9"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(Name(r.s));
        EXPECT_EQ(v.suitLen[r.s], r.len);
        EXPECT_EQ(v.pts[r.s], r.pts);
        EXPECT_EQ(v.ptsmore[r.s], r.ptsmore);
        EXPECT_EQ(v.ctls[r.s], r.ctls);
        EXPECT_EQ(v.smalls[r.s], r.smalls);
        EXPECT_EQ(v.conts[r.s], r.conts);
        EXPECT_EQ(v.contfrom[r.s], C(r.contfrom));
        EXPECT_EQ(v.topcard[r.s], C(r.top));
    }
    EXPECT_EQ(v.cardcnt, 13);
    EXPECT_EQ(v.totalpts, 15);
    EXPECT_EQ(v.totalptsmore, 28);
    EXPECT_EQ(v.totalctls, 4);
    EXPECT_EQ(v.totalsmall, 6);
    EXPECT_EQ(v.adjpts, 2);
    // The shape is 5-3-3-2, yet five spades headed by the ace, king and queen do not pass as
    // balanced; the Balance test marks out where that limit lies.
    EXPECT_FALSE(v.averagesuit);
    // Copies the suit's cards into a CardList so that they can be compared, order included, with a
    // parsed list.
    auto list = [&](SUIT s) { return CardList(v.suitcards[s].begin(), v.suitcards[s].end()); };
    EXPECT_EQ(list(S_SPADE), Cards("SA SK SQ S5 S2"));
    EXPECT_EQ(list(S_CLUB), Cards("C9 C7 C3"));
}

TEST_F(HandValuation, EmptyList) {
    const HAND_CARDVAL v(CardList{});
    EXPECT_EQ(v.cardcnt, 0);
    EXPECT_EQ(v.totalpts + v.totalptsmore + v.totalctls + v.totalsmall, 0);
    // Four voids at 3 points each.
    EXPECT_EQ(v.adjpts, 12);
    EXPECT_FALSE(v.averagesuit);
    for (size_t s = 0; s < 4; ++s) {
        EXPECT_TRUE(v.topcard[s].IsNone());
        EXPECT_TRUE(v.contfrom[s].IsNone());
        EXPECT_TRUE(v.suitcards[s].empty());
        EXPECT_EQ(v.suitLen[s] + v.pts[s] + v.conts[s], 0);
    }
}

TEST_F(HandValuation, Singletons) {
    // Alone in the list, so the three voids add 9.
    struct Case {
        const char* card;
        int pts, adjpts, totalpts;
    };
    // For the king, pts is 3-1 = 2 and adjpts is 9-1 = 8, while totalpts stays at 3. The deuce
    // adds 3 to the 9 for the voids, the five and the nine add 2.
    const Case cases[] = {
        {"CK", 2, 8, 3},   // a singleton honour loses a point, totalpts keeps it
        {"C2", 0, 12, 0},  // +3
        {"C5", 0, 11, 0},  // +2
        {"C9", 0, 11, 0},  // +2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        const HAND_CARDVAL v(Cards(c.card));
        EXPECT_EQ(v.pts[S_CLUB], c.pts);
        EXPECT_EQ(v.adjpts, c.adjpts);
        EXPECT_EQ(v.totalpts, c.totalpts);
    }
}

TEST_F(HandValuation, Balance) {
    struct Case {
        const char* hand;
        bool balanced;
    };
    // The first two hands differ in one card, jack against queen, which pins the honour limit for
    // five hearts. The club hands show that this limit does not apply to five clubs, where length
    // alone decides.
    const Case cases[] = {
        {"HJ H8 H7 H6 H5 S9 S8 S7 D9 D8 D7 C9 C8", true},   // five hearts, only the jack
        {"HQ H8 H7 H6 H5 S9 S8 S7 D9 D8 D7 C9 C8", false},  // five hearts with the queen
        {"CA CK C7 C6 C5 S9 S8 S7 D9 D8 D7 H9 H8", true},   // five clubs, any points
        {"CA CK C7 C6 C5 C4 S8 S7 D9 D8 D7 H9 H8", false},  // six cards
        {"CA S8 S7 S6 S5 D9 D8 D7 D6 H9 H8 H7 H6", false},  // a singleton
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        EXPECT_EQ(HAND_CARDVAL(Cards(c.hand)).averagesuit, c.balanced);
    }
}

TEST_F(HandValuation, RunsFollowLiveCardsOnlyInThePlay) {
    Played("SK");
    // With the king gone, ace and queen are neighbours, so the run is two cards long and starts at
    // the ace. The constructor learns of the played king through its second argument.
    const HAND_CARDVAL play(Cards("SA SQ"), &TandorAI::playDataRec());
    EXPECT_EQ(play.conts[S_SPADE], 2);
    EXPECT_EQ(play.contfrom[S_SPADE], C("SA"));

    // The king is still recorded as played, but without that argument the gap between ace and
    // queen stays, leaving two runs of one card. On such a tie the lower run is reported, hence
    // the queen.
    const HAND_CARDVAL auction(Cards("SA SQ"));
    EXPECT_EQ(auction.conts[S_SPADE], 1);
    EXPECT_EQ(auction.contfrom[S_SPADE], C("SQ"));
}

TEST_F(HandValuation, RunRules) {
    struct Case {
        const char* cards;
        int conts;
        // nullptr means that no run is expected, and the field must then equal a default Card.
        const char* from;
    };
    // A longer run replaces a single card before it, as the queen's run of three does after the
    // ace. Among single cards the last one wins, so ace, jack, eight reports the eight.
    const Case cases[] = {
        {"SA SQ SJ ST", 3, "SQ"},
        {"SA SJ S8", 1, "S8"},
        {"SK SQ S9 S8", 2, "SK"},  // the 9 8 after an ended run are not counted
        {"S6 S5 S2", 0, nullptr},  // nothing of seven or higher
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        const HAND_CARDVAL v(Cards(c.cards));
        EXPECT_EQ(v.conts[S_SPADE], c.conts);
        EXPECT_EQ(v.contfrom[S_SPADE], c.from ? C(c.from) : Card());
    }
}

// The valuation takes any list: one that names a card twice (no hand holds
// one) counts the card each time it is listed, in every figure.
TEST_F(HandValuation, ACardListedTwiceCountsTwice) {
    const HAND_CARDVAL v(Cards("SA S2 SA HK"));
    EXPECT_EQ(v.suitLen[S_SPADE], 3);
    EXPECT_EQ(v.pts[S_SPADE], 8);
    EXPECT_EQ(v.ptsmore[S_SPADE], 12);
    EXPECT_EQ(v.ctls[S_SPADE], 4);
    EXPECT_EQ(v.smalls[S_SPADE], 2);
    EXPECT_EQ(v.conts[S_SPADE], 1);
    EXPECT_EQ(v.topcard[S_SPADE], C("SA"));
    EXPECT_EQ(CardList(v.suitcards[S_SPADE].begin(), v.suitcards[S_SPADE].end()),
              Cards("SA SA S2"));
    // The total is 4+4+3 = 11: it takes the lone king at its full 3, although the heart suit's own
    // figure drops to 2.
    EXPECT_EQ(v.totalpts, 11);
    EXPECT_EQ(v.totalctls, 5);
    EXPECT_EQ(v.pts[S_HEART], 2);  // a singleton king
    EXPECT_EQ(v.cardcnt, 4);
}
