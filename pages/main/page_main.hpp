#pragma once
// The table page: deals, bids, exchanges, plays and scores a board of the
// current session. The page holds no rules; it reads the session, shows what
// is due with its own timers, and advances the phase itself.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/card.hpp"
#include "core/tandor_game.hpp"
#include "platform/scene.hpp"
#include "platform/scheduler.hpp"

namespace Platform {
class BannerAd;
class InterstitialAd;
}  // namespace Platform

class PageMain : public Platform::Behaviour {
  public:
    enum MyTimer : int32_t {
        T_SHOWBOARD = 0,
        T_SHUFFLECARD = 1,
        T_ASSIGNCARD = 2,
        T_MOVECOVERCARDLEFT = 3,
        T_MOVECOVERCARDCENTER = 4,
        T_NOTE_CHANGECARD = 5,
        T_NOTE_PLAYCARD = 6,
        T_PLAYCARD_1 = 7,
        T_PLAYCARD_2 = 8,
        T_PLAYCARD_2_X = 9,
        T_GETCARD_1 = 10,
        T_GETCARD_2 = 11,
        T_GETCARD_3 = 12,
        T_PLAYEND_WAIT = 13,
        T_TRASHCARD_HIDEOPEN = 14,
        T_CHECKINTERSTITIAL = 15,
        T_END = 16,
    };

    // The page's effects, by index into effSounds. ASSIGN_CARD is the only
    // looping one (shuffling and dealing).
    enum class SOUND_TYPE : int32_t {
        ASSIGN_CARD = 0,
        NEXT = 1,
        PLAY = 2,
        MOVE = 3,
        NOTE = 4,
        SOUND_END = 5
    };

    using PLAY_STATE = Bridge::Base::TandorGame::PLAY_STATE;
    using Node = Platform::Node;
    using Sprite = Platform::Sprite;

    // ---- layout references (set by the layout before Awake) ----
    Sprite CARDBACK;
    Sprite PL_ICON;
    std::array<Sprite, 3> AI_ICON{};
    std::string backMusic;
    std::array<std::string, 5> effSounds{};
    Platform::AudioSource* audioSound = nullptr;
    Platform::AudioSource* audioMusic = nullptr;
    Platform::AudioSource* audioScore = nullptr;
    Node* Page_Main = nullptr;
    Node* MyHand = nullptr;
    Node* myCard0 = nullptr;
    Node* OppoHand = nullptr;
    Node* BidHistory = nullptr;
    std::array<Platform::Toggle*, 7> bidPanel_Line{};
    Node* TableCards = nullptr;
    Node* openCard = nullptr;
    Node* dropCard_My = nullptr;
    Node* dropCard_My0 = nullptr;
    Node* dropCard_Oppo = nullptr;
    Node* dropCard_Oppo0 = nullptr;
    Node* CoverCards = nullptr;
    Platform::Text* cardLeftCount = nullptr;
    Node* ContractInfo = nullptr;
    Platform::Image* contractLine = nullptr;
    Platform::Image* contractSuit = nullptr;
    Platform::Image* contractDeclarer = nullptr;
    std::array<Platform::Text*, 2> contractRole{};
    std::array<Platform::Text*, 2> contractTrick{};
    Node* declarerVul = nullptr;
    Node* BoardInfo = nullptr;
    Platform::Text* BoardNo = nullptr;
    Platform::Text* RoundNo = nullptr;
    Node* BoardScore = nullptr;
    Platform::Text* BoardGameSlamNote = nullptr;
    Node* NoticeInfo = nullptr;
    Platform::Text* noticeInfoText = nullptr;
    Node* lightMyTurn = nullptr;
    Node* lightOppo = nullptr;
    Platform::Button* btnBack = nullptr;
    Platform::Button* btnInspect = nullptr;

    // ---- advertising ----
    static int32_t& useBanner();
    static int32_t& nInterstitial();
    static bool& isAdPlayed();
    static bool& isAdShowing();

    // ---- page state ----
    static constexpr float PLAYCARD_ZOOM = 0.2f;
    // Where the exchange notice and tip are centred: below the finished auction.
    static constexpr float kNoticeBelowAuctionY = -215.f;
    // The player's hand's row, and how far a card that may be played rises
    // under the pointer or the arrow keys' highlight.
    static constexpr float kHandY = -430.f;
    static constexpr float kCardLift = 30.f;
    static constexpr std::array<float, T_END> cTimerRange{1.5f, 0.52f, 1.04f, 0.5f, 0.5f, 1.5f,
                                                          1.5f, 0.15f, 0.15f, 0.4f, 0.3f, 0.6f,
                                                          0.4f, 1.5f,  1.5f,  1.0f};

    // ---- what the page is doing, for those who drive it (read only) ----
    // A timer runs, and which one was started last.
    bool TimerRunning() const { return bTimerWorking; }
    MyTimer RunningTimer() const { return TimerWorking; }
    // A second tap while a timer runs hurries the timers along.
    bool FastTimers() const { return fasttimer; }
    // The played cards of a finished trick are being cleared away.
    bool ClearingCards() const { return bWaitClearCard; }
    // The opponent's step routine runs.
    bool OpponentThinking() const { return isAIWorking; }
    // The tip on show, if any.
    const std::optional<std::string>& Tip() const { return curtip; }
    // The hand position tapped once and waiting for its second tap; -1 none.
    int PickedCard() const { return prevClickCard; }
    // The card the keys (or a hint) have lifted, -1 when none.
    int KeyCard() const { return keyCard; }
    // Whether the hand's card at position i may be played now.
    bool CardPlayable(size_t i) const { return i < card_playable.size() && card_playable[i]; }
    // The strains the bidding panel offers at the selected level.
    int SuitsOpen() const { return suitok; }
    // Where the opponent's next taken card goes in its hand.
    float OppoTakenCardX() const { return OppoGetCardPosX; }
    // The seat whose card was played last.
    Bridge::Base::SEAT LastPlayed() const { return lastplay; }
    const std::array<float, T_END>& Timers() const { return fTimers; }
    // No timer, no clearing, no opponent's turn and no tip: the page waits
    // for the player.
    bool Settled() const { return !bTimerWorking && !bWaitClearCard && !isAIWorking && !curtip; }

    PageMain();
    ~PageMain() override;

    // ---- engine entry points ----
    void Awake() override;
    void OnGUI() override;
    double NextWake() const override;
    void PageActive();
    void PlayNextBoard();

    // ---- timers ----
    void InitTimers();
    void StartTimer(MyTimer t);
    void ResetTimer(MyTimer t);
    bool IsTimerWorking(MyTimer t) const;
    float fTimer(MyTimer t) const;
    static float speedratio();
    static float TimerRange(MyTimer t);
    bool PassedTimer(MyTimer t, bool bReset);

    // ---- turn driver ----
    static Bridge::Base::TandorGame& Session();
    PLAY_STATE GetCurState() const;
    void CheckTimerOnGUI();
    void CheckShowByState();
    bool CheckNextState();
    void DoPassCards();
    bool IsShowNoviceTip(const std::string& Msg) const;
    bool SetTipMsg(const std::optional<std::string>& Msg);
    void CheckTipMsgOK();
    void ShowNoticeInfo(const std::string& infostr);
    void HideNoticeInfo();
    void PlaySound(SOUND_TYPE type, bool bPlay);
    void PlayMusic(bool bPlay);
    void StartPlay();
    void InitLang();
    void InitIcons();
    Platform::Routine TandorAITurn();
    Platform::Routine WaitClearCards();
    void DebugLog(const std::string& str) const;
    // A ticked hide-next-time box retires its tip at the player's next action
    // in its phase.
    static void RetireTip(const std::string& letter);

    // ---- card table display ----
    void SetDisplay();
    void DisplayPanels();
    void ShowHandCard(int nShowCard);
    void ShowOppoCard(int cardcnt);
    void ShowHideTableCard(int cardcnt);
    void ShowDropCards();
    void ClearDropCards();
    void PlayCardPlay(Bridge::Base::SEAT fromseat, const Bridge::Base::Card& playcard);
    void GetCardPlay(const Bridge::Base::Card& mycard, const Bridge::Base::Card& oppocard,
                     bool mewinshowcard);
    void SetSideCards();
    void SetTurnLight(bool hideall);
    // The dealer's badge and the vulnerability plates by each side's picture.
    void SetSeatMarks();
    void SetInspectIcon();
    void ShowHideInspect();
    void OnBtnInspect();
    Sprite CardImg(Bridge::Base::CARDID id);
    Sprite CardImg(const Bridge::Base::Card& card) { return CardImg(card.ID()); }
    // Node "card" + i of a hand, cloned from the hand's first card on first need.
    Node* HandCardNode(Node* hand, Node* tmpl, int i, float dx);
    Node* DeckNode(int i);

    // ---- bidding panel and auction history ----
    void InitButtons();
    void ShowHideBidPanel(bool show);
    void ShowHideBiddingHistory(bool show);
    void SetBidPanel();
    void OnBidLineChanged();
    int GetBidLine() const;
    Bridge::Base::BID_NO GetLastBid() const;
    void OnCall(const std::string& name);
    void SetBiddingHistory();
    void ToggleAuction();
    void ShowHideAuction();

    // ---- player input ----
    void onClickCard(int idx);
    void CheckSetCardSelectable();
    void DisableCardSelectable();
    void CheckKeyPress();
    void OnKeyCall(int code);
    void OnBackKey();
    void OnRecall();
    // The arrow keys' highlight over the playable cards.
    void MoveKeyCard(int step);
    // Lifts the highlighted or pointed-at card while the player may play it.
    void LiftCards();

    // ---- board result panel ----
    void ShowHideContractInfo();
    void SetContractTrick();
    // The exchange trick's number and the face-up stock cards each side took.
    void SetExchangeInfo();
    void ShowHideBoardScore();
    void BoardScoreNext();
    void ShowSummary();

    // ---- the player's helpers: hint, take back, claim (page_main_help.cpp) ----
    void InitHelpButtons();
    // Shows the helpers of the phase, usable while the player is to act.
    void ShowHelpButtons();
    // The helpers' keys; true when one was taken.
    bool CheckHelpKeys();
    // The table is settled and waits for the player's call or card.
    bool HelpReady() const;
    void OnHint();
    void OnTakeBack();
    void OnClaim();
    // Notes the board before the player's call or card; AfterMyAction
    // forgets the note when the session refused it.
    void NoteMyAction();
    void AfterMyAction(bool accepted);
    // The help taken on the board, on its result panel.
    void ShowBoardAids();
    void ShowHelpNote(const std::string& text);
    void HideHelpMarks();
    Platform::Routine HideHelpNoteLater();

    // ---- advertising hooks ----
    void InitADBanner();
    bool DisplayInterstitialOrBanner(const std::string& bannername);
    bool NotifyShowBanner();
    void NotifyHideBanner();
    void LoadInterstitialAD(bool force);
    void ShowInterstitialAD();
    void CheckShowInterstitialHide();
    // The advertising layer's report of the interstitial's state (0 fail,
    // 1 showing, 2 cancel, 3 complete).
    static void SetInterstitialState(int32_t code);
    void onBannerLoaded();
    void onBannerLoadFail(const std::string& message);
    void onBannerOpening();
    void onBannerClosed();
    // True while a watched rewarded video pauses the adverts: during the
    // rewarding period, and for the rest of any board the period reached.
    bool AdsPausedByReward();

  private:
    // The page's test driver stages positions mid-step through these.
    friend struct PageMainStage;
    bool skipAdBannerOnce = false;
    std::array<float, T_END> fTimers{};
    bool bWaitClearCard = false;
    bool isAIWorking = false;
    Bridge::Base::SEAT lastplay = Bridge::Base::ME;
    int prevClickCard = -1;
    bool bLateNotifyBanner = false;
    std::string adAppId;
    std::string adPageId;
    std::string adBannerId;
    std::shared_ptr<Platform::InterstitialAd> interstitial;
    std::shared_ptr<Platform::BannerAd> bannerView;
    std::string str_defender = "Defender";
    std::string str_declarer = "Declarer";
    bool bTimerWorking = false;
    MyTimer TimerWorking = T_SHOWBOARD;
    bool fasttimer = false;
    std::optional<std::string> curtip;
    float OppoGetCardPosX = 0;
    Node* objTempPlay = nullptr;
    Node* objTempPlayTarget = nullptr;
    float tempPlayx = 0, tempPlayy = 0;
    Node* objGet1 = nullptr;
    Node* objGet2 = nullptr;
    Node* objGetMe = nullptr;
    Node* objGetOppo = nullptr;
    std::array<float, 3> posGet1To{};
    std::array<float, 3> posGet2To{};
    Bridge::Base::Card myGetCard;
    int suitok = 0;
    std::array<bool, 7> lineok{};
    std::array<bool, 13> card_playable{};
    std::array<Sprite, 52> cardimgs{};
    bool inspect = false;
    // The finished auction shown again over the tricks (a tap on the
    // contract panel or the A key), until the next card is played.
    bool showAuction = false;
    // The hand position the arrow keys have highlighted; -1 none.
    int keyCard = -1;
    // The hand position under the pointer; -1 none.
    int hoverCard = -1;
    // The board the rewarding period last reached: its session and deal.
    const Bridge::Base::TandorGame* adPauseSession_ = nullptr;
    Bridge::Base::CardList adPauseDeck_;
    void TimerStep(MyTimer t, float elapsed);
    // Returns true when the pass must end at once (the landing rule).
    bool TimerEnd(MyTimer t);
    void LandPlayedCard();
    void DestroyTakenCards();
    Node* PageNode(const std::string& path) const;
    void SetActive(Node* n, bool on) const;
    void SetText(const std::string& path, const std::string& text) const;
    void SetSprite(const std::string& path, const Sprite& sprite) const;
};
