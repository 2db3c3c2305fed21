#pragma once
// The thin layer over the preferences store through which every stored
// value of the game passes.
#include <string>

namespace UTool::GameData {

std::string Read(const std::string& key);
std::string Read(const std::string& key, const std::string& defstr);
int ReadInt(const std::string& key, int defval);
// Writes are saved to disk at once.
void Write(const std::string& key, const std::string& val);
void Write(const std::string& key, int val);
void Delete(const std::string& key);
bool Exist(const std::string& key);

}  // namespace UTool::GameData
