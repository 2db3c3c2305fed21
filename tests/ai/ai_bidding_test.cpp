#include "ai_fixture.hpp"

using namespace AITest;

namespace {
const char* const kSpadeHand = "SA SK SQ S5 S2 HK HJ H4 DQ D6 C9 C7 C3";
const char* const kBalanced19 = "SK SQ S4 HA HJ H3 DK DQ D7 D2 CA C9 C5";
// Hearts Q J 7 6 5: a line-2 suit with trump 10 and total 18.
const char* const kExpertTwo = "HQ HJ H7 H6 H5 SA S8 S7 DA D8 D7 CJ C8";
}  // namespace

class AIBidding : public AIFixture {
  protected:
    BID_NO Bid(int level, const char* hand, std::vector<BID_NO> history) {
        Level(level);
        g().PlayState = TandorGame::BID_CARD;
        g().OppoHand = Cards(hand);
        g().BidHistory = std::move(history);
        ctx->captured.clear();
        return TandorAI::AI_GetNextBid();
    }
};

TEST_F(AIBidding, Cases) {
    struct Case {
        int level;
        const char* hand;
        std::vector<BID_NO> history;
        BID_NO expected;
    };
    const Case cases[] = {
        {0, kSpadeHand, {}, B_1S},
        {1, kSpadeHand, {}, B_1S},
        {2, kSpadeHand, {}, B_1S},
        {1, kBalanced19, {B_1H}, B_1NT},
        {1, kBalanced19, {B_2C}, B_2NT},  // four diamonds with 5 points are no strong suit
        {1, kBalanced19, {B_2NT}, B_3NT},
        {0, kBalanced19, {B_3NT}, B_PASS},
        {0, kBalanced19, {}, B_1D},  // the cheapest qualifying suit, before no trump
        // Balanced with 8 points and no biddable suit: 1NT at every level.
        {0, "SK S4 S3 HQ H4 H3 DJ D5 D4 D3 CQ C3 C2", {}, B_1NT},
        {1, "SK S4 S3 HQ H4 H3 DJ D5 D4 D3 CQ C3 C2", {}, B_1NT},
        {1, kSpadeHand, {B_5D}, B_PASS},
        {2, kSpadeHand, {B_6C}, B_PASS},
        {2, kExpertTwo, {B_1NT}, B_2H},
        {1, kExpertTwo, {B_1NT}, B_PASS},
        {2, "HQ HJ H7 H6 H5 SA S8 S7 DA D8 D7 CT C8", {B_1NT}, B_PASS},  // total 17: sum 27
        // 25 balanced points after 3NT: 4NT is never a candidate.
        {1, "SA SK SQ HA HK HQ DA DK D3 D2 C4 C3 C2", {B_3NT}, B_PASS},
        // From 4S only 5C and 5D are candidates.
        {1, "CA CK CQ CJ CT C9 C8 SA SK HA HK D3 D2", {B_4S}, B_5C},
        {1, "HA HK HQ HJ HT H9 H8 SA SK CA CK D3 D2", {B_4S}, B_PASS},
        // A pass opens the whole range again.
        {1, kSpadeHand, {B_PASS}, B_1S},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "level " << c.level << " " << c.hand << " after "
                     << (c.history.empty() ? "nothing" : Name(c.history.back())));
        EXPECT_EQ(Bid(c.level, c.hand, c.history), c.expected);
    }
}

TEST_F(AIBidding, ScoreLines) {
    EXPECT_EQ(Bid(1, kSpadeHand, {}), B_1S);
    EXPECT_TRUE(Logged("total/trump for B_1S is 26(8)/21(7)"));
    EXPECT_TRUE(Logged("Bid: B_1S get score: 40"));

    EXPECT_EQ(Bid(1, kBalanced19, {B_2NT}), B_3NT);
    EXPECT_TRUE(Logged("Bid: B_3NT get score: 50"));

    // The human's own suit: 5 less trump and 5 less score.
    EXPECT_EQ(Bid(1, kSpadeHand, {B_1S}), B_2S);
    EXPECT_TRUE(Logged("total/trump for B_2S is 25(13)/16(11)"));
    EXPECT_TRUE(Logged("Bid: B_2S get score: 35"));

    // A suit the human bid two calls earlier costs score only.
    EXPECT_EQ(Bid(1, kSpadeHand, {B_1S, B_1NT, B_2C}), B_2S);
    EXPECT_TRUE(Logged("total/trump for B_2S is 25(13)/21(11)"));
    EXPECT_TRUE(Logged("Bid: B_2S get score: 35"));
}

TEST_F(AIBidding, NoTrumpLosesTwoForEachShortSuitTheHumanBid) {
    // Balanced, two hearts and two clubs: 3NT scores 50 - 2 - 2.
    EXPECT_EQ(Bid(1, "SA SK S4 S3 HA H3 DA DK D7 D4 D2 CK C5", {B_2C, B_2NT, B_3H}), B_3NT);
    EXPECT_TRUE(Logged("Bid: B_3NT get score: 46"));
}
