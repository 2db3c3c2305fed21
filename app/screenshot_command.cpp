// `tandor screenshot`: the game drawn into a PNG without any display. The
// whole application runs on the headless engine with its fixed clock and a
// memory store (the player's own store is never touched); the built-in player
// taps the pages until the named moment, and the window's picture is painted
// by SDL's software renderer.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>

#include "app/auto_player.hpp"
#include "app/board_report.hpp"
#include "app/commands.hpp"
#include "app/game_app.hpp"
#include "pages/bulletin/page_bulletin.hpp"
#include "pages/main/page_main.hpp"
#include "pages/msgbox/msgbox.hpp"
#include "pages/review/page_review.hpp"
#include "platform/context.hpp"
#include "platform/file_output.hpp"
#include "records/round_scores.hpp"
#include "shell/builtin_player.hpp"
#include "shell/config.hpp"
#include "shell/game_data.hpp"
#include "shell/tandor.hpp"

#if defined(TANDOR_HAVE_SDL)
#include <SDL.h>

#include "platform/sdl/backend.hpp"
#include "shell/scoped_game_context.hpp"
#endif

using namespace Bridge::Base;

namespace TandorApp {

namespace {

enum class Moment {
    Start,
    Bid,
    Exchange,
    Play,
    Score,
    Bulletin,
    Statistics,
    Setup,
    Help,
    About,
    Review
};

const std::map<std::string, Moment>& MomentNames() {
    static const std::map<std::string, Moment> names{
        {"start", Moment::Start},       {"bid", Moment::Bid},
        {"exchange", Moment::Exchange}, {"play", Moment::Play},
        {"score", Moment::Score},       {"bulletin", Moment::Bulletin},
        {"setup", Moment::Setup},       {"help", Moment::Help},
        {"about", Moment::About},       {"statistics", Moment::Statistics},
        {"review", Moment::Review}};
    return names;
}

struct ScreenshotOptions {
    std::string out;
    std::string size = "1280x720";
    int level = 0;
    std::optional<int32_t> seed;
    std::string at = "play";
    bool fourColour = false;
    // Round scores stored before the game starts (the statistics chart's); -1: none.
    int rounds = -1;
};

// `count` made-up round scores of the kind a player runs up: wins and
// losses, some large, with a tie now and then.
std::vector<int> SampleRoundScores(int count) {
    std::vector<int> scores;
    for (int i = 0; i < count; ++i) {
        const int swing = static_cast<int>((static_cast<unsigned>(i) * 2654435761u) >> 22) % 1500;
        scores.push_back(i % 9 == 4 ? 0 : (swing - 620) / 10 * 10);
    }
    return scores;
}

// Watches the game for the moment and says when it has come: the picture is
// taken once the moment has held, untouched, for a few frames (so whatever
// was fading in has settled).
class MomentWatch {
  public:
    MomentWatch(Platform::Scene& scene, Moment at, int level)
        : scene_(scene), at_(at), level_(level) {
        if (Platform::Node* n = scene.Find("Canvas/PageMain")) page_ = n->GetBehaviour<PageMain>();
    }

    // True when the moment is showing now.
    bool Showing() const {
        const TandorGame& g = Tandor::GetSelectedSession();
        const auto state = g.GetCurrentState();
        // No message box and no house advert over the page.
        const bool quiet = !MsgBox::IsShow() && !Active("AdLayer/Interstitial");
        switch (at_) {
            case Moment::Start:
                return quiet && Active("PageStart") && LevelChosen();
            case Moment::Setup:
                return quiet && Active("PageSetup");
            case Moment::Help:
                return quiet && Active("PageHelp");
            case Moment::About:
                return quiet && Active("PageAbout");
            case Moment::Review:
                return quiet && Active("PageReview") && ReviewAtTarget();
            case Moment::Bulletin:
                return quiet && Active("PageBulletin") && state == TandorGame::WAIT_START;
            case Moment::Statistics:
                return quiet && Active("PageBulletin") && state == TandorGame::WAIT_START &&
                       StatisticsOpen();
            case Moment::Score:
                return quiet && state == TandorGame::SCORE_DETAIL &&
                       Active("PageMain/BoardScore") && Still();
            case Moment::Bid:
                // The player to call, with at least one call made before (the
                // history then shows too).
                return quiet && state == TandorGame::BID_CARD && Active("PageMain/BidPanel") &&
                       g.GetTurn() == ME && !g.BidHistory.empty() && Still();
            case Moment::Exchange:
            case Moment::Play: {
                const bool exchange = at_ == Moment::Exchange;
                if (!quiet ||
                    state != (exchange ? TandorGame::PLAY_TABLECARD : TandorGame::PLAY_CARD))
                    return false;
                // A few tricks in, with one card led and lying on the table.
                const size_t cards = g.PlayHistory.size();
                const size_t tricks = exchange ? cards / 4 : (cards >= 52 ? (cards - 52) / 2 : 0);
                const bool oneLed = !g.IsTurnFinish() && g.GetTurn() != g.LeadCard &&
                                    (exchange ? cards % 4 == 1 : (cards - 52) % 2 == 1);
                return tricks >= 3 && oneLed && Still();
            }
        }
        return false;
    }

    // The next tap the picture needs that the built-in player does not make
    // (the level on the start page, the way to the setup, help and about
    // pages, an advert's close button); empty for none.
    std::string Detour() const {
        if (MsgBox::IsShow()) return {};
        // The advert after a board closes once its button shows.
        if (Active("AdLayer/Interstitial/body/btnClose"))
            return "AdLayer/Interstitial/body/btnClose";
        switch (at_) {
            case Moment::Start:
                return Active("PageStart") && !LevelChosen() ? LevelPath() : std::string();
            case Moment::Review:
                // The board's first trick with a card marked, reached from
                // the result panel's review button.
                if (Active("PageReview"))
                    return ReviewAtTarget() ? std::string() : "PageReview/btnNext";
                if (Tandor::GetSelectedSession().GetCurrentState() == TandorGame::SCORE_DETAIL &&
                    Active("PageMain/BoardScore/ReviewBtn"))
                    return "PageMain/BoardScore/ReviewBtn";
                return {};
            case Moment::Statistics:
                // Once, on the thumbnail at rest (a tap during the zoom would undo it).
                return Active("PageBulletin") && state() == TandorGame::WAIT_START &&
                               StatisticsScale() == PageBulletin::kThumbScale
                           ? "PageBulletin/HistoryData"
                           : std::string();
            case Moment::Setup:
            case Moment::Help:
            case Moment::About:
                if (Active("PageStart")) return "PageStart/btnSetup";
                if (at_ == Moment::Help && Active("PageSetup")) return "PageSetup/btnHelp";
                if (at_ == Moment::About && Active("PageSetup")) return "PageSetup/btnAbout";
                return {};
            default:
                return {};
        }
    }

    // Whether the built-in player should take part (it plays the boards).
    bool PlaysBoards() const {
        return at_ != Moment::Start && at_ != Moment::Setup && at_ != Moment::Help &&
               at_ != Moment::About;
    }

  private:
    bool ReviewAtTarget() const {
        Platform::Node* n = scene_.Find("Canvas/PageReview");
        const PageReview* r = n != nullptr ? n->GetBehaviour<PageReview>() : nullptr;
        return r != nullptr && r->step() >= r->FirstMarkedStep();
    }
    static TandorGame::PLAY_STATE state() { return Tandor::GetSelectedSession().GetCurrentState(); }
    // The statistics panel is up full size.
    bool StatisticsOpen() const { return StatisticsScale() == 1.f; }
    float StatisticsScale() const {
        Platform::Node* n = scene_.Find("Canvas/PageBulletin/HistoryData");
        return n != nullptr ? n->localScale().x : 0.f;
    }
    std::string LevelPath() const { return "PageStart/Level/lvl" + std::to_string(level_); }
    // The start page shows the level asked for.
    bool LevelChosen() const {
        Platform::Node* n = scene_.Find("Canvas/" + LevelPath());
        auto* t = n != nullptr ? n->Get<Platform::Toggle>() : nullptr;
        return t == nullptr || t->isOn();
    }
    bool Active(const std::string& path) const {
        Platform::Node* n = scene_.Find("Canvas/" + path);
        return n != nullptr && n->activeInHierarchy();
    }
    // No card moving, no step routine of the table under way.
    bool Still() const {
        return page_ != nullptr && !page_->TimerRunning() && !page_->ClearingCards() &&
               !page_->Tip();
    }

    Platform::Scene& scene_;
    Moment at_;
    int level_;
    PageMain* page_ = nullptr;
};

#if defined(TANDOR_HAVE_SDL)

// Frames the moment must hold before the picture is taken.
constexpr int kSettleFrames = 5;
// A moment not reached in this much simulated play is not coming.
constexpr long long kFrameLimit = 2LL * 3600 * GameApp::kFramesPerSecond;

bool TapNode(Platform::Engine& engine, Platform::Scene& scene, const std::string& path) {
    Platform::Node* n = scene.Find("Canvas/" + path);
    if (n == nullptr) return false;
    if (auto* b = n->Get<Platform::Button>(); b != nullptr && b->IsUsable()) {
        engine.Post([b] { b->Click(); });
        return true;
    }
    if (auto* t = n->Get<Platform::Toggle>(); t != nullptr && t->IsUsable()) {
        engine.Post([t] { t->Click(); });
        return true;
    }
    return false;
}

int RunScreenshot(const ScreenshotOptions& so, CommandIO& io, const GlobalOptions& opts) {
    int w = 0, h = 0;
    if (!ParseWindowSize(so.size, w, h)) {
        io.err << "tandor screenshot: --size must be WIDTHxHEIGHT, each 16 to 8192, not \""
               << so.size << "\"\n";
        return 2;
    }
    // Refused before any play: a device, a pipe, a directory or a link is
    // never replaced by a picture.
    if (const std::string why = Platform::OutputPathProblem(so.out); !why.empty()) {
        io.err << "tandor screenshot: --out: " << why
               << "; only a new file or a regular file is written\n";
        return 2;
    }
    const Moment at = MomentNames().at(so.at);

    // No display needed: the picture is drawn by SDL's software renderer
    // into memory, and should anything start SDL's video meanwhile it gets
    // the offscreen driver.
    struct OffscreenVideo {
        OffscreenVideo() { SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen"); }
        ~OffscreenVideo() { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
    } offscreen;

    Shell::ScopedGameContext ctx;
    if (opts.verbose)
        ctx->SetLogSink([&io](std::string_view line) { io.err << line << '\n'; });
    else
        ctx->SetLogSink(nullptr);

    Platform::Sdl::Backend backend;
    backend.InstallServices(ctx.get(), /*sound=*/false);

    if (so.fourColour) Config::SetFourColourDeck(true);
    if (so.rounds >= 0) {
        const std::vector<int> all = SampleRoundScores(so.rounds);
        const size_t first = all.size() > RoundScores::kKept ? all.size() - RoundScores::kKept : 0;
        UTool::GameData::Write(
            RoundScores::Key(so.level),
            RoundScores::Encode({all.begin() + static_cast<long>(first), all.end()}));
    }
    const int32_t playerSeed = PrepareDeals(so.seed);
    BuiltinPlayer player(playerSeed);
    GameApp app(GameSceneOptions{opts.verbose});
    Platform::Engine& engine = app.engine();
    engine.SetScreenSize(w, h);
    AutoTapper tapper(app.scene(), player, so.level);
    MomentWatch watch(app.scene(), at, so.level);

    int held = 0;
    for (long long frame = 0; frame < kFrameLimit; ++frame) {
        if (watch.Showing()) {
            if (++held >= kSettleFrames) {
                if (!backend.RenderToPng(app.scene(), engine.overlay(), so.out, w, h)) {
                    io.err << "tandor screenshot: cannot write " << so.out << "\n";
                    return 1;
                }
                app.NotifyQuit();
                io.out << so.out << ": " << so.at << ", " << w << "x" << h << "\n";
                return 0;
            }
        } else {
            held = 0;
            const std::string detour = watch.Detour();
            if (!detour.empty()) {
                TapNode(engine, app.scene(), detour);
            } else if (watch.PlaysBoards() || MsgBox::IsShow()) {
                if (!tapper.Act(engine, /*stopAtBulletin=*/at == Moment::Bulletin ||
                                            at == Moment::Statistics)) {
                    io.err << "tandor screenshot: " << tapper.error() << "\n";
                    return 1;
                }
            }
        }
        engine.RunFrame();
        if (app.QuitRequested()) break;
    }
    io.err << "tandor screenshot: the game never reached \"" << so.at << "\"\n";
    return 1;
}

#else

int RunScreenshot(const ScreenshotOptions&, CommandIO& io, const GlobalOptions&) {
    io.err << "tandor screenshot: this build has no drawing (SDL2 was not found when it was "
              "built)\n";
    return 1;
}

#endif

}  // namespace

void RegisterScreenshotCommand(CLI::App& app, CommandIO& io, GlobalOptions& opts) {
    auto so = std::make_shared<ScreenshotOptions>();
    auto seed = std::make_shared<int64_t>(0);
    auto* cmd = app.add_subcommand(
        "screenshot",
        "Play to a moment of the game and write a PNG of the window (no display needed; "
        "on a store of its own, so your games are not touched)");
    cmd->add_option("--out", so->out, "The PNG file to write")->required();
    cmd->add_option("--size", so->size, "The window's size in pixels, WIDTHxHEIGHT")
        ->capture_default_str();
    cmd->add_option("--level", so->level, "The opponent's level: 0 beginner, 1 advanced, 2 expert")
        ->check(CLI::Range(0, 2))
        ->capture_default_str();
    auto* seedOpt =
        cmd->add_option("--seed", *seed, "Deal from this manual seed: the same picture every time")
            ->check(CLI::Range(int64_t{0}, int64_t{2147483646}));
    std::vector<std::string> moments;
    for (const auto& [name, m] : MomentNames()) moments.push_back(name);
    cmd->add_option("--at", so->at,
                    "The moment: start, bid, exchange, play, score, bulletin, statistics, setup, "
                    "help, about or review")
        ->check(CLI::IsMember(moments))
        ->capture_default_str();
    cmd->add_flag(
        "--four-colour", so->fourColour,
        "Draw the four-colour deck: spades black, hearts red, diamonds blue, clubs green");
    cmd->add_option("--rounds", so->rounds,
                    "Store this many made-up round scores first, for the statistics chart")
        ->check(CLI::Range(0, 1000));
    cmd->callback([so, seed, seedOpt, &io, &opts] {
        so->seed.reset();
        if (seedOpt->count() > 0) so->seed = static_cast<int32_t>(*seed);
        io.exitCode = RunScreenshot(*so, io, opts);
    });
}

}  // namespace TandorApp
