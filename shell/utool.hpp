#pragma once
// Node lookup and the device's strings. (The settings store is UTool::GameData,
// shell/game_data.hpp; the texts are UTool::Loc, shell/loc.hpp.)
#include <cstdint>
#include <string>

#include "platform/scene.hpp"

namespace UTool {

// State, per context. objRoot answers nullptr once the root is gone.
Platform::Node* objRoot();
bool& bInit();
std::string& uuid();

// The first call looks up the node "Canvas" once; a root made later is
// never found.
void Init();
// The node at a "/"-separated path below "Canvas", or nullptr.
Platform::Node* Find(const std::string& name);
// The node at a path below `o`, or nullptr (also for no `o`).
Platform::Node* Find(Platform::Node* o, const std::string& name);

std::string GetOSVer(bool replace_sp_ud);
bool IsNetworkAvailable();
// The device id; in development mode a random GUID made once per run.
std::string GetUniqueID();

}  // namespace UTool
