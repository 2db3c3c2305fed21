/*
 * Checks how BoardResult works out the score, the next board's vulnerability and the game and slam
 * flags from contract, doubling, declarer, vulnerability and tricks. BoardScore is checked to
 * split the same score into parts that add up to it. The rows of kCases serve twice, for scoring
 * and for the trip through the stored text and back. The last test feeds FromString malformed text
 * and expects the object to stay as it was.
 */
#include "core/board_result.hpp"

#include <gtest/gtest.h>

#include "platform/context.hpp"

using namespace Bridge::Base;

namespace {

// tricks is the declarer's total out of 13, not the number above six: 4H needs 10. score is seen
// from the declarer's side, so a contract that fails is negative for OPPO as well as for ME.
struct ScoreCase {
    const char* what;
    BID_NO contract;
    BID_NO extraX;
    SEAT declarer;
    VULNERABLE vul;
    int tricks;
    int score;
    // A declarer who makes a game becomes vulnerable and the other side keeps its state: V_NONE
    // turns into V_PLAYER for ME or V_AI for OPPO, and a game by the side not yet vulnerable gives
    // V_BOTH. Part scores and failed contracts change nothing.
    VULNERABLE next;
    // Both flags go by the contract as bid, not by the outcome. 4S two down still has isGame set,
    // while 2H doubled and made does not, although its trick points reach a game.
    bool isGame;
    bool isSlam;
};

// A doubled example: 2H with 8 tricks gives 2 x 30 doubled = 120, plus 50 for making it and 300
// for the game, 470 in all. A penalty: 4S doubled, not vulnerable, with 6 tricks is four down, 100
// + 200 + 200 + 300 = 800.
const ScoreCase kCases[] = {
    // The worked values.
    {"4H made, nv", B_4H, B_NONE, ME, V_NONE, 10, 420, V_PLAYER, true, false},
    {"3NT made, nv", B_3NT, B_NONE, ME, V_NONE, 9, 400, V_PLAYER, true, false},
    {"1NT made", B_1NT, B_NONE, ME, V_NONE, 7, 90, V_NONE, false, false},
    {"2C +1", B_2C, B_NONE, ME, V_NONE, 9, 110, V_NONE, false, false},
    {"6S made, vul", B_6S, B_NONE, ME, V_PLAYER, 12, 1430, V_PLAYER, true, true},
    {"7NT made, nv", B_7NT, B_NONE, OPPO, V_NONE, 13, 1520, V_AI, true, true},
    {"4S -2, nv", B_4S, B_NONE, ME, V_NONE, 8, -100, V_NONE, true, false},
    {"2H X made, nv: a game by value, not bid", B_2H, B_DOUBLE, ME, V_NONE, 8, 470, V_PLAYER, false,
     false},
    {"1NT XX made, nv", B_1NT, B_REDOUBLE, ME, V_NONE, 7, 560, V_PLAYER, false, false},
    {"-3 doubled, vul", B_4S, B_DOUBLE, OPPO, V_AI, 7, -800, V_AI, true, false},
    // Penalties.
    {"-1 nv", B_3C, B_NONE, ME, V_NONE, 8, -50, V_NONE, false, false},
    {"-2 vul", B_3C, B_NONE, ME, V_BOTH, 7, -200, V_BOTH, false, false},
    {"-1 X nv", B_3C, B_DOUBLE, ME, V_NONE, 8, -100, V_NONE, false, false},
    {"-4 X nv", B_4S, B_DOUBLE, ME, V_NONE, 6, -800, V_NONE, true, false},
    {"-4 XX nv", B_4S, B_REDOUBLE, ME, V_NONE, 6, -1600, V_NONE, true, false},
    {"-1 X vul", B_3C, B_DOUBLE, ME, V_PLAYER, 8, -200, V_PLAYER, false, false},
    {"-1 XX vul", B_3C, B_REDOUBLE, ME, V_PLAYER, 8, -400, V_PLAYER, false, false},
    {"-13 XX vul", B_7NT, B_REDOUBLE, ME, V_BOTH, 0, -7600, V_BOTH, true, true},
    // Made contracts.
    {"1C with 13 tricks: six over, no slam", B_1C, B_NONE, ME, V_NONE, 13, 190, V_NONE, false,
     false},
    {"3C +3 keeps the part-score bonus", B_3C, B_NONE, ME, V_NONE, 12, 170, V_NONE, false, false},
    {"1C XX made stays a part score", B_1C, B_REDOUBLE, ME, V_NONE, 7, 230, V_NONE, false, false},
    {"1NT XX +1 vul", B_1NT, B_REDOUBLE, ME, V_PLAYER, 8, 1160, V_PLAYER, false, false},
    {"2S X +2 nv", B_2S, B_DOUBLE, ME, V_NONE, 10, 670, V_PLAYER, false, false},
    {"7C made vul", B_7C, B_NONE, ME, V_BOTH, 13, 2140, V_BOTH, true, true},
    // Whose side is vulnerable, and what the next board gets.
    {"ME on a V_AI board is not vulnerable", B_4H, B_NONE, ME, V_AI, 10, 420, V_BOTH, true, false},
    {"OPPO on a V_PLAYER board is not vulnerable", B_4H, B_NONE, OPPO, V_PLAYER, 10, 420, V_BOTH,
     true, false},
    {"OPPO game on V_BOTH stays", B_5D, B_NONE, OPPO, V_BOTH, 11, 600, V_BOTH, true, false},
    {"OPPO part score on V_NONE", B_2C, B_NONE, OPPO, V_NONE, 8, 90, V_NONE, false, false},
    {"ME game on V_PLAYER stays", B_3NT, B_NONE, ME, V_PLAYER, 10, 630, V_PLAYER, true, false},
};

}  // namespace

TEST(BoardScore, Table) {
    for (const ScoreCase& c : kCases) {
        // The fifth argument is V_BOTH for each row, yet many rows expect another value: the
        // constructor works out NextBoardVul itself and does not keep what it is given.
        BoardResult r(c.contract, c.extraX, c.declarer, c.vul, V_BOTH, c.tricks);
        EXPECT_EQ(r.Score, c.score) << c.what;
        EXPECT_EQ(r.NextBoardVul, c.next) << c.what;
        EXPECT_EQ(r.isGame, c.isGame) << c.what;
        EXPECT_EQ(r.isSlam, c.isSlam) << c.what;
    }
}

TEST(BoardScore, Breakdown) {
    struct Parts {
        int contract, over, par, x, game, slam, down;
    };
    // The declarer is fixed as ME, so V_PLAYER is the vulnerable case here.
    auto parts = [](BID_NO contract, BID_NO x, VULNERABLE vul, int tricks) {
        BoardResult r(contract, x, ME, vul, V_NONE, tricks);
        BoardScore s(r);
        EXPECT_EQ(s.Score, r.Score);
        // DownPoint is negative, so a plain sum holds for failed contracts too.
        EXPECT_EQ(s.Score, s.ContractPoint + s.OverPoint + s.ParPoint + s.XPoint + s.GamePoint +
                               s.SlamPoint + s.DownPoint);
        return Parts{s.ContractPoint, s.OverPoint, s.ParPoint, s.XPoint,
                     s.GamePoint,     s.SlamPoint, s.DownPoint};
    };
    auto eq = [](const Parts& a, const Parts& b) {
        return a.contract == b.contract && a.over == b.over && a.par == b.par && a.x == b.x &&
               a.game == b.game && a.slam == b.slam && a.down == b.down;
    };
    EXPECT_TRUE(eq(parts(B_2H, B_DOUBLE, V_NONE, 8), {120, 0, 0, 50, 300, 0, 0}));
    // 3C with 12 tricks: 3 x 20 for the contract, 3 x 20 for the overtricks and 50 for a part
    // score, 170 together.
    EXPECT_TRUE(eq(parts(B_3C, B_NONE, V_NONE, 12), {60, 60, 50, 0, 0, 0, 0}));
    EXPECT_TRUE(eq(parts(B_6S, B_NONE, V_PLAYER, 13), {180, 30, 0, 0, 500, 750, 0}));
    // 1NT redoubled and vulnerable with one overtrick: 40 x 4 = 160, 400 for the overtrick, 100
    // for making it and 500 for the game, which is the 1160 of the table.
    EXPECT_TRUE(eq(parts(B_1NT, B_REDOUBLE, V_PLAYER, 8), {160, 400, 0, 100, 500, 0, 0}));
    // Five down doubled: 100 + 200 + 200 + 300 + 300. The other parts stay 0 when the contract
    // fails.
    EXPECT_TRUE(eq(parts(B_4S, B_DOUBLE, V_NONE, 5), {0, 0, 0, 0, 0, 0, -1100}));
}

TEST(BoardResult, StoredForm) {
    Platform::ScopedContext ctx;
    BoardResult r(B_4H, B_NONE, ME, V_NONE, V_NONE, 10);
    // The fields are contract, doubling, declarer, tricks, vulnerability and next vulnerability.
    // The first three are padded to two digits and the rest are not. Contracts count from 04 for
    // 1C, five to a level, so 4H is 4 + 3 x 5 + 2 = 21.
    EXPECT_EQ(r.toString(), "21,00,06,10,0,1");
    EXPECT_EQ(BoardResult(B_7NT, B_REDOUBLE, OPPO, V_BOTH, V_NONE, 0).toString(), "38,03,05,0,3,3");

    BoardResult read;
    ASSERT_TRUE(read.FromString("04,00,05,3,0,0"));
    EXPECT_EQ(read.Contract, B_1C);
    EXPECT_EQ(read.ExtraX, B_NONE);
    EXPECT_EQ(read.Declarer, OPPO);
    EXPECT_EQ(read.ResultTrick, 3);
    EXPECT_EQ(read.Vulnerable, V_NONE);
    // 1C needs 7 tricks; 3 is four down, at 50 each when not vulnerable.
    EXPECT_EQ(read.Score, -200);

    // Score and next vulnerability are recomputed, never read.
    ASSERT_TRUE(read.FromString("21,00,06,10,0,0"));
    EXPECT_EQ(read.Score, 420);
    EXPECT_EQ(read.NextBoardVul, V_PLAYER);
    EXPECT_TRUE(read.isGame);

    for (const ScoreCase& c : kCases) {
        BoardResult orig(c.contract, c.extraX, c.declarer, c.vul, V_NONE, c.tricks);
        BoardResult back;
        ASSERT_TRUE(back.FromString(orig.toString())) << c.what;
        // The text holds the six stored fields, so equal text means equal fields; the score is
        // compared apart because it is not in the text.
        EXPECT_EQ(back.toString(), orig.toString()) << c.what;
        EXPECT_EQ(back.Score, orig.Score) << c.what;
    }

    // Parts after the sixth are not read.
    ASSERT_TRUE(read.FromString("09,02,06,8,1,1,whatever"));
    EXPECT_EQ(read.Contract, B_2C);
    EXPECT_EQ(read.ExtraX, B_DOUBLE);
}

TEST(BoardResult, RejectsWhatDoesNotFit) {
    Platform::ScopedContext ctx;
    ctx->captureLog = true;
    ctx->SetLogSink({});
    // Apart from the empty string, each entry is the valid "21,00,06,10,0,1" with one thing
    // changed, so a refusal can come only from that change.
    const char* bad[] = {
        "",
        "21,00,06,10,0",    // five parts
        "21,00,06,10,0,",   // empty part
        "39,00,06,10,0,1",  // contract out of range
        "-1,00,06,10,0,1",
        "21,01,06,10,0,1",  // B_PASS is no doubling
        "21,04,06,10,0,1",
        "21,00,07,10,0,1",  // no such seat
        "21,00,06,14,0,1",  // tricks out of range
        "21,00,06,-1,0,1",
        "21,00,06,10,4,1",  // vulnerability out of range
        "21,00,06,10,0,4",
        "2l,00,06,10,0,1",  // not a number
        "21,00,06,10,0,1x",
        " 21,00,06,10,0,1",
        "21,00,06,1e1,0,1",
        "21,00,06,99999999999,0,1",
    };
    // Contract, doubling, seat, vulnerability and tricks all differ from those in the strings
    // above. A parser that stored early fields before finding a bad later one would therefore
    // change toString().
    BoardResult r(B_3NT, B_DOUBLE, OPPO, V_AI, V_NONE, 9);
    const std::string before = r.toString();
    const int score = r.Score;
    for (const char* s : bad) {
        ctx->captured.clear();
        EXPECT_FALSE(r.FromString(s, [](const std::string& l) { Platform::Log(l); }))
            << '"' << s << '"';
        EXPECT_EQ(r.toString(), before) << '"' << s << '"';
        EXPECT_EQ(r.Score, score) << '"' << s << '"';
        // The list is cleared before each string, so this asks for exactly one log line per
        // refusal.
        EXPECT_EQ(ctx->captured.size(), 1u) << '"' << s << '"';
    }
}
