/*
 * Keeps what the opponent remembers about the deal, as four arrays indexed by suit: the age of a
 * noted void, the cards the human is known to hold, the cards already played, and the lead
 * preference. The recording methods update these arrays as cards move, and the ranking methods
 * read them through suit masks to place a card among the live ones. The keeper's own cards are not
 * stored, so the rank queries take them as an argument. WriteString and FromString must agree on
 * the order of the fields, since one reads what the other saves.
 */
#include "ai/game_data_rec.hpp"

#include <fmt/format.h>

#include <charconv>

#include "core/text_fields.hpp"

using namespace Bridge::Base;

namespace {
// One bit per rank, the card number being the bit position: an ace, number 12, is 4096.
int StoredBit(const Card& c) {
    return 1 << c.No();
}
}  // namespace

void GameDataRec::clear() {
    voidAge.fill(0);
    playercardstat.fill(0);
    playedcard.fill(0);
    suitpref.fill(0);
}

void GameDataRec::RecVoid(SUIT suit, int set) {
    if (IsRealSuit(suit)) voidAge[Idx(suit)] = set;
}

// An age of 0 means no void is noted and stays 0. A noted void grows by one per call and stops at
// 9, which keeps it the single digit that the saved string needs.
void GameDataRec::AgeVoids(const LogSink& debugLog) {
    for (int& v : voidAge) {
        if (v != 0 && v != 9) ++v;
    }
    if (debugLog)
        debugLog(
            fmt::format("RecVoidNext: {}{}{}{}", voidAge[0], voidAge[1], voidAge[2], voidAge[3]));
}

// A non-zero isplayerget marks the card as held by the human. Zero means it was played: it leaves
// the known cards, which does no harm if it was not among them, and joins the played ones for good
// until clear().
void GameDataRec::RecCard(const Card& card, int isplayerget) {
    SUIT s = card.Suit();
    if (!IsRealSuit(s)) return;
    size_t i = Idx(s);
    if (isplayerget != 0) {
        playercardstat[i] |= StoredBit(card);
    } else {
        playercardstat[i] &= ~StoredBit(card);
        playedcard[i] |= StoredBit(card);
    }
}

bool GameDataRec::PlayerVoidIndexIn(SUIT suit, int max) const {
    int v = PlayerVoidIndex(suit);
    // Index 0 stands for no noted void, so it must not pass as the most recent one.
    return v >= 1 && v <= max;
}

bool GameDataRec::IsPlayerHasCard(const Card& card) const {
    return IsRealSuit(card.Suit()) && (playercardstat[Idx(card.Suit())] & StoredBit(card)) != 0;
}

bool GameDataRec::IsPlayedCard(const Card& card) const {
    return IsRealSuit(card.Suit()) && (playedcard[Idx(card.Suit())] & StoredBit(card)) != 0;
}

int GameDataRec::AddSuitPref(SUIT suit, int val) {
    if (!IsRealSuit(suit)) return 0;
    size_t i = Idx(suit);
    // Old preferences fade by half with each new value: 21 followed by 10 gives 10 + 10 = 20, and
    // -5 followed by 0 gives -2.
    suitpref[i] = suitpref[i] / 2 + val;  // C++ division truncates toward zero
    return suitpref[i];
}

AIMask::SuitCards GameDataRec::GetExistCardList(SUIT suit) const {
    AIMask::SuitCards list;
    const AIMask::Mask live = LiveMask(suit);
    for (int n = N_A; n >= N_2; --n) {
        if ((live & AIMask::Bit(n)) != 0) list.emplace_back(suit, static_cast<CARDNO>(n));
    }
    return list;
}

int GameDataRec::SuitCardRank(const Card& card, bool checklose, bool reverse, AIMask::Mask own,
                              const LogSink* debugLog) const {
    using namespace AIMask;
    // The live cards are ranked from the ace down, or from the two up when
    // `reverse`; a run of the keeper's own cards counts as its first card.
    const SUIT suit = card.Suit();
    const Mask live = LiveMask(suit);
    const int n = Count(live);
    // With one live card or none there is nothing to rank against, and the end of the order is 0
    // even when checklose is set.
    if (n < 2) return 0;
    const int no = card.No();
    if (no == (reverse ? Lowest(live) : Highest(live))) return 0;
    if (checklose) {
        const Mask known = PlayerKnownMask(suit);
        if (!reverse) {
            // With checklose, a card below one the human is known to hold counts as last: with
            // eight live cards the answer is 7.
            if (known != 0 && Highest(known) > no) return n - 1;
        } else {
            if (known != 0 && Lowest(known) < no) return n - 1;
        }
    }
    if ((live & Bit(no)) == 0) {
        if (debugLog != nullptr && *debugLog)
            (*debugLog)("!!! Error! GetSuitCardRank " + Name(card.ID()) + " not found card!!!");
        // A card that is not live also ranks last, so callers still get a usable number; the
        // message needs a sink that is set.
        return n - 1;
    }
    // Live cards ranked before this one, and of them those not the keeper's.
    const Mask before = live & (reverse ? Below(no) : Above(no));
    if ((own & Bit(no)) == 0) return Count(before);
    const Mask others = before & static_cast<Mask>(~own);
    // Only the keeper's own cards lie ahead, so the card is as good as the first: with ace and
    // king both owned, the king ranks 0.
    if (others == 0) return 0;
    // The run starts just after the nearest card that is not the keeper's.
    const int nearest = reverse ? Highest(others) : Lowest(others);
    // With ace, king, queen, jack and nine live and queen and jack owned, the jack's nearest
    // foreign card is the king. One card lies above the king, so the rank is 1 + 1 = 2, the same
    // as the queen's.
    return Count(live & (reverse ? Below(nearest) : Above(nearest))) + 1;
}

float GameDataRec::SuitCardRankPercent(const Card& card, bool zerobased, bool checklose,
                                       AIMask::Mask own, const LogSink* debugLog) const {
    const int n = GetSuitExistCount(card.Suit());
    if (n < 2) return 0.0f;
    const int r = SuitCardRank(card, checklose, false, own, debugLog);
    // Rank 2 of eight live cards gives 0.25 when zero-based, otherwise 3 / 8 = 0.375, so the last
    // card reaches 1.
    return zerobased ? static_cast<float>(r) / static_cast<float>(n)
                     : static_cast<float>(r + 1) / static_cast<float>(n);
}

namespace {
AIMask::Mask OwnOfSuit(const CardList& hand, SUIT suit) {
    const AIMask::SuitMasks m = AIMask::Of(hand);
    // The range test comes before the index, so a card without a real suit yields an empty mask.
    return (suit >= S_CLUB && suit <= S_SPADE) ? m[static_cast<size_t>(suit)] : 0;
}
}  // namespace

int GameDataRec::GetSuitCardRank(const Card& card, bool checklose, bool reverse,
                                 const CardList& ownHand, const LogSink& debugLog) const {
    return SuitCardRank(card, checklose, reverse, OwnOfSuit(ownHand, card.Suit()), &debugLog);
}

float GameDataRec::GetSuitCardRankPercent(const Card& card, bool zerobased, bool checklose,
                                          const CardList& ownHand, const LogSink& debugLog) const {
    return SuitCardRankPercent(card, zerobased, checklose, OwnOfSuit(ownHand, card.Suit()),
                               &debugLog);
}

Card GameDataRec::GetPlayerKnownSuitMax(SUIT suit) const {
    const AIMask::Mask known = PlayerKnownMask(suit);
    // Nothing known gives an empty card, which the caller has to test for.
    return known == 0 ? Card() : Card(suit, static_cast<CARDNO>(AIMask::Highest(known)));
}

Card GameDataRec::GetPlayerKnownSuitMin(SUIT suit) const {
    const AIMask::Mask known = PlayerKnownMask(suit);
    return known == 0 ? Card() : Card(suit, static_cast<CARDNO>(AIMask::Lowest(known)));
}

std::string GameDataRec::GetString() const {
    std::string out;
    WriteString(out);
    return out;
}

void GameDataRec::WriteString(std::string& out) const {
    // "{0}{1}{2}{3}" of the void ages, then the twelve masks and preferences,
    // comma separated. Written by hand: the session saves this after every card.
    char buf[160];
    char* p = buf;
    for (int v : voidAge) p = std::to_chars(p, buf + sizeof buf, v).ptr;
    // FromString relies on this order of arrays: known cards, played cards, preferences, four
    // values each.
    for (const auto* arr : {&playercardstat, &playedcard, &suitpref}) {
        for (int v : *arr) {
            *p++ = ',';
            p = std::to_chars(p, buf + sizeof buf, v).ptr;
        }
    }
    out.assign(buf, p);
}

// Parses the whole string into locals before touching a member, so a rejected string leaves the
// record as it was. An empty string returns false without a message.
bool GameDataRec::FromString(const std::string& str, const LogSink& log) {
    if (str.empty()) return false;
    const std::vector<std::string> fields = SplitFields(str, ',');
    auto reject = [&](const std::string& why) {
        if (log) log("GameDataRec.FromString: " + why + ", record kept: " + str);
        return false;
    };
    // Further fields after the thirteenth are ignored.
    if (fields.size() < 13) return reject("fewer than 13 fields");
    const std::string& voids = fields[0];
    if (voids.size() != 4) return reject("void field is not four digits");
    for (char ch : voids) {
        if (ch < '0' || ch > '9') return reject("void field is not four digits");
    }
    std::array<int, 12> values{};
    for (size_t k = 0; k < 12; ++k) {
        const auto v = ParseDecimal(fields[k + 1]);
        if (!v) return reject("field " + std::to_string(k + 1) + " is not a decimal integer");
        values[k] = *v;
    }
    for (size_t i = 0; i < 4; ++i) {
        voidAge[i] = voids[i] - '0';
        playercardstat[i] = values[i];
        // Offsets 0, 4 and 8 pick the three arrays: fields[6] is values[5], the played diamonds.
        playedcard[i] = values[4 + i];
        suitpref[i] = values[8 + i];
    }
    return true;
}
