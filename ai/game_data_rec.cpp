#include "ai/game_data_rec.hpp"

#include <fmt/format.h>

#include <charconv>

#include "core/btool.hpp"
#include "core/text_fields.hpp"

using namespace Bridge::Base;

namespace {
int Bit(const Card& c) {
    return 1 << c.No();
}
}  // namespace

void GameDataRec::clear() {
    isvoid.fill(0);
    playercardstat.fill(0);
    playedcard.fill(0);
    suitpref.fill(0);
}

void GameDataRec::RecVoid(SUIT suit, int set) {
    if (IsRealSuit(suit)) isvoid[Idx(suit)] = set;
}

void GameDataRec::RectVoidNext(const LogSink& debugLog) {
    for (int& v : isvoid) {
        if (v != 0 && v != 9) ++v;
    }
    if (debugLog)
        debugLog(fmt::format("RecVoidNext: {}{}{}{}", isvoid[0], isvoid[1], isvoid[2], isvoid[3]));
}

void GameDataRec::RecCard(const Card& card, int isplayerget) {
    SUIT s = card.Suit();
    if (!IsRealSuit(s)) return;
    size_t i = Idx(s);
    if (isplayerget != 0) {
        playercardstat[i] |= Bit(card);
    } else {
        playercardstat[i] &= ~Bit(card);
        playedcard[i] |= Bit(card);
    }
}

bool GameDataRec::PlayerVoidIndexIn(SUIT suit, int max) const {
    int v = PlayerVoidIndex(suit);
    return v >= 1 && v <= max;
}

bool GameDataRec::IsPlayerHasCard(const Card& card) const {
    return IsRealSuit(card.Suit()) && (playercardstat[Idx(card.Suit())] & Bit(card)) != 0;
}

bool GameDataRec::IsPlayedCard(const Card& card) const {
    return IsRealSuit(card.Suit()) && (playedcard[Idx(card.Suit())] & Bit(card)) != 0;
}

int GameDataRec::AddSuitPref(SUIT suit, int val) {
    if (!IsRealSuit(suit)) return 0;
    size_t i = Idx(suit);
    suitpref[i] = suitpref[i] / 2 + val;  // C++ division truncates toward zero
    return suitpref[i];
}

const CardList& GameDataRec::GetExistCardList(SUIT suit) {
    static const CardList kNoCards;
    if (!IsRealSuit(suit)) return kNoCards;
    size_t i = Idx(suit);
    if (lastplayedcard[i] != 0 && lastplayedcard[i] == playedcard[i]) return cacheCardList[i];
    CardList list;
    for (int n = N_A; n >= N_2; --n) {
        Card c(suit, static_cast<CARDNO>(n));
        if (!IsPlayedCard(c)) list.push_back(c);
    }
    lastplayedcard[i] = playedcard[i];
    cacheCardList[i] = std::move(list);
    return cacheCardList[i];
}

int GameDataRec::GetSuitExistCount(SUIT suit) {
    return static_cast<int>(GetExistCardList(suit).size());
}

int GameDataRec::GetSuitCardRank(const Card& card, bool checklose, bool reverse,
                                 const CardList& ownHand, const LogSink& debugLog) {
    const CardList& live = GetExistCardList(card.Suit());
    CardList sorted;
    const CardList* L = &live;
    if (reverse) {
        sorted = BTool::SortNewHandCard(live, true, true);
        L = &sorted;
    }
    const int n = static_cast<int>(L->size());
    if (n < 2) return 0;
    if ((*L)[0] == card) return 0;
    if (checklose) {
        if (!reverse) {
            Card known = GetPlayerKnownSuitMax(card.Suit());
            if (!known.IsNone() && known.No() > card.No()) return n - 1;
        } else {
            Card known = GetPlayerKnownSuitMin(card.Suit());
            if (!known.IsNone() && known.No() < card.No()) return n - 1;
        }
    }
    const CardList& hand = ownHand;
    auto inOppo = [&](const Card& c) {
        for (const Card& h : hand) {
            if (h == c) return true;
        }
        return false;
    };
    int r = 0;
    int p = -1;
    for (int i = 0; i < n; ++i) {
        const Card& c = (*L)[static_cast<size_t>(i)];
        if (inOppo(c)) {
            if (i == 0)
                r = 0;
            else if (p != i - 1)
                r = i;
            p = i;
        } else {
            r = i;
        }
        if (c == card) return r;
    }
    if (debugLog) debugLog("!!! Error! GetSuitCardRank " + Name(card.ID()) + " not found card!!!");
    return n - 1;
}

float GameDataRec::GetSuitCardRankPercent(const Card& card, bool zerobased, bool checklose,
                                          const CardList& ownHand, const LogSink& debugLog) {
    int n = GetSuitExistCount(card.Suit());
    if (n < 2) return 0.0f;
    int r = GetSuitCardRank(card, checklose, false, ownHand, debugLog);
    return zerobased ? static_cast<float>(r) / static_cast<float>(n)
                     : static_cast<float>(r + 1) / static_cast<float>(n);
}

Card GameDataRec::GetPlayerKnownSuitMax(SUIT suit) const {
    for (int n = N_A; n >= N_2; --n) {
        Card c(suit, static_cast<CARDNO>(n));
        if (IsPlayerHasCard(c)) return c;
    }
    return Card();
}

Card GameDataRec::GetPlayerKnownSuitMin(SUIT suit) const {
    for (int n = N_2; n <= N_A; ++n) {
        Card c(suit, static_cast<CARDNO>(n));
        if (IsPlayerHasCard(c)) return c;
    }
    return Card();
}

std::string GameDataRec::GetString() const {
    // "{0}{1}{2}{3}" of the void ages, then the twelve masks and preferences,
    // comma separated. Written by hand: the session saves this after every card.
    char buf[160];
    char* p = buf;
    for (int v : isvoid) p = std::to_chars(p, buf + sizeof buf, v).ptr;
    for (const auto* arr : {&playercardstat, &playedcard, &suitpref}) {
        for (int v : *arr) {
            *p++ = ',';
            p = std::to_chars(p, buf + sizeof buf, v).ptr;
        }
    }
    return std::string(buf, p);
}

bool GameDataRec::FromString(const std::string& str, const LogSink& log) {
    if (str.empty()) return false;
    const std::vector<std::string> fields = SplitFields(str, ',');
    auto reject = [&](const std::string& why) {
        if (log) log("GameDataRec.FromString: " + why + ", record kept: " + str);
        return false;
    };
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
        isvoid[i] = voids[i] - '0';
        playercardstat[i] = values[i];
        playedcard[i] = values[4 + i];
        suitpref[i] = values[8 + i];
    }
    return true;
}
