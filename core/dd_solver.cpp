/*
 * Solves two-handed endings exactly, with both hands visible, and measures what each played card
 * cost. Hands become 64-bit masks; Search asks whether the leader can reach a target number of
 * tricks, AfterLead tries the follower's replies, and the two call each other until the cards run
 * out or a bound decides. Value and ValueAfterLead turn those yes-or-no answers into a count by
 * bisection. Results are kept in a table keyed by position and strain. Tricks, CardValues and
 * JudgePlay check their input and set the strain before searching.
 */
#include "core/dd_solver.hpp"

#include <algorithm>
#include <bit>

namespace Bridge::Base {

namespace {

// A hand as a mask: suit s in bits 16*s .. 16*s+12, the deuce lowest.
constexpr uint64_t kSuitBits = 0x1fff;

uint64_t CardMask(const Card& c) {
    // Needs a real card, suit 0 to 3: the deuce of suit 1 is bit 16. Check or IsCard has to come
    // first, as an empty card would shift past the word.
    return uint64_t{1} << (16 * c.Suit() + (c.No() - 1));
}

int SuitOf(uint64_t bit) {
    return std::countr_zero(bit) / 16;
}

uint64_t SuitCards(uint64_t m, int s) {
    return (m >> (16 * s)) & kSuitBits;
}

bool IsCard(const Card& c) {
    return c.IDint() >= I_C2 && c.IDint() <= I_SA;
}

// The cards of `hand` above every card of `other` (all of them when `other`
// has none), within one suit's bits.
int CountAbove(uint64_t hand, uint64_t other) {
    if (other == 0) return std::popcount(hand);
    // The highest card of `other`; the next line masks it off with everything below. Ace and queen
    // against the king leave 1.
    uint64_t top = uint64_t{1} << (63 - std::countl_zero(other));
    return std::popcount(hand & ~((top << 1) - 1));
}

// One card per run of `hand` among `all` (cards held by one hand with none
// of the other's, nor the led card, between them): the run's top card.
int Runs(uint64_t hand, uint64_t all, uint64_t* out) {
    int n = 0;
    for (uint64_t h = hand; h != 0; h &= h - 1) {
        uint64_t bit = h & -h;
        // Cards already played are missing from `all`, so gaps close: with the 7 and 8 gone, the 9
        // and the 6 of one hand are one run and just the 9 is kept.
        uint64_t above = all & ~((bit << 1) - 1);
        uint64_t next = above & -above;
        // The next card up in the same suit belongs to the same run.
        if (next != 0 && (next & hand) != 0 && SuitOf(next) == SuitOf(bit)) continue;
        out[n++] = bit;
    }
    return n;
}

// Orders moves by score, highest first (at most 13 of them).
void SortByScore(uint64_t* moves, int* scores, int n) {
    // Insertion sort; equal scores keep their order.
    for (int i = 1; i < n; ++i) {
        uint64_t m = moves[i];
        int s = scores[i];
        int j = i - 1;
        for (; j >= 0 && scores[j] < s; --j) {
            moves[j + 1] = moves[j];
            scores[j + 1] = scores[j];
        }
        moves[j + 1] = m;
        scores[j + 1] = s;
    }
}

}  // namespace

// The table has a power of two entries, so the top tableBits_ bits of a hash are always a valid
// index.
DdSolver::DdSolver(int tableBits) : tableBits_(std::clamp(tableBits, 8, 26)) {
    table_.resize(size_t{1} << tableBits_);
}

void DdSolver::Clear() {
    // A new generation empties every entry without touching the memory.
    if (++gen_ == 0) {
        std::fill(table_.begin(), table_.end(), Entry{});
        // After a wrap, old generation numbers would come round again and revive stale entries,
        // hence the one real wipe.
        gen_ = 1;
    }
}

void DdSolver::SetTrump(SUIT trump) {
    // Entries for another strain can stay in the table, because Key includes the strain.
    trump_ = trump;
}

std::string DdSolver::Check(const DdPosition& p) {
    if (!IsValidSuit(p.trump)) return "trump strain out of range";
    // Tested before p.leader is used as an index below.
    if (p.leader != 0 && p.leader != 1) return "leader is not hand 0 or 1";
    uint64_t seen = 0;
    auto take = [&](const Card& c) -> std::string {
        if (!IsCard(c)) return "not a card: " + std::to_string(c.IDint());
        uint64_t m = CardMask(c);
        if (seen & m) return "card held twice: " + Name(c.ID());
        seen |= m;
        return {};
    };
    for (const CardList& h : p.hands) {
        if (h.size() > 13) return "a hand holds more than 13 cards";
        for (const Card& c : h) {
            if (auto e = take(c); !e.empty()) return e;
        }
    }
    const size_t lead = p.hands[p.leader].size();
    const size_t foll = p.hands[1 - p.leader].size();
    if (p.led.IsNone()) {
        if (lead != foll) return "hands of different sizes";
    } else {
        if (auto e = take(p.led); !e.empty()) return e;
        // The led card has left its hand and is passed separately; counting it in `seen` also
        // catches one that is still held.
        if (foll != lead + 1) return "the follower must hold one card more than the leader";
    }
    return {};
}

bool DdSolver::LeaderWins(Mask led, Mask follow) const {
    int ls = SuitOf(led);
    int fs = SuitOf(follow);
    // Each mask is a single bit, so within a suit the larger number is the higher card. At
    // no-trump the last line is always true, since no card has that suit.
    if (ls == fs) return led > follow;
    return fs != trump_;
}

int DdSolver::QuickTricks(Mask lead, Mask foll) const {
    // Tricks the leader cashes from the top without giving up the lead.
    const bool follRuffs = trump_ != S_NT && SuitCards(foll, trump_) != 0;
    int sure = 0;
    if (!follRuffs) {
        for (int s = 0; s < 4; ++s) sure += CountAbove(SuitCards(lead, s), SuitCards(foll, s));
    } else {
        const uint64_t lt = SuitCards(lead, trump_);
        const uint64_t ft = SuitCards(foll, trump_);
        const int trumpWins = CountAbove(lt, ft);
        // Drawing all the follower's trumps first leaves the side suits
        // safe from ruffs; otherwise a side suit is sure only while the
        // follower still has to follow.
        const bool drawn = trumpWins >= std::popcount(ft);
        sure = trumpWins;
        for (int s = 0; s < 4; ++s) {
            if (s == trump_) continue;
            const uint64_t l = SuitCards(lead, s);
            const uint64_t f = SuitCards(foll, s);
            const int above = CountAbove(l, f);
            // Example: one sure trump against two, and ace-king beside a single low card of the
            // follower's. Trumps are not drawn, so the suit counts min(2, 1) = 1 and the sum is 2.
            sure += drawn ? above : std::min(above, std::popcount(f));
        }
    }
    return std::min(sure, std::popcount(lead));
}

uint64_t DdSolver::Key(Mask lead, Mask foll) const {
    // A leading 1 (so the fields read back from the top one way only), the
    // strain, then each suit's count and its cards' owners in rank order
    // (1: the leader's): 1 + 3 + 16 + 26 bits at most.
    uint64_t k = 8 | static_cast<uint64_t>(trump_);
    for (int s = 0; s < 4; ++s) {
        uint64_t all = SuitCards(lead | foll, s);
        const uint64_t mine = SuitCards(lead, s);
        k = (k << 4) | static_cast<uint64_t>(std::popcount(all));
        // Ranks enter only as an order, lowest first. Ace against king and three against deuce,
        // with no other cards of the suit left, give the same bits and share an entry.
        for (; all != 0; all &= all - 1) k = (k << 1) | ((mine & all & -all) != 0 ? 1 : 0);
    }
    return k;
}

DdSolver::Entry* DdSolver::Probe(uint64_t key) {
    // A position may sit in its hashed slot or in that slot's neighbour, index ^ 1. Entries of an
    // older generation count as empty.
    size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - tableBits_));
    Entry* a = &table_[i];
    if (a->gen == gen_ && a->key == key) return a;
    Entry* b = &table_[i ^ 1];
    if (b->gen == gen_ && b->key == key) return b;
    return nullptr;
}

void DdSolver::Store(uint64_t key, int lower, int upper) {
    if (Entry* e = Probe(key)) {
        // Both bounds are on the leader's tricks and hold for good, so a new result can only
        // narrow them.
        e->lower = static_cast<int8_t>(std::max<int>(e->lower, lower));
        e->upper = static_cast<int8_t>(std::min<int>(e->upper, upper));
        return;
    }
    size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - tableBits_));
    Entry* slot = &table_[i];
    // If the first slot is in use, the neighbour is overwritten whatever it holds.
    if (slot->gen == gen_) slot = &table_[i ^ 1];
    *slot = Entry{key, gen_, static_cast<int8_t>(lower), static_cast<int8_t>(upper)};
}

int DdSolver::Leads(Mask lead, Mask foll, Mask* out) const {
    int n = Runs(lead, lead | foll, out);
    int score[13];
    const uint64_t ft = trump_ != S_NT ? SuitCards(foll, trump_) : 0;
    for (int i = 0; i < n; ++i) {
        const int s = SuitOf(out[i]);
        const int rank = std::countr_zero(out[i]) % 16;
        const uint64_t fs = SuitCards(foll, s);
        const bool ruffed = s != trump_ && fs == 0 && ft != 0;
        // A single bit greater than the follower's whole suit lies above its highest card.
        const bool wins = !ruffed && (fs == 0 || (SuitCards(out[i], s) > fs));
        // Cash sure winners, then lead low; a lead into a ruff comes last.
        score[i] = wins ? 100 + rank : ruffed ? -100 - rank : -rank;
        // Drawing trumps while the follower still has some is usually right.
        if (wins && s == trump_ && ft != 0) score[i] += 50;
    }
    // The order affects how soon a good lead is found, not the answer.
    SortByScore(out, score, n);
    return n;
}

int DdSolver::Follows(Mask lead, Mask foll, Mask card, Mask* out) const {
    const int s = SuitOf(card);
    const uint64_t inSuit = foll & (kSuitBits << (16 * s));
    const uint64_t legal = inSuit != 0 ? inSuit : foll;
    // The led card goes into `all` so that cards just above and just below it are not merged: one
    // wins the trick and the other loses it.
    int n = Runs(legal, lead | foll | card, out);
    int score[13];
    for (int i = 0; i < n; ++i) {
        const int rank = std::countr_zero(out[i]) % 16;
        if (!LeaderWins(card, out[i])) {
            // Win as cheaply as possible, overtaking before ruffing.
            score[i] = 100 - rank - (SuitOf(out[i]) != s ? 13 : 0);
        } else {
            // Losing cards come after the winning ones, lowest first.
            score[i] = -rank;
        }
    }
    SortByScore(out, score, n);
    return n;
}

// Answers whether the hand on lead can take at least `target` of the remaining tricks. Both hands
// must be of equal size. The table is asked first, then the sure tricks, and only then are the
// leads tried.
bool DdSolver::Search(Mask lead, Mask foll, int target) {
    const int n = std::popcount(lead);
    if (target <= 0) return true;
    if (target > n) return false;
    ++nodes_;
    // With one card each there is no choice, and the target can only be 1 here.
    if (n == 1) return LeaderWins(lead, foll);

    const uint64_t key = Key(lead, foll);
    if (const Entry* e = Probe(key)) {
        if (e->lower >= target) return true;
        if (e->upper < target) return false;
    }
    const int sure = QuickTricks(lead, foll);
    if (sure >= target) {
        // The sure tricks are a lower bound; n is merely the most there can be.
        Store(key, sure, n);
        return true;
    }
    Mask leads[13];
    const int count = Leads(lead, foll, leads);
    for (int i = 0; i < count; ++i) {
        if (AfterLead(lead & ~leads[i], foll, leads[i], target)) {
            Store(key, target, n);
            return true;
        }
    }
    // Each lead failed, so the leader gets at most target - 1.
    Store(key, 0, target - 1);
    return false;
}

// `lead` no longer holds `card`, while `foll` still has its reply to make, so n counts the current
// trick. The target must hold against every reply.
bool DdSolver::AfterLead(Mask lead, Mask foll, Mask card, int target) {
    const int n = std::popcount(foll);
    if (target <= 0) return true;
    if (target > n) return false;
    Mask follows[13];
    const int count = Follows(lead, foll, card, follows);
    for (int i = 0; i < count; ++i) {
        const Mask rest = foll & ~follows[i];
        // The follower's refutation ends the search for this lead.
        const bool ok = LeaderWins(card, follows[i]) ? Search(lead, rest, target - 1)
                                                     : !Search(rest, lead, n - target);
        if (!ok) return false;
    }
    return true;
}

// The leader's best trick count. Sure tricks and a table entry narrow the range first, and often
// little is left to search.
int DdSolver::Value(Mask lead, Mask foll) {
    int hi = std::popcount(lead);
    int lo = std::min(QuickTricks(lead, foll), hi);
    if (const Entry* e = Probe(Key(lead, foll))) {
        lo = std::max<int>(lo, e->lower);
        hi = std::min<int>(hi, e->upper);
    }
    while (lo < hi) {
        // Rounded up so that the range always shrinks: with lo 3 and hi 4, rounding down would try
        // 3, succeed and stay there.
        const int mid = (lo + hi + 1) / 2;
        if (Search(lead, foll, mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// As Value, but with a card on the table: `lead` is without it and the result includes the trick
// in progress.
int DdSolver::ValueAfterLead(Mask lead, Mask foll, Mask card) {
    int lo = 0;
    int hi = std::popcount(foll);
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (AfterLead(lead, foll, card, mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

namespace {

uint64_t HandMask(const CardList& h) {
    uint64_t m = 0;
    for (const Card& c : h) m |= CardMask(c);
    return m;
}

}  // namespace

int DdSolver::Tricks(const DdPosition& p, int side) {
    // -1 stands for a position that fails Check or a side other than 0 and 1.
    if (!Check(p).empty() || (side != 0 && side != 1)) return -1;
    SetTrump(p.trump);
    const Mask lead = HandMask(p.hands[p.leader]);
    const Mask foll = HandMask(p.hands[1 - p.leader]);
    const int n = std::popcount(foll);
    const int v = p.led.IsNone() ? Value(lead, foll) : ValueAfterLead(lead, foll, CardMask(p.led));
    // Tricks the one hand does not take go to the other. n is the follower's count, which covers
    // the current trick whether or not a card has been led.
    return side == p.leader ? v : n - v;
}

// Values are for the hand on turn and count the trick in progress. Cards that would break suit are
// left out, and a position that fails Check gives an empty list.
std::vector<DdCardValue> DdSolver::CardValues(const DdPosition& p) {
    std::vector<DdCardValue> out;
    if (!Check(p).empty()) return out;
    SetTrump(p.trump);
    const Mask lead = HandMask(p.hands[p.leader]);
    const Mask foll = HandMask(p.hands[1 - p.leader]);
    const int n = std::popcount(foll);
    if (p.led.IsNone()) {
        for (const Card& c : p.hands[p.leader]) {
            const Mask m = CardMask(c);
            out.push_back({c, ValueAfterLead(lead & ~m, foll, m)});
        }
        return out;
    }
    const Mask led = CardMask(p.led);
    const uint64_t inSuit = foll & (kSuitBits << (16 * SuitOf(led)));
    for (const Card& c : p.hands[1 - p.leader]) {
        const Mask m = CardMask(c);
        if (inSuit != 0 && (m & inSuit) == 0) continue;
        const Mask rest = foll & ~m;
        // If the led card holds, the follower gets what the leader misses of the other n - 1
        // tricks. Otherwise it has this trick and leads to the next.
        const int tricks = LeaderWins(led, m) ? (n - 1) - Value(lead, rest) : 1 + Value(rest, lead);
        out.push_back({c, tricks});
    }
    return out;
}

// Plays the cards through and re-solves after each one, so a card's cost is the change in the
// declarer's expected tricks. A wrong card ends the run with an error, keeping the steps judged so
// far. The list may stop before the hands are empty.
DdJudgement DdSolver::JudgePlay(const CardList hands[2], SUIT trump, int firstLeader,
                                const CardList& plays, int declarer) {
    DdJudgement j;
    DdPosition start{{hands[0], hands[1]}, trump, firstLeader, Card()};
    if (std::string e = Check(start); !e.empty()) {
        j.error = e;
        return j;
    }
    if (declarer != 0 && declarer != 1) {
        j.error = "declarer is not hand 0 or 1";
        return j;
    }
    if (plays.size() > 2 * hands[0].size()) {
        j.error = "more cards played than the hands hold";
        return j;
    }
    SetTrump(trump);
    Mask h[2] = {HandMask(hands[0]), HandMask(hands[1])};
    int leader = firstLeader;
    Mask led = 0;
    int won[2] = {0, 0};

    // The declarer's tricks so far plus the most still to come.
    auto outlook = [&]() {
        const Mask l = h[leader];
        const Mask f = h[1 - leader];
        // The follower's hand tells how many tricks are open, also in the middle of one.
        const int n = std::popcount(f);
        if (n == 0) return won[declarer];
        const int v = led == 0 ? Value(l, f) : ValueAfterLead(l, f, led);
        return won[declarer] + (declarer == leader ? v : n - v);
    };

    int before = outlook();
    j.ddTricks = before;
    for (const Card& c : plays) {
        const int mover = led == 0 ? leader : 1 - leader;
        // An identity that is no card must not reach CardMask, so it becomes 0 and is refused like
        // a card not held.
        const Mask m = IsCard(c) ? CardMask(c) : 0;
        if (m == 0 || (h[mover] & m) == 0) {
            j.error = "card " + std::to_string(c.IDint()) + " is not in the hand on turn";
            return j;
        }
        if (led != 0) {
            const uint64_t inSuit = h[mover] & (kSuitBits << (16 * SuitOf(led)));
            if (inSuit != 0 && (m & inSuit) == 0) {
                j.error = "card " + Name(c.ID()) + " does not follow suit";
                return j;
            }
        }
        h[mover] &= ~m;
        if (led == 0) {
            led = m;
        } else {
            const int winner = LeaderWins(led, m) ? leader : mover;
            ++won[winner];
            leader = winner;
            led = 0;
        }
        const int after = outlook();
        // A drop from 8 to 7 costs the declarer 1 if the declarer played the card; a rise from 7
        // to 8 costs the defender 1. Best play by either side costs 0.
        const int lost = mover == declarer ? before - after : after - before;
        j.steps.push_back({mover, c, before, after, lost});
        j.lost[mover] += lost;
        before = after;
    }
    // Tricks won within the cards given, which is the final count once the hands are played out.
    j.made = won[declarer];
    return j;
}

}  // namespace Bridge::Base
