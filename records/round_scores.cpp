#include "records/round_scores.hpp"

#include <algorithm>

#include "core/text_fields.hpp"
#include "platform/context.hpp"

namespace RoundScores {

namespace {

constexpr const char* kVersion = "R1";
constexpr int kScoreLimit = 1000000;

// The complete rounds of the archive; without the newest when `skipNewest`
// and the newest kept board ends a round (that round is being reported now).
std::vector<int> CompleteRounds(const std::vector<BoardArchive::Board>& boards, bool skipNewest) {
    std::vector<int> out;
    size_t end = boards.size();
    if (skipNewest && end > 0 && boards[end - 1].board == 4) end = end >= 4 ? end - 4 : 0;
    // A round counts when its boards 1 to 4 lie one after another.
    for (size_t i = 0; i + 4 <= end; ++i) {
        bool whole = true;
        for (size_t k = 0; k < 4 && whole; ++k)
            whole = boards[i + k].board == static_cast<int>(k) + 1 &&
                    boards[i + k].round == boards[i].round;
        if (!whole) continue;
        long long sum = 0;
        for (size_t k = 0; k < 4; ++k) {
            const BoardArchive::Board& b = boards[i + k];
            sum += b.data.declarer == Bridge::Base::ME ? b.score : -static_cast<long long>(b.score);
        }
        out.push_back(static_cast<int>(sum));
        i += 3;
    }
    if (out.size() > kKept) out.erase(out.begin(), out.end() - static_cast<long>(kKept));
    return out;
}

std::optional<std::vector<int>> Stored(int level, bool& present) {
    const std::string text =
        Platform::Context::Current().prefs().GetString(Key(level)).value_or("");
    present = !text.empty();
    if (!present) return std::vector<int>{};
    auto scores = Decode(text);
    if (!scores)
        Platform::Log("RoundScores: stored value of level " + std::to_string(level) +
                      " rejected: \"" + text.substr(0, 200) + "\"");
    return scores;
}

}  // namespace

std::string Key(int level) {
    return "RoundScores." + std::to_string(level);
}

std::string Encode(const std::vector<int>& scores) {
    std::string s = std::string(kVersion) + ':';
    for (size_t i = 0; i < scores.size(); ++i) {
        if (i > 0) s += ',';
        s += std::to_string(scores[i]);
    }
    return s;
}

std::optional<std::vector<int>> Decode(const std::string& text) {
    const std::string head = std::string(kVersion) + ':';
    if (text.compare(0, head.size(), head) != 0) return std::nullopt;
    const std::string body = text.substr(head.size());
    std::vector<int> out;
    if (body.empty()) return out;
    const auto parts = Bridge::Base::SplitFields(body, ',');
    if (parts.size() > kKept) return std::nullopt;
    for (const auto& p : parts) {
        const auto v = Bridge::Base::ParseDecimal(p);
        if (!v || *v < -kScoreLimit || *v > kScoreLimit) return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

std::vector<int> FromArchive(const std::vector<BoardArchive::Board>& boards) {
    return CompleteRounds(boards, false);
}

std::vector<int> Read(int level) {
    if (level < 0 || level > 2) return {};
    bool present = false;
    auto scores = Stored(level, present);
    if (!present) return FromArchive(BoardArchive::Read(level));
    return scores.value_or(std::vector<int>{});
}

void Keep(int level, int score) {
    if (level < 0 || level > 2) return;
    bool present = false;
    auto scores = Stored(level, present);
    // The first round stored brings along those the kept boards show; the
    // board that ended this round is already among them.
    std::vector<int> list = present ? scores.value_or(std::vector<int>{})
                                    : CompleteRounds(BoardArchive::Read(level), true);
    list.push_back(std::clamp(score, -kScoreLimit, kScoreLimit));
    if (list.size() > kKept) list.erase(list.begin(), list.end() - static_cast<long>(kKept));
    Platform::Context::Current().prefs().StoreString(Key(level), Encode(list));
}

void ClearAll() {
    // An empty list, not no value: the kept boards of before do not come back.
    for (int level = 0; level < 3; ++level)
        Platform::Context::Current().prefs().StoreString(Key(level), Encode({}));
}

}  // namespace RoundScores
