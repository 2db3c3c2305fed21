#pragma once
// The player's statistics, one record per level, kept for the life of the
// installation and stored under "GameRecord." + level tag.
#include <cstdint>
#include <string>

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

        explicit SumData(std::string leveltag);

        std::string Key() const { return "GameRecord." + tag; }
        // A stored text that cannot be read is kept under BackupKey (the
        // first free of .unreadable, .unreadable.2, ...) and the record
        // starts from zero.
        void Init();
        std::string BackupKey(int n) const;
        // A string that is not 21 decimal integers is logged and changes nothing.
        bool fromString(const std::string& str);
        std::string toString() const;
        void Save();
        void Clear();
        // A decimal integer; 0 for anything else.
        static int I(const std::string& s);
        void CalcMasterPoint() { nMasterPoint = 0; }

        void ReportRound(int score);
        void ReportBoard(int score, bool meisdeclarer, bool bgame, bool bslam);
        void ReportAbort(bool isdeclarer, bool bidgame, bool bidslam);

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
        void KeepUnreadable(const std::string& text) const;
    };

    static SumData& gameRecord0();
    static SumData& gameRecord1();
    static SumData& gameRecord2();

    // The record of the level selected on the start page.
    static SumData& GetRecord();
    static void ReportRound(int score) { GetRecord().ReportRound(score); }
    static void ReportBoard(int score, bool declarer, bool bgame, bool bslam) {
        GetRecord().ReportBoard(score, declarer, bgame, bslam);
    }
    static void ReportAbort(bool isdeclarer, bool bidgame, bool bidslam) {
        GetRecord().ReportAbort(isdeclarer, bidgame, bidslam);
    }
    static void ResetAllRecord();
};
