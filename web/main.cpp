// Tandor in a web page: the game's scene on the browser backend, the store
// in the page's local storage. Also the page's test hook (`tandorTest` in
// the page's runtime): where a node is on the canvas, what the built-in
// player would tap next, and the frame figures. The test taps the canvas
// with real pointer events; the hook only says where.
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/auto_player.hpp"
#include "app/game_app.hpp"
#include "pages/start/page_start.hpp"
#include "platform/context.hpp"
#include "platform/scene.hpp"
#include "platform/web/web_backend.hpp"
#include "shell/builtin_player.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/tandor.hpp"

namespace {

struct WebGame {
    // Installed as the current game and context for the page's whole life.
    Shell::ScopedGameContext context;
    Platform::Web::Backend backend;
    std::unique_ptr<TandorApp::GameApp> game;
    std::unique_ptr<BuiltinPlayer> player;
    std::unique_ptr<TandorApp::AutoTapper> tapper;
    std::string reply;  // the last answer handed to the page
};

// Lives as long as the page: the frame loop calls back after main returns.
WebGame* gGame = nullptr;

const char* Reply(std::string s) {
    gGame->reply = std::move(s);
    return gGame->reply.c_str();
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

}  // namespace

extern "C" {

// The path (below "Canvas") of the control the built-in player would tap
// now, or "" while there is nothing to tap.
EMSCRIPTEN_KEEPALIVE const char* tandor_test_next_tap() {
    if (!gGame) return "";
    auto& scene = gGame->game->scene();
    const int level = PageStart::GetLevelSelect();
    if (!gGame->tapper) {
        gGame->player = std::make_unique<BuiltinPlayer>(2026);
        gGame->tapper = std::make_unique<TandorApp::AutoTapper>(scene, *gGame->player, level);
        gGame->tapper->chooseLevel = false;
    }
    std::string path;
    gGame->tapper->deliver = [&path](Platform::Node& n) { path = n.Path(); };
    if (!gGame->tapper->Act(gGame->game->engine()))
        return Reply("error: " + gGame->tapper->error());
    return Reply(path);
}

// A point of the node where a tap reaches it, in the canvas element's
// device pixels: "x,y", or "" when the node cannot be tapped.
EMSCRIPTEN_KEEPALIVE const char* tandor_test_tap_point(const char* path) {
    if (!gGame || !path) return "";
    const Platform::Node* n = gGame->game->scene().Find(path);
    Platform::Vec2 p;
    if (!n || !gGame->backend.ReachablePoint(*n, p)) return "";
    const Platform::Vec2 at = gGame->backend.ToPage(p);
    return Reply(std::to_string(at.x) + "," + std::to_string(at.y));
}

// The text a node shows: its field's, else its label's.
EMSCRIPTEN_KEEPALIVE const char* tandor_test_text(const char* path) {
    if (!gGame || !path) return "";
    const Platform::Node* n = gGame->game->scene().Find(path);
    if (!n) return "";
    if (auto* f = n->Get<Platform::InputField>()) return Reply(f->text());
    if (auto* t = n->Get<Platform::Text>()) return Reply(t->text());
    return "";
}

// The game as the test reads it, as JSON.
EMSCRIPTEN_KEEPALIVE const char* tandor_test_state() {
    if (!gGame) return "{}";
    auto& scene = gGame->game->scene();
    std::string page;
    for (const char* p :
         {"PageStart", "PageMain", "PageBulletin", "PageSetup", "PageHelp", "PageAbout"})
        if (auto* n = scene.Find(std::string("Canvas/") + p); n && n->activeInHierarchy()) page = p;
    const auto& g = Bridge::Base::Tandor::GetSelectedSession();
    std::string deck;
    for (const auto& c : g.CardDeck) deck += std::to_string(c.IDint()) + " ";
    const auto& f = gGame->backend.figures();
    return Reply(
        "{\"page\":" + Quoted(page) + ",\"state\":" + Quoted(g.Name(g.GetCurrentState())) +
        ",\"boards\":" + std::to_string(g.ResultHistory.size()) +
        ",\"cards\":" + std::to_string(g.PlayHistory.size()) + ",\"deck\":" + Quoted(deck) +
        ",\"frames\":" + std::to_string(f.frames) + ",\"painted\":" + std::to_string(f.painted) +
        ",\"paintMsTotal\":" + std::to_string(f.totalMs) +
        ",\"paintMsMax\":" + std::to_string(f.maxMs) + ",\"warmed\":" + std::to_string(f.warmed) +
        ",\"warmMs\":" + std::to_string(f.warmMs) +
        ",\"warmMsMax\":" + std::to_string(f.warmMaxMs) + "}");
}

EMSCRIPTEN_KEEPALIVE void tandor_test_reset_figures() {
    if (gGame) gGame->backend.figures() = {};
}
}

int main() {
    gGame = new WebGame;
    gGame->backend.InstallServices(gGame->context.get());
    gGame->game = std::make_unique<TandorApp::GameApp>(TandorApp::GameSceneOptions{}, false);
    gGame->backend.Run(gGame->game->engine());
    return 0;
}
