/*
 * Reaches the selected level and debug switch through the current platform context, returning
 * references so callers can change them in place.
 */
#include "core/selection.hpp"

#include "platform/context.hpp"

namespace Bridge::Base {

namespace {
struct SelectionState {
    int lvlSelect = 0;
    bool debugBuild = false;
};
SelectionState& State() { return Platform::Context::Current().State<SelectionState>(); }
}  // namespace

int& SelectedLevel() { return State().lvlSelect; }
bool& DebugSwitch() { return State().debugBuild; }

}  // namespace Bridge::Base
