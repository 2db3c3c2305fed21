#pragma once
// The review page: a finished board gone over step by step (the deal, each
// call, each exchange trick, each trick of the play), with the double-dummy
// judgement of the play: what the declarer could make from the first lead,
// what was made, and a mark on each card that gave tricks away.
#include <memory>
#include <string>

#include "core/board_replay.hpp"
#include "core/dd_solver.hpp"
#include "pages/card_text.hpp"
#include "platform/scene.hpp"
#include "records/board_archive.hpp"

class PageReview : public Platform::Behaviour {
  public:
    void Awake() override;
    void Update(float dt) override;
    void PageActive();

    // Shows `board`, leaving page `from` ("PageMain" or "PageBulletin"),
    // which the back button and Escape return to. False (logged) when the
    // board does not replay or there is no review page.
    static bool Open(const std::string& from, const BoardArchive::Board& board);
    bool Load(const BoardArchive::Board& board);

    void Step(int delta);
    void GoTo(int step);
    void OnBack();

    int step() const { return step_; }
    int stepCount() const;
    // The first step of the play and the first trick with a card marked (or
    // the middle of the play when no card gave a trick away).
    int FirstPlayStep() const { return 1 + static_cast<int>(replay_.bids.size()) + 13; }
    int FirstMarkedStep() const;
    const Bridge::Base::DdJudgement& judgement() const { return judge_; }

  private:
    void Show();
    // The cards the player of play step `k` could have played for the
    // most tricks ("♥3, ♥4").
    std::string BetterCards(size_t k);
    void ShowHands(const Bridge::Base::CardList& me, const Bridge::Base::CardList& oppo);
    void ShowCard(const std::string& path, const Bridge::Base::Card& c);
    void SetText(const std::string& path, const std::string& text);
    void SetActive(const std::string& path, bool on);

    BoardArchive::Board board_;
    Bridge::Base::BoardReplay replay_;
    Bridge::Base::DdJudgement judge_;
    // Small: one board's positions are all it ever holds. Made when a board
    // is first reviewed, so a player who never opens the review never
    // holds its table.
    std::unique_ptr<Bridge::Base::DdSolver> solver_;
    Bridge::Base::DdSolver& Solver();
    std::string from_ = "PageMain";
    int step_ = 0;
    bool backPending_ = false;
};

// The board of the current level's session just scored, opened from `from`.
bool ReviewLastBoard(const std::string& from);
// Board `index` (0-based) of the round the bulletin shows, from the boards
// the level keeps; false (logged) when it is not kept.
bool ReviewRoundBoard(const std::string& from, int index);
