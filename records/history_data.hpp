#pragma once
// The player's statistics, one record per level, kept for the life of the
// installation and stored under "GameRecord." + level tag. Whoever reads
// or changes a record hands it the store it lives in.
#include <cstdint>
#include <string>

namespace Platform {
class Prefs;
}

class HistoryData {
  public:
    class SumData {
      public:
        bool init = false;
        std::string tag;
        int32_t Ver = 0;
        int32_t nMasterPoint = 0;
        int32_t nTotalRounds = 0;
        int32_t nTotalWin = 0;
        int32_t nTotalTie = 0;
        int32_t nTotalLose = 0;
        int32_t nStreakStatus = 0;
        int32_t nStreakWin = 0;
        int32_t nStreakLose = 0;
        int32_t nRoundScore = 0;
        int32_t nTotalBoards = 0;
        int32_t nTotalWinScore = 0;
        int32_t nTotalLoseScore = 0;
        int32_t nTotalDeclarer = 0;
        int32_t nTotalMake = 0;
        int32_t nTotalDefend = 0;
        int32_t nTotalDown = 0;
        int32_t nTotalGameBid = 0;
        int32_t nTotalGameMake = 0;
        int32_t nTotalSlamBid = 0;
        int32_t nTotalSlamMake = 0;

        // The level's record as `store` holds it.
        SumData(std::string leveltag, Platform::Prefs& store);

        std::string Key() const { return "GameRecord." + tag; }
        // A stored text that cannot be read is kept under BackupKey (the
        // first free of .unreadable, .unreadable.2, ...) and the record
        // starts from zero.
        void Init(Platform::Prefs& store);
        std::string BackupKey(int n) const;
        // A string that is not 21 decimal integers is logged and changes nothing.
        bool fromString(const std::string& str);
        std::string toString() const;
        // The same into `out`, reusing its storage.
        void WriteString(std::string& out) const;
        void Save(Platform::Prefs& store) const;
        // The text last saved, its storage reused from board to board.
        mutable std::string savedText;
        void Clear(Platform::Prefs& store);
        // A decimal integer; 0 for anything else.
        static int I(const std::string& s);
        void CalcMasterPoint() { nMasterPoint = 0; }

        // Each report is saved to `store` at once.
        void ReportRound(int score, Platform::Prefs& store);
        void ReportBoard(int score, bool meisdeclarer, bool bgame, bool bslam,
                         Platform::Prefs& store);
        void ReportAbort(bool isdeclarer, bool bidgame, bool bidslam, Platform::Prefs& store);

        int TotalRound() const { return nTotalRounds; }
        int TotalWin() const { return nTotalWin; }
        int TotalTie() const { return nTotalTie; }
        int TotalLose() const { return nTotalLose; }
        int StreakStatus() const { return nStreakStatus; }
        int StreakWin() const { return nStreakWin; }
        int StreakLose() const { return nStreakLose; }
        int RoundScore() const { return nRoundScore; }
        int MasterPoint() const { return nMasterPoint; }
        int TotalBoards() const { return nTotalBoards; }
        int TotalWinScore() const { return nTotalWinScore; }
        int TotalLoseScore() const { return nTotalLoseScore; }
        int TotalDeclarer() const { return nTotalDeclarer; }
        int TotalMake() const { return nTotalMake; }
        int TotalDefend() const { return nTotalDefend; }
        int TotalDown() const { return nTotalDown; }
        int TotalGameBid() const { return nTotalGameBid; }
        int TotalGameMake() const { return nTotalGameMake; }
        int TotalSlamBid() const { return nTotalSlamBid; }
        int TotalSlamMake() const { return nTotalSlamMake; }

      private:
        void KeepUnreadable(const std::string& text, Platform::Prefs& store) const;
    };

    // The record of a level: 0, 1, and any other number the third. The
    // three are read from `store` together the first time one is asked for
    // in this context, and kept for the context's life.
    static SumData& Record(int level, Platform::Prefs& store);
    static void ResetAllRecord(Platform::Prefs& store);
};
