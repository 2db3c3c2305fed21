#pragma once
// What the start page owns and the rules model reads: the selected level and
// the debug switch that lets DebugLog lines through.
namespace Bridge::Base {

int& SelectedLevel();
bool& DebugSwitch();

}  // namespace Bridge::Base
