/*
 * Fetches the three sessions and the diagnostic lines from one state object of the current
 * platform context, so the accessors all share it. GetSession maps a level to a session, and the
 * lines gathered by AddDbgStr feed the overlay.
 */
#include "core/tandor.hpp"

#include <memory>

#include "core/selection.hpp"
#include "platform/context.hpp"
#include "shell/config.hpp"

namespace Bridge::Base {

namespace {
struct TandorState {
    TandorGame session0{"0"};
    TandorGame session1{"1"};
    TandorGame session2{"2"};
    std::vector<std::string> dbgstr;
};
TandorState& State() {
    return Platform::Context::Current().State<TandorState>();
}
}  // namespace

TandorGame& Tandor::BridgeSession0() {
    return State().session0;
}
TandorGame& Tandor::BridgeSession1() {
    return State().session1;
}
TandorGame& Tandor::BridgeSession2() {
    return State().session2;
}
std::vector<std::string>& Tandor::dbgstr() {
    return State().dbgstr;
}

TandorGame& Tandor::GetSession(int level) {
    // Once -1 is replaced, a level other than 1 or 2 falls through to session 0.
    if (level == -1) level = SelectedLevel();
    if (level == 2) return BridgeSession2();
    if (level == 1) return BridgeSession1();
    return BridgeSession0();
}

void Tandor::ClearAllSession() {
    Platform::WriteGroup group;
    for (TandorGame* g : {&BridgeSession0(), &BridgeSession1(), &BridgeSession2()})
        g->PX_ClearState();
    for (TandorGame* g : {&BridgeSession0(), &BridgeSession1(), &BridgeSession2()})
        g->DeleteState();
}

void Tandor::AddDbgStr(const std::string& str, int /*type*/) {
    if (!Config::IsDevelopmentBuild()) return;
    Platform::Log(str);
    auto& lines = dbgstr();
    if (str.size() < 30) {
        lines.push_back(str);
    } else {
        // A 40-character text becomes its first 28 characters and a second line of 13, counting
        // the leading space.
        lines.push_back(str.substr(0, 28));
        lines.push_back(" " + str.substr(28));
    }
}

std::vector<std::string> Tandor::DbgLinesToShow() {
    const auto& lines = dbgstr();
    // The size test keeps the unsigned subtraction from wrapping: 20 lines start at index 5, 10
    // lines at 0.
    size_t from = lines.size() > 15 ? lines.size() - 15 : 0;
    return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()};
}

Tandor::DbgOverlay Tandor::ShowDbgStr(int screenWidth) {
    DbgOverlay o;
    o.labelFontSize = static_cast<int>(screenWidth / 1920.0 * 30);
    o.fieldFontSize = static_cast<int>(screenWidth / 1920.0 * 40);
    int y = 100;
    for (std::string& line : DbgLinesToShow()) {
        // Moving is harmless here, because DbgLinesToShow returned copies and the stored lines
        // stay intact.
        o.labels.push_back({std::move(line), 1200, y, 700, o.fieldFontSize});
        y += o.fieldFontSize;
    }
    return o;
}

}  // namespace Bridge::Base
