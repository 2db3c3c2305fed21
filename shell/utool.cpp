/*
 * Looks up scene nodes below the "Canvas" node and reports strings about the device. The root, the
 * init flag and the development id sit in one UToolState that is fetched from the current game
 * context on each access, so they belong to that context and not to the process. Both Find
 * overloads run Init first, and it searches for the root just once.
 */
#include "shell/utool.hpp"

#include <algorithm>
#include <cctype>

#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "shell/config.hpp"
#include "shell/game.hpp"

namespace UTool {

namespace {
struct UToolState {
    Platform::NodeRef objRoot;
    bool bInit = false;
    std::string uuid;
};
UToolState& State() {
    return Shell::Game::Current().State<UToolState>();
}

// Goes on after the inserted text, so a replacement is not scanned again. `from` must not be
// empty, since it would match at every position without end.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
}
}  // namespace

Platform::Node* objRoot() {
    return State().objRoot.get();
}
bool& bInit() {
    return State().bInit;
}
std::string& uuid() {
    return State().uuid;
}

void Init() {
    UToolState& s = State();
    if (s.bInit) return;
    // Set before the lookup, so a scene without "Canvas" is not searched again on every Find.
    s.bInit = true;
    if (Platform::Node* canvas = Platform::CurrentScene().FindByName("Canvas"))
        s.objRoot = canvas->Ref();
}

Platform::Node* Find(const std::string& name) {
    Init();
    Platform::Node* root = objRoot();
    return root ? root->Find(name) : nullptr;
}

Platform::Node* Find(Platform::Node* o, const std::string& name) {
    Init();
    return o ? o->Find(name) : nullptr;
}

std::string GetOSVer(bool replace_sp_ud) {
    std::string s = Platform::Context::Current().app().OperatingSystem();
    if (replace_sp_ud) std::replace(s.begin(), s.end(), ' ', '_');
    ReplaceAll(s, "Windows", "Win");
    // The names with an underscore match once spaces have been replaced: "Mac OS X" turns into
    // "Mac_OS_X" and then "Mac_X".
    ReplaceAll(s, "Mac_OS", "Mac");
    ReplaceAll(s, "iPhone_OS", "iOS");
    ReplaceAll(s, "Android_OS", "Android");
    return s;
}

bool IsNetworkAvailable() {
    return Platform::Context::Current().app().NetworkReachable();
}

std::string GetUniqueID() {
    if (!Config::IsDevelopmentBuild()) return Platform::Context::Current().app().DeviceUniqueId();
    std::string& id = State().uuid;
    if (id.empty()) {
        id = Platform::Context::Current().app().NewGuid();
        // The unsigned char parameter keeps tolower's argument in its valid range.
        std::transform(id.begin(), id.end(), id.begin(),
                       [](unsigned char c) { return std::tolower(c); });
    }
    return id;
}

}  // namespace UTool
