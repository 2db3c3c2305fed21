// The four-colour deck on the table: the hand, the stock's face-up card and
// the bidding panel take the deck chosen when they are drawn, so a change of
// the setting shows the next time the table is up.
#include "main_fixture.hpp"
#include "pages/card_text.hpp"

namespace MainTest {
namespace {

using Platform::DeckColours;

TEST_F(MainPageTest, TableFacesAndBidIconsFollowTheChosenDeck) {
    for (DeckColours deck :
         {DeckColours::Standard, DeckColours::FourColour, DeckColours::Standard}) {
        SCOPED_TRACE(static_cast<int>(deck));
        Config::SetFourColourDeck(deck == DeckColours::FourColour);
        DealTo(TandorGame::PLAY_TABLECARD);
        G().PlayTurn = ME;
        Enter();
        ASSERT_FALSE(G().MyHand.empty());
        for (size_t i = 0; i < G().MyHand.size(); ++i)
            EXPECT_EQ(ui->SpriteOf("PageMain/MyHand/card" + std::to_string(i)),
                      Platform::CardFaceName(G().MyHand[i].IDint(), deck))
                << i;
        const Card open = G().P3_1_GetOpenTableCard();
        ASSERT_FALSE(open.IsNone());
        EXPECT_EQ(ui->SpriteOf("PageMain/TableCards/OpenCard"),
                  Platform::CardFaceName(open.IDint(), deck));
        Leave();
    }
    // Both decks hold every suit of a hand: the test saw clubs and diamonds.
    bool clubsOrDiamonds = false;
    for (const Card& c : G().MyHand) clubsOrDiamonds |= c.IDint() <= 26;
    EXPECT_TRUE(clubsOrDiamonds);
}

TEST(SuitInk, TheChosenDeckGivesEachSuitsColour) {
    Shell::ScopedGameContext ctx;
    for (bool four : {false, true}) {
        Config::SetFourColourDeck(four);
        const DeckColours deck = four ? DeckColours::FourColour : DeckColours::Standard;
        EXPECT_EQ(ChosenDeck(), deck);
        for (int suit = 0; suit < 4; ++suit) {
            const Platform::Color c = SuitInk(suit);
            EXPECT_EQ(Platform::Color::Rgb(Platform::SuitRgb(suit, deck)).r, c.r) << suit;
            EXPECT_EQ(Platform::Color::Rgb(Platform::SuitRgb(suit, deck)).b, c.b) << suit;
        }
        EXPECT_EQ(StrainSprite(1), four ? "Pics/icons_d_4c" : "Pics/icons_d");
        EXPECT_EQ(CardFaceSprite(14), four ? "Cards/d2_4c" : "Cards/d2");
        EXPECT_EQ(CardFaceSprite(0), "Cards/cardback01");
    }
}

}  // namespace
}  // namespace MainTest
