/*
 * Runs the settings page: shows the stored settings as check marks, slider and toggles, and writes
 * each change back through Config. Awake connects the fixed handlers once, and InitSetup then
 * repaints every row, as it does again each time the page becomes active. A tap runs an On...
 * method, which stores the value and calls the matching Set... method, so the page shows what
 * Config holds and not what was tapped. Two things wait: the seed is stored on the way home, and a
 * reset runs once Update sees the message box answered.
 */
#include "pages/setup/page_setup.hpp"

#include <functional>
#include <variant>
#include <vector>

#include "core/text_fields.hpp"
#include "pages/card_text.hpp"
#include "pages/msgbox/msgbox.hpp"
#include "pages/start/page_start.hpp"
#include "platform/context.hpp"
#include "records/history_data.hpp"
#include "records/round_scores.hpp"
#include "shell/config.hpp"
#include "shell/navigation.hpp"
#include "shell/tandor.hpp"
#include "shell/utool.hpp"

using namespace Bridge::Base;

namespace {

const std::string kRoot = "PageSetup/";

// Gives nullptr both for a missing node and for a node without the component, so callers need a
// single test and a layout lacking a control just loses that control.
template <class C>
C* ComponentAt(const std::string& path) {
    Platform::Node* n = UTool::Find(path);
    return n ? n->Get<C>() : nullptr;
}

// A list that is too short and an entry of another type both give nullptr.
const std::string* StringAt(const std::vector<Platform::MessageValue>& list, size_t i) {
    return i < list.size() ? std::get_if<std::string>(&list[i]) : nullptr;
}

}  // namespace

std::optional<int32_t> PageSetup::ParseSeed(const std::string& text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    // A leading minus but neither a plus nor white space; a sign alone or a
    // value out of range fails.
    return Bridge::Base::ParseDecimal(text);
}

Platform::Node* PageSetup::Find(const std::string& path) const {
    return UTool::Find(kRoot + path);
}

void PageSetup::ShowCheck(const std::string& optionPath, bool on) const {
    if (Platform::Node* check = Find(optionPath + "/iCheck")) check->SetActive(on);
}

Platform::InputField* PageSetup::SeedField() const {
    return ComponentAt<Platform::InputField>(kRoot + "DealCard/edManualSeed");
}

// Listeners added here stay for the life of the page, so they must be added once only. The options
// whose handler depends on the current setting are connected by their Set... methods instead,
// which InitSetup runs at the end.
void PageSetup::Awake() {
    reward_.Attach(
        Find("btPauseBanner"), [this] { OnRewardAvailable(); }, [this] { OnRewardVideoViewed(); },
        [this](int32_t sec) { OnRewardTimer(sec); });

    auto onClick = [this](const std::string& path, std::function<void()> fn) {
        if (auto* b = ComponentAt<Platform::Button>(kRoot + path))
            b->onClick.AddListener(std::move(fn));
    };
    // The sort and deal options do their ordinary work first and then report the tap to OnSecret,
    // so entering the sequence also changes these settings.
    onClick("SortOrder/iOrdDCHS", [this] {
        OnSetSort(0);
        OnSecret(TAP_SORT_DCHS);
    });
    onClick("SortOrder/iOrdCDHS", [this] {
        OnSetSort(1);
        OnSecret(TAP_SORT_CDHS);
    });
    onClick("DealCard/txtRandom", [this] {
        onDealType(0);
        OnSecret(TAP_DEAL_RANDOM);
    });
    onClick("DealCard/txtManual", [this] {
        onDealType(1);
        OnSecret(TAP_DEAL_MANUAL);
    });
    onClick("ShowBanner/txtPlay", [this] { onShowBanner(0); });
    onClick("ShowBanner/txtBoard", [this] { onShowBanner(1); });
    onClick("btnReset", [this] { onReset(); });
    onClick("btnHelp", [this] { onHelp(); });
    onClick("btnAbout", [this] { onAbout(); });
    onClick("btnHome", [this] { onHome(); });
    onClick("btPauseBanner", [this] { OnPauseBanner(); });
    if (auto* s = ComponentAt<Platform::Slider>(kRoot + "Speed/Slider"))
        s->onValueChanged.AddListener([this](float) { OnSetSpeed(); });
    if (auto* t = ComponentAt<Platform::Toggle>(kRoot + "chkSound"))
        t->onValueChanged.AddListener([this](bool) { onToggleSound(); });
    if (auto* t = ComponentAt<Platform::Toggle>(kRoot + "chkMusic"))
        t->onValueChanged.AddListener([this](bool) { onToggleMusic(); });
    // A text that is no seed goes back to the stored seed as soon as the
    // player leaves the field, so the field never shows what will not be kept.
    if (auto* f = SeedField()) {
        f->onEndEdit.AddListener([this](const std::string& text) {
            if (!ParseSeed(text)) RejectSeedText(text);
        });
    }

    Answer("PageActive", [this] { PageActive(); });
    Answer("OnNotification", [this](const Platform::MessageArg& arg) { OnNotification(arg); });

    InitRewardVideoObj();
    if (Platform::Node* banner = Find("ShowBanner"))
        banner->SetActive(Config::IsSupportInterstitial());
    PoorMVC::Bind(&node(), "PageSetup");
    InitSetup();
}

// Repaints before showing the node, so settings changed elsewhere are up to date when the page
// appears. The mark is what Update tests before it reads any key.
void PageSetup::PageActive() {
    InitSetup();
    node().SetActive(true);
    shown_.Mark();
}

void PageSetup::InitSetup() {
    SetLang();
    SetSortType();
    SetFourColour();
    SetTip();
    SetSpeed();
    SetShuffle();
    SetShowBanner();
    SetTableAids();
    SetSoundIcon();
    SetMusicIcon();
    InitRewardVideoObj();
}

// A stored language that is not in langs leaves index at 0, so the first option gets the check.
// All checks are cleared in the loop and one is set after it, which keeps exactly one option
// ticked.
void PageSetup::SetLang() {
    const std::string language = Config::GetLanguage();
    size_t index = 0;
    for (size_t i = 0; i < langs.size(); ++i) {
        if (language == langs[i]) index = i;
    }
    for (size_t i = 0; i < objLang.size(); ++i) {
        const std::string option = std::string("Language/") + objLang[i];
        ShowCheck(option, false);
        // Replace rather than AddListener, because SetLang runs again after every choice and added
        // handlers would pile up. The index is captured by value, since i is gone when the tap
        // comes.
        if (auto* b = ComponentAt<Platform::Button>(kRoot + option))
            b->onClick.Replace([this, i] { OnSetLang(static_cast<int>(i)); });
    }
    ShowCheck(std::string("Language/") + objLang[index], true);
}

void PageSetup::OnSetLang(int langidx) {
    if (langidx < 0 || static_cast<size_t>(langidx) >= langs.size()) return;
    Config::SetLanguage(langs[static_cast<size_t>(langidx)]);
    SetLang();
}

// Only 0 counts as diamonds first; any other stored value ticks the CDHS order.
void PageSetup::SetSortType() {
    const bool diamondsFirst = Config::GetSortOrder() == 0;
    ShowCheck("SortOrder/iOrdDCHS", diamondsFirst);
    ShowCheck("SortOrder/iOrdCDHS", !diamondsFirst);
}

void PageSetup::OnSetSort(int type) {
    Config::SetSortOrder(type);
    SetSortType();
}

void PageSetup::SetFourColour() {
    const bool on = Config::GetFourColourDeck();
    ShowCheck("SortOrder/ChkFourColour", on);
    // The handler holds the opposite of the value just read, so it must be renewed after each
    // change. With the deck off it stores true; the repaint then installs one that stores false.
    if (auto* b = ComponentAt<Platform::Button>(kRoot + "SortOrder/ChkFourColour"))
        b->onClick.Replace([this, on] { OnSetFourColour(!on); });
    // The pictures the layouts set once follow the deck too, and so do the
    // suit signs in lines of text.
    Platform::SetTextDeck(ChosenDeck());
    // Starting at the parent reaches the pages beside this one as well; a page without a parent
    // repaints only itself.
    RepaintSuits(node().parent() != nullptr ? *node().parent() : node());
}

void PageSetup::OnSetFourColour(bool on) {
    Config::SetFourColourDeck(on);
    SetFourColour();
}

void PageSetup::SetTip() {
    const bool enabled = Config::GetNoviceTip();
    ShowCheck("NoviceTip/ChkNoviceTip", enabled);
    if (auto* b = ComponentAt<Platform::Button>(kRoot + "NoviceTip/ChkNoviceTip"))
        b->onClick.Replace([this, enabled] { OnSetTip(!enabled); });
}

// The setting is kept as a string: "0" for off, and for on the string Config supplies.
void PageSetup::OnSetTip(bool bEn) {
    Config::SetNoviceTip(bEn ? Config::GetTipEnableStr() : "0");
    SetTip();
}

// Each handler captures its own setting, so a tap on one aid stores only that one, although both
// are redrawn.
void PageSetup::SetTableAids() {
    const bool hint = Config::GetShowHint();
    const bool takeBack = Config::GetTakeBack();
    ShowCheck("NoviceTip/ChkHint", hint);
    ShowCheck("NoviceTip/ChkTakeBack", takeBack);
    if (auto* b = ComponentAt<Platform::Button>(kRoot + "NoviceTip/ChkHint"))
        b->onClick.Replace([this, hint] { OnSetHint(!hint); });
    if (auto* b = ComponentAt<Platform::Button>(kRoot + "NoviceTip/ChkTakeBack"))
        b->onClick.Replace([this, takeBack] { OnSetTakeBack(!takeBack); });
}

void PageSetup::OnSetHint(bool on) {
    Config::SetShowHint(on);
    SetTableAids();
}

void PageSetup::OnSetTakeBack(bool on) {
    Config::SetTakeBack(on);
    SetTableAids();
}

void PageSetup::SetSpeed() {
    auto* slider = ComponentAt<Platform::Slider>(kRoot + "Speed/Slider");
    if (slider == nullptr) return;
    // The table page plays every value but 0 and 2 at the normal speed, so a
    // stored value off the slider is shown as normal rather than clamped to
    // an end it does not mean.
    const int speed = Config::GetSpeedVal();
    // A stored 5 puts the slider at 1. Setting it without notifying matters: otherwise OnSetSpeed
    // would run and write that 1 over the 5 merely because the page was opened.
    slider->SetValueWithoutNotify(speed == 0 || speed == 2 ? static_cast<float>(speed) : 1.f);
}

void PageSetup::OnSetSpeed() {
    auto* slider = ComponentAt<Platform::Slider>(kRoot + "Speed/Slider");
    if (slider == nullptr) return;
    // The slider moves in whole steps from 0 to 2, so the cast drops no fraction.
    Config::SetSpeedVal(static_cast<int>(slider->value()));
}

// Puts the stored seed into the field whatever it held, and shows the field only for manual
// dealing (type 1).
void PageSetup::SetShuffle() {
    const int type = Config::GetDealType();
    ShowCheck("DealCard/txtRandom", type == 0);
    ShowCheck("DealCard/txtManual", type == 1);
    if (Platform::InputField* field = SeedField()) {
        field->SetTextWithoutNotify(std::to_string(Config::GetManualSeed()));
        field->node().SetActive(type == 1);
    }
}

void PageSetup::onDealType(int type) {
    Config::SetDealType(type);
    SetShuffle();
}

void PageSetup::SetShowBanner() {
    const int style = Config::GetShowBannerStyle();
    ShowCheck("ShowBanner/txtPlay", style == 0);
    ShowCheck("ShowBanner/txtBoard", style == 1);
}

void PageSetup::onShowBanner(int type) {
    Config::SetShowBannerStyle(type);
    SetShowBanner();
}

// The toggles read "mute": on while the sound is off.
void PageSetup::SetSoundIcon() {
    // With a notification, this would call onToggleSound and flip the stored setting again.
    if (auto* t = ComponentAt<Platform::Toggle>(kRoot + "chkSound"))
        t->SetIsOnWithoutNotify(!Config::GetSoundOnOff());
}

// Flips the stored value and does not read the toggle. With sound on the toggle is off; a tap
// turns it on, false is stored, and SetSoundIcon sets the toggle to !false, which agrees.
void PageSetup::onToggleSound() {
    Config::SetSound(!Config::GetSoundOnOff());
    SetSoundIcon();
}

void PageSetup::SetMusicIcon() {
    if (auto* t = ComponentAt<Platform::Toggle>(kRoot + "chkMusic"))
        t->SetIsOnWithoutNotify(!Config::GetMusicOnOff());
}

void PageSetup::onToggleMusic() {
    Config::SetMusic(!Config::GetMusicOnOff());
    SetMusicIcon();
}

// Only asks the question. The flag tells Update that the next answer belongs to the reset and not
// to some other message box.
void PageSetup::onReset() {
    MsgBox::Show("setup.resetrecordconfirm", 2, "", /*destructive=*/true);
    bAskReset = true;
}

void PageSetup::Update(float /*dt*/) {
    // The order of the tests matters: a message box gets the keys first, and Back leaves the page
    // only when the box had no use for them.
    if (!shown_.Now() && !PageKeys::AnswerMsgBox() && PageKeys::BackPressed()) onHome();
    if (!bAskReset || MsgBox::IsShow()) return;
    // Cleared before the answer is read, so one question leads to at most one reset; any key but 1
    // drops the request.
    bAskReset = false;
    if (MsgBox::GetPressedKey() == 1) afterKillIDStatus();
}

void PageSetup::ResetData() {
    afterKillIDStatus();
}

void PageSetup::afterKillIDStatus() {
    {
        // The records and the saved boards go together, or neither does.
        Platform::WriteGroup group;
        HistoryData::ResetAllRecord(Platform::Context::Current().prefs());
        RoundScores::ClearAll();
        Tandor::ClearAllSession();
    }
    // Shown after the inner block, so the write group has ended before the player is told the
    // reset is done.
    MsgBox::Show("setup.resetdone", 0, "");
}

void PageSetup::onHelp() {
    Navigation::Go("PageSetup", "help");
}

void PageSetup::onAbout() {
    Navigation::Go("PageSetup", "about");
}

// Reached by the home button and by the Back key. The text is read from the field itself, and a
// rejected text does not stop the player from leaving.
void PageSetup::onHome() {
    if (Platform::InputField* field = SeedField()) {
        const std::string text = field->text();
        if (std::optional<int32_t> seed = ParseSeed(text)) {
            Config::SetManualSeed(*seed);
        } else {
            RejectSeedText(text);
        }
    }
    Navigation::Go("PageSetup", "home");
}

void PageSetup::RejectSeedText(const std::string& text) {
    Platform::Log("PageSetup: seed text \"" + text +
                  "\" is not a 32-bit decimal number; the stored seed " +
                  std::to_string(Config::GetManualSeed()) + " stays");
    // Writes the stored seed over the rejected text.
    SetShuffle();
}

// curdbgidx counts the right taps in a row, with -1 for no run. It is raised to 0 before it serves
// as an index. After two right taps it is 2, so the third is compared with entry 2; a wrong tap
// ends the run.
void PageSetup::OnSecret(int idx) {
    if (curdbgidx == -1) curdbgidx = 0;
    if (idx == kSecretSequence[static_cast<size_t>(curdbgidx)]) {
        ++curdbgidx;
    } else {
        curdbgidx = -1;
    }
    if (curdbgidx == static_cast<int32_t>(kSecretSequence.size())) {
        Config::IsDevelopmentBuild() = true;
        Tandor::AddDbgStr("Enable development flag");
        // Needed after a full run: the count equals the sequence's size here, and the next tap
        // would read past its end.
        curdbgidx = -1;
    }
}

// Expects a list with the notification's name first and its sender second, and ignores anything
// else.
void PageSetup::OnNotification(const Platform::MessageArg& retobj) {
    const auto* list = Platform::ArgList(retobj);
    if (list == nullptr) return;
    const std::string* notif = StringAt(*list, 0);
    const std::string* from = StringAt(*list, 1);
    if (notif != nullptr && from != nullptr && *from == "PageSetup" &&
        *notif == "SendDeleteIDStatus")
        afterKillIDStatus();
}

// Chooses among three states: hidden without an available video, viewed while a reward period
// runs, and otherwise offered.
void PageSetup::InitRewardVideoObj() {
    Platform::Button* button = reward_.button();
    if (button == nullptr) return;
    if (reward_.video() == nullptr || !reward_.video()->RewardVideoAvailable()) {
        reward_.Hide();
        return;
    }
    button->node().SetActive(true);
    if (reward_.InRewardingPeriod())
        OnRewardVideoViewed();
    else
        OnRewardAvailable();
}

void PageSetup::OnRewardAvailable() {
    // A loaded video is not offered while its reward runs.
    if (reward_.InRewardingPeriod()) return;
    reward_.Offer();
}

void PageSetup::OnRewardVideoViewed() {
    reward_.Viewed();
    // A placeholder until the next OnRewardTimer call brings the seconds left.
    reward_.SetTimer("--:--");
}

void PageSetup::OnRewardTimer(int sec) {
    reward_.Countdown(sec);
}

void PageSetup::OnPauseBanner() {
    reward_.Press();
}
