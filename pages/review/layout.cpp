#include "pages/review/layout.hpp"

#include <string>

#include "pages/layout_kit.hpp"

using LayoutKit::Add;
using LayoutKit::Label;
using LayoutKit::TextButton;
using Platform::Color;
using Platform::Node;
using Platform::TextAnchor;
using Platform::Vec2;

namespace {

using LayoutKit::Palette::kLabel;
using LayoutKit::Palette::kTitle;
constexpr Color kMark = Color::Rgb(0xFF6B5B);

constexpr Vec2 kCard{110, 154};
constexpr Vec2 kSmallCard{70, 98};

Node* CardSlot(Node& parent, const std::string& name, Vec2 pos, Vec2 size) {
    Node* c = Add(parent, name, pos, size);
    auto& img = c->Add<Platform::Image>();
    img.SetSprite("Cards/cardback01");
    img.raycastTarget = false;
    return c;
}

// A row of 13 card places with the player's name on its left.
void HandRow(Node& page, const std::string& name, float y, const std::string& nameKey) {
    Node* row = Add(page, name, {60, y}, {1400, kCard.y});
    for (int i = 0; i < 13; ++i) CardSlot(*row, "c" + std::to_string(i), {0, 0}, kCard);
    Label(*Add(page, name + "Name", {-800, y}, {260, 60}), nameKey, 38, kTitle).SetBold(true);
}

// One card of the trick with the player's name over it and its mark under it.
void TrickCard(Node& parent, const std::string& name, float x, const std::string& nameKey) {
    CardSlot(parent, name, {x, 62}, kCard);
    Label(*Add(parent, name + "Name", {x, 162}, {240, 40}), nameKey, 30, kLabel);
    Label(*Add(parent, name + "Mark", {x, -42}, {160, 50}), "", 44, kMark).SetBold(true);
}

}  // namespace

Node* BuildPageReviewLayout(Node& canvas) {
    Node* page = Add(canvas, "PageReview", {0, 0}, Platform::kReferenceCanvas);
    Add(*page, "Background", {0, 0}, Platform::kReferenceCanvas)
        ->Add<Platform::Image>()
        .SetSprite("Pics/table");
    Label(*Add(*page, "txtTitle", {0, 495}, {1700, 64}), "", 44, kTitle).SetBold(true);
    Label(*Add(*page, "txtStep", {0, 437}, {1700, 52}), "", 38, kLabel).SetBold(true);
    Label(*Add(*page, "txtAnalysis", {0, 385}, {1800, 46}), "", 32, kTitle);

    HandRow(*page, "OppoHand", 265, "review.oppo");
    HandRow(*page, "MyHand", -250, "review.you");

    Node* middle = Add(*page, "Middle", {0, 0}, {1800, 320});
    // The deal: the 26 stock cards, top first, in two rows.
    Node* stock = Add(*middle, "Stock", {60, 0}, {1100, 300});
    Label(*Add(*stock, "lbl", {0, 130}, {900, 44}), "review.stock", 30, kLabel);
    for (int i = 0; i < 26; ++i) {
        const float x = (static_cast<float>(i % 13) - 6.f) * 76.f;
        CardSlot(*stock, "c" + std::to_string(i), {x, i < 13 ? 45.f : -65.f}, kSmallCard);
    }
    // The auction: the calls in order, one line per pair.
    Label(*Add(*middle, "Calls", {0, 0}, {1500, 280}), "", 40, kLabel);
    // A trick: the two cards, and in the exchange the stock pair it is played for.
    Node* trick = Add(*middle, "Trick", {0, 0}, {1800, 320});
    TrickCard(*trick, "Oppo", -90, "review.oppo");
    TrickCard(*trick, "Me", 90, "review.you");
    CardSlot(*trick, "Shown", {430, 62}, kCard);
    Label(*Add(*trick, "ShownName", {430, 162}, {270, 40}), "review.shown", 28, kLabel);
    CardSlot(*trick, "Hidden", {720, 62}, kCard);
    Label(*Add(*trick, "HiddenName", {720, 162}, {270, 40}), "review.hidden", 28, kLabel);
    Label(*Add(*middle, "txtInfo", {0, -92}, {1500, 40}), "", 32, kLabel);
    Label(*Add(*middle, "txtBetter", {0, -134}, {1500, 38}), "", 30, kMark);

    TextButton(*page, "btnPrev", {-420, -450}, {300, 92}, "review.prev");
    TextButton(*page, "btnBack", {0, -450}, {300, 92}, "comm.back");
    TextButton(*page, "btnNext", {420, -450}, {300, 92}, "review.next");
    page->SetActive(false);
    return page;
}
