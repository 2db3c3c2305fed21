#pragma once
// The opponent's memory of the board: cards out of play, cards the human is
// known to hold, the human's voids and how old they are, and suit preferences.
#include <array>
#include <string>

#include "ai/suit_mask.hpp"
#include "core/card.hpp"
#include "core/deal_random.hpp"

class GameDataRec {
  public:
    std::array<int, 4> voidAge{};
    std::array<int, 4> playercardstat{};
    std::array<int, 4> playedcard{};
    std::array<int, 4> suitpref{};

    void clear();
    void RecVoid(Bridge::Base::SUIT suit, int set);
    // Each void shown ages by one trick; the ages go to `debugLog`.
    void AgeVoids(const Bridge::Base::LogSink& debugLog = {});
    void RecCard(const Bridge::Base::Card& card, int isplayerget);
    int PlayerVoidIndex(Bridge::Base::SUIT suit) const {
        return IsRealSuit(suit) ? voidAge[Idx(suit)] : 0;
    }
    bool PlayerVoidIndexIn(Bridge::Base::SUIT suit, int max) const;
    bool IsPlayerHasCard(const Bridge::Base::Card& card) const;
    bool IsPlayedCard(const Bridge::Base::Card& card) const;
    int GetSuitPref(Bridge::Base::SUIT suit) const {
        return IsRealSuit(suit) ? suitpref[Idx(suit)] : 0;
    }
    int AddSuitPref(Bridge::Base::SUIT suit, int val);
    // Live cards of the suit: those not out of play, whoever holds them.
    AIMask::Mask LiveMask(Bridge::Base::SUIT suit) const {
        return IsRealSuit(suit)
                   ? static_cast<AIMask::Mask>(~(playedcard[Idx(suit)] >> 1)) & AIMask::kSuit
                   : 0;
    }
    // The cards the human is known to hold in the suit.
    AIMask::Mask PlayerKnownMask(Bridge::Base::SUIT suit) const {
        return IsRealSuit(suit)
                   ? static_cast<AIMask::Mask>(playercardstat[Idx(suit)] >> 1) & AIMask::kSuit
                   : 0;
    }
    // Live cards of the suit, ace down to two.
    AIMask::SuitCards GetExistCardList(Bridge::Base::SUIT suit) const;
    int GetSuitExistCount(Bridge::Base::SUIT suit) const { return AIMask::Count(LiveMask(suit)); }
    // The card's rank among the live cards of its suit, the cards of
    // `ownHand` (the record keeper's) and runs counting as one; a card not
    // live is reported to `debugLog`.
    int GetSuitCardRank(const Bridge::Base::Card& card, bool checklose, bool reverse,
                        const Bridge::Base::CardList& ownHand,
                        const Bridge::Base::LogSink& debugLog = {}) const;
    float GetSuitCardRankPercent(const Bridge::Base::Card& card, bool zerobased, bool checklose,
                                 const Bridge::Base::CardList& ownHand,
                                 const Bridge::Base::LogSink& debugLog = {}) const;
    // The same, given the record keeper's cards of the card's suit as a
    // mask; `debugLog` may be null.
    int SuitCardRank(const Bridge::Base::Card& card, bool checklose, bool reverse, AIMask::Mask own,
                     const Bridge::Base::LogSink* debugLog) const;
    float SuitCardRankPercent(const Bridge::Base::Card& card, bool zerobased, bool checklose,
                              AIMask::Mask own, const Bridge::Base::LogSink* debugLog) const;
    Bridge::Base::Card GetPlayerKnownSuitMax(Bridge::Base::SUIT suit) const;
    Bridge::Base::Card GetPlayerKnownSuitMin(Bridge::Base::SUIT suit) const;

    std::string GetString() const;
    // The same into `out`, reusing its storage.
    void WriteString(std::string& out) const;
    // A malformed string (fewer than 13 fields, a field that is not a decimal
    // integer, a first field that is not four digits) is logged to `log` and
    // leaves the record untouched; answers whether it was read.
    bool FromString(const std::string& str, const Bridge::Base::LogSink& log = {});

  private:
    // S_NT (the suit of an I_NONE card) has no entry; the suit operations
    // answer "nothing known" for it rather than touch the clubs entry.
    static bool IsRealSuit(Bridge::Base::SUIT s) {
        return s >= Bridge::Base::S_CLUB && s <= Bridge::Base::S_SPADE;
    }
    static size_t Idx(Bridge::Base::SUIT s) { return static_cast<size_t>(s) & 3u; }
};
