/*
 * Shows a label's text in the language in use. Update compares language and key with those last
 * applied, then takes the text from the tables in the current game's state, or from the label's
 * own ShowTxt when it has no key. Loc::Init fills those tables once, and a language change merely
 * selects another one.
 */
#include "shell/loc_txt.hpp"

#include "platform/context.hpp"
#include "shell/config.hpp"
#include "shell/game.hpp"
#include "shell/text_chars.hpp"

namespace {
struct LocTxtState {
    bool init = false;
    std::vector<KeyVal> keys;
};
LocTxtState& State() {
    return Shell::Game::Current().State<LocTxtState>();
}
}  // namespace

bool& LocTxt::Loc::init() {
    return State().init;
}
std::vector<KeyVal>& LocTxt::g_keys() {
    return State().keys;
}

void LocTxt::Loc::Init() {
    LocTxtState& st = State();
    if (st.init) return;
    st.keys.clear();
    // A table's position is its language index, so the order of these codes must match
    // GetLanguageUsedIdx.
    for (const std::string& code : Config::GetSupportedLanguageCode()) {
        st.keys.emplace_back("Languages/" + code);
    }
    st.init = true;
}

std::string LocTxt::Loc::Get(const std::string& key) {
    Init();
    const std::vector<KeyVal>& keys = State().keys;
    const int idx = Config::GetLanguageUsedIdx();
    if (idx < 0 || static_cast<size_t>(idx) >= keys.size()) return key;
    return TextChars::ExpandLineBreaks(keys[static_cast<size_t>(idx)].Get(key));
}

void LocTxt::Update(float /*dt*/) {
    const std::string lang = Config::GetLanguageUsed(false);
    if (lang == lastlang && lastkey == Key) return;
    // Returning before anything is remembered lets an inactive label pick up the change once it is
    // active.
    if (!node().activeInHierarchy()) return;

    if (!Key.empty()) {
        lastlang = lang;
        lastkey = Key;
        SetObjectText(Loc::Get(Key), 0);
        return;
    }
    if (ShowTxt.empty()) return;
    // Without a key nothing is remembered, so the text is put back every frame.
    const size_t i = static_cast<size_t>(Config::GetLanguageUsedIdx());
    // A negative index has become a huge size_t by the cast, so this test rejects it too.
    if (i >= ShowTxt.size()) return;
    // Text and size come from the same entry: with texts "Yes", "" and "No" and index 1, k is 0
    // and FontSize[0] applies.
    const size_t k = ShowTxt[i].empty() ? 0 : i;
    const int size = k < FontSize.size() ? FontSize[k] : 0;
    SetObjectText(ShowTxt[k], size);
}

void LocTxt::SetObjectText(const std::string& txt, int fontsize) {
    Platform::Text* text = node().Get<Platform::Text>();
    if (!text) return;
    text->SetText(txt);
    // A best-fit text shrinks from its font size, so the font size is also
    // the best fit's maximum.
    if (fontsize != 0) text->SetFontSize(fontsize);
}
