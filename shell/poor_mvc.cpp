/*
 * Registers nodes under names in the current game's state and delivers notifications to them by
 * name. Bind must come before SendNotification for a target, and it fills two maps together: plain
 * pointers for callers of mapObj, and references that reveal whether a node still exists, which
 * delivery relies on.
 */
#include "shell/poor_mvc.hpp"

#include "platform/context.hpp"
#include "shell/game.hpp"

namespace {
struct PoorMVCState {
    std::map<std::string, Platform::Node*> mapObj;
    // Liveness of each registered node: a node destroyed since its
    // registration must not be called.
    std::map<std::string, Platform::NodeRef> refs;
};
PoorMVCState& State() {
    return Shell::Game::Current().State<PoorMVCState>();
}
}  // namespace

std::map<std::string, Platform::Node*>& PoorMVC::mapObj() {
    return State().mapObj;
}

void PoorMVC::Bind(Platform::Node* go, const std::string& name) {
    PoorMVCState& s = State();
    s.mapObj[name] = go;
    // Binding null keeps the name registered with an empty reference, so a later send is dropped
    // as not found.
    s.refs[name] = go ? go->Ref() : Platform::NodeRef();
}

void PoorMVC::SendNotification(const std::string& target, const std::string& notif,
                               const std::string& from, const Platform::MessageValue& param) {
    Platform::Log("SendNotification: " + notif + "(" + from + ") => (" + target + ")");
    PoorMVCState& s = State();
    auto it = s.refs.find(target);
    // An unknown name logs this hint and then the general message below; a destroyed node logs
    // just the latter.
    if (it == s.refs.end())
        Platform::Log("->->->->-> target " + target + " does not exist, call PoorMVC.Bind(\"" +
                      target + "\") first");
    Platform::Node* node = it == s.refs.end() ? nullptr : it->second.get();
    if (!node) {
        Platform::Log("PoorMVC::SendNotification target not found");
        return;
    }
    std::vector<Platform::MessageValue> cmd{notif, from, param};
    node->SendMessage("OnNotification", cmd);
}
