/*
 * Tracks spells of failed writes: WriteFailed() counts each failure but records and tells only the
 * first, until WriteSaved() clears the problem and so lets the next failure be told.
 */
#include "platform/prefs.hpp"

#include "platform/context.hpp"

namespace Platform {

void Prefs::SetProblemListener(std::function<void(const StoreProblem&)> listener) {
    listener_ = std::move(listener);
    if (problem_ && listener_) listener_(problem_);
}

void Prefs::WriteFailed(StoreProblem::Kind kind, const std::string& detail) {
    ++failedWrites_;
    if (problem_) return;  // this spell was told already
    problem_ = StoreProblem{kind, detail};
    if (listener_) listener_(problem_);
}

void Prefs::WriteSaved() {
    problem_ = StoreProblem{};
}

WriteGroup::WriteGroup() : WriteGroup(Context::Current().prefs()) {}

}  // namespace Platform
