/*
 * Keeps one language table in the current game's state and answers text lookups from it. Get calls
 * Init first, which compares the Language setting with the one last loaded and builds a new table
 * when they differ, so callers need no explicit set-up.
 */
#include "shell/loc.hpp"

#include "platform/context.hpp"
#include "shell/config.hpp"
#include "shell/game.hpp"
#include "shell/text_chars.hpp"

namespace UTool {

namespace {
struct LocState {
    bool init = false;
    std::string lastLang;
    std::unique_ptr<KeyVal> keys;
};
LocState& State() {
    return Shell::Game::Current().State<LocState>();
}
}  // namespace

std::unique_ptr<KeyVal>& g_keys() {
    return State().keys;
}
bool& Loc::init() {
    return State().init;
}
std::string& Loc::lastLang() {
    return State().lastLang;
}

void Loc::Init() {
    LocState& st = State();
    const std::string setting = Config::GetLanguage();
    // The setting itself is compared, not the language it resolves to: while it stays "Auto", a
    // change of system language does not reload the table.
    if (st.init && setting == st.lastLang) return;
    st.lastLang = setting;

    std::string name = setting;
    if (name == "Auto") name = Platform::Context::Current().app().SystemLanguage();
    // Plain "Chinese" means traditional characters; any unknown name, English.
    size_t index = name == "Chinese" ? 1 : 0;
    for (size_t i = 0; i < g_sysla.size(); ++i) {
        if (name == g_sysla[i]) {
            index = i;
            break;
        }
    }
    // The index found in g_sysla is used in g_langs, so both arrays must keep the same order.
    const std::string code = g_langs[index];
    st.keys = std::make_unique<KeyVal>(std::string("Languages/") + code);
    if (st.keys->IsEmpty()) Platform::Log("UTool: Loc.init key fail for " + code);
    // Set even when the table came out empty, so a failed load is not tried again until the
    // setting changes.
    st.init = true;
}

std::string Loc::Get(const std::string& key) {
    Init();
    const auto& keys = State().keys;
    if (!keys) return key;
    return TextChars::ExpandLineBreaks(keys->Get(key));
}

int32_t Loc::StrLen(std::string_view str) {
    int32_t len = 0;
    for (char32_t cp : TextChars::DecodeUtf8(str)) {
        const bool narrow = TextChars::IsWhiteSpace(cp) || TextChars::IsUpperOrLowerLetter(cp) ||
                            TextChars::IsDecimalDigit(cp);
        len += narrow ? 1 : 2;
    }
    return len;
}

}  // namespace UTool
