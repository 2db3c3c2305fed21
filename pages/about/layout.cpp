/*
 * Builds the node tree of the about page under the canvas and returns its root, still inactive.
 * The nodes' names are the contract with PageAbout::Awake, which finds the buttons and the version
 * text by them.
 */
#include "pages/about/layout.hpp"

#include <string>

#include "pages/layout_kit.hpp"
#include "shell/loc_txt.hpp"

using LayoutKit::Add;
using LayoutKit::kButtonText;
using LayoutKit::Label;
using LayoutKit::TextButton;
using Platform::Color;
using Platform::Node;
using Platform::Vec2;

namespace {

using LayoutKit::Palette::kLabel;
using LayoutKit::Palette::kTitle;

}  // namespace

Node* BuildPageAboutLayout(Node& canvas) {
    Node* page = Add(canvas, "PageAbout", {0, 0}, Platform::kReferenceCanvas);
    Add(*page, "Background", {0, 0}, Platform::kReferenceCanvas)
        ->Add<Platform::Image>()
        .SetSprite("Pics/table");
    Add(*page, "Panel", {0, 40}, {1100, 800})->Add<Platform::Image>().SetSprite("UI/panel");
    Label(*Add(*page, "txtTitle", {0, 380}, {800, 70}), "about.title", 52, kTitle).SetBold(true);

    Node* logo = Add(*page, "Logo", {0, 190}, {760, 260});
    logo->Add<Platform::Image>().SetSprite("Pics/logo");
    logo->Get<Platform::Image>()->SetPreserveAspect(true);
    logo->Get<Platform::Image>()->raycastTarget = false;

    Label(*Add(*page, "txtTagline", {0, 0}, {1000, 70}), "about.tagline", 38, kLabel);
    // Starts without a text key; PageAbout::Awake writes the version here.
    Label(*Add(*page, "txtVersion", {0, -80}, {600, 60}), "", 34, kTitle);
    // If this name or btnBack changes without Awake, the lookup there finds nothing and the button
    // stays without a handler, with no error.
    TextButton(*page, "linkReport", {0, -220}, {520, 100}, "about.report");
    TextButton(*page, "btnBack", {0, -460}, {340, 96}, "comm.back");
    // PageAbout::PageActive turns the page on.
    page->SetActive(false);
    return page;
}
