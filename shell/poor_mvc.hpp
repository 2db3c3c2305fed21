#pragma once
// A registry of page nodes by name, and notifications delivered to them.
#include <map>
#include <string>

#include "platform/scene.hpp"

// A receiver of notifications. Delivery is by name ("OnNotification"), so a
// page may answer without deriving from this.
class IListener {
  public:
    virtual ~IListener() = default;
    // cmd_param is the list [notif, from, param].
    virtual void OnNotification(const Platform::MessageArg& cmd_param) = 0;
};

class PoorMVC {
  public:
    // Registration name -> page root node. Entries are never removed.
    static std::map<std::string, Platform::Node*>& mapObj();
    // A second registration under a name replaces the first.
    static void Bind(Platform::Node* go, const std::string& name);
    // Logs the notification and makes the by-name call OnNotification with
    // [notif, from, param] on the target's node; an unknown target or one
    // whose node is gone is logged and dropped.
    static void SendNotification(const std::string& target, const std::string& notif,
                                 const std::string& from, const Platform::MessageValue& param = {});
};
