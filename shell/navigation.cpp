/*
 * Moves the game between pages by looking up a page and a cause in a fixed table, and draws
 * diagnostic labels. Go finds the transition, resolves the page names to nodes and hands them to
 * ShowPage, which switches the nodes and sends the listed calls. A failed lookup is logged and
 * returned as false before any page is switched.
 */
#include "shell/navigation.hpp"

#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "shell/config.hpp"
#include "shell/tandor.hpp"
#include "shell/utool.hpp"

namespace Navigation {

bool ShowPage(Platform::Node* leaving, Platform::Node* target, const std::vector<PageCall>& calls) {
    if (!target) {
        Platform::Log("ShowPage: target page not found");
        return false;
    }
    // The target was checked first, so a missing page leaves the current one showing. A page that
    // leads to itself is not switched off.
    if (leaving && leaving != target) leaving->SetActive(false);
    target->SetActive(true);
    // The calls go out after the target is active and in list order, so a later call can build on
    // what an earlier one set up.
    for (const PageCall& c : calls) target->SendMessage(c.name, c.arg);
    return true;
}

bool ShowPage(Platform::Node* leaving, const std::string& targetPath,
              const std::vector<PageCall>& calls) {
    Platform::Node* target = UTool::Find(targetPath);
    if (!target) {
        Platform::Log("ShowPage: no page \"" + targetPath + "\"");
        return false;
    }
    return ShowPage(leaving, target, calls);
}

// Causes: "setup", "start" (button or Return), "score", "scorepanel" (the
// board's score panel closed), "back" (button, Escape or the back key),
// "next" (button or Return), "help", "about", "home",
// "review" (a board's review), "main" and "bulletin" (back from the review).
const std::vector<Transition>& Transitions() {
    // Built once and never changed, so the pointers FindTransition returns stay valid. The names
    // are views of string literals and need no owner. Both ways out of PageReview have no calls:
    // the page behind it is just made active again, without a new PageActive.
    static const std::vector<Transition> table = {
        {"PageStart", "setup", "PageSetup", {{"PageActive", {}}}},
        {"PageStart", "start", "PageMain", {{"PageActive", {}}}},
        {"PageStart",
         "score",
         "PageBulletin",
         {{"PageActive", {}}, {"InitData", {}}, {"ShowFinalData", true}}},
        {"PageMain", "scorepanel", "PageBulletin", {{"PageActive", {}}, {"ShowFinalData", false}}},
        {"PageMain", "back", "PageStart", {{"PageActive", {}}}},
        {"PageBulletin", "next", "PageMain", {{"PlayNextBoard", {}}}},
        {"PageBulletin", "back", "PageStart", {{"PageActive", {}}}},
        {"PageSetup", "help", "PageHelp", {{"PageActive", {}}}},
        {"PageSetup", "about", "PageAbout", {{"PageActive", {}}}},
        {"PageSetup", "home", "PageStart", {{"PageActive", {}}}},
        {"PageHelp", "back", "PageSetup", {{"PageActive", {}}}},
        {"PageAbout", "back", "PageSetup", {{"PageActive", {}}}},
        {"PageMain", "review", "PageReview", {{"PageActive", {}}}},
        {"PageBulletin", "review", "PageReview", {{"PageActive", {}}}},
        {"PageReview", "main", "PageMain", {}},
        {"PageReview", "bulletin", "PageBulletin", {}},
    };
    return table;
}

// The first match wins, so a second row with the same page and cause would never be reached.
const Transition* FindTransition(std::string_view from, std::string_view cause) {
    for (const Transition& t : Transitions())
        if (t.from == from && t.cause == cause) return &t;
    return nullptr;
}

bool Go(std::string_view from, std::string_view cause) {
    const Transition* t = FindTransition(from, cause);
    if (!t) {
        Platform::Log("Go: no transition from " + std::string(from) + " on " + std::string(cause));
        return false;
    }
    // For example, "PageMain" with "scorepanel" hides PageMain, shows PageBulletin, then sends
    // PageActive and ShowFinalData with false. The leaving node is passed on unchecked because
    // ShowPage accepts null there.
    return ShowPage(UTool::Find(std::string(from)), std::string(t->to), t->calls);
}

}  // namespace Navigation

void DbgLinesOverlay::OnGUI() {
    if (!Config::IsDevelopmentBuild()) return;
    Platform::Engine& engine = Platform::CurrentEngine();
    // The labels are laid out afresh for the present screen width on each pass, so a resize needs
    // no extra handling.
    auto overlay = Bridge::Base::Tandor::ShowDbgStr(engine.screenWidth());
    // Black at 0.7 opacity on a transparent ground.
    const Platform::Color ink{0, 0, 0, 0.7f};
    for (const auto& l : overlay.labels)
        engine.overlay().Label(static_cast<float>(l.x), static_cast<float>(l.y),
                               static_cast<float>(l.width), static_cast<float>(l.height), l.text,
                               overlay.labelFontSize, ink);
}
