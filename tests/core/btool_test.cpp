#include <gtest/gtest.h>

#include "core/btool.hpp"
#include "platform/context.hpp"

using namespace Bridge::Base;

TEST(BTool, BidConversions) {
    EXPECT_EQ(BTool::BidLine(B_PASS), 1);
    EXPECT_EQ(BTool::BidSuit(B_PASS), S_NT);
    EXPECT_EQ(BTool::BidLine(B_7NT), 7);
    EXPECT_EQ(BTool::BidSuit(B_7NT), S_NT);
    EXPECT_EQ(BTool::BidNo(1, S_CLUB), B_1C);
    EXPECT_EQ(BTool::BidNo(7, S_NT), B_7NT);
}
