#include "shell/selection.hpp"

#include "shell/game.hpp"

namespace Bridge::Base {

namespace {
struct SelectionState {
    int lvlSelect = -1;  // no level selected until the start page has been created
    bool debugBuild = false;
};
SelectionState& State() {
    return Shell::Game::Current().State<SelectionState>();
}
}  // namespace

int& SelectedLevel() {
    return State().lvlSelect;
}
bool& DebugSwitch() {
    return State().debugBuild;
}

}  // namespace Bridge::Base
