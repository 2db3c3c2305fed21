#pragma once
// The application's log: each line to standard error and appended to
// "tandor.log" in the data directory, flushed per line so a kill loses
// nothing. A log grown past 1 MiB is moved to "tandor.log.1" at start.
#include <string>

namespace Platform {

class Context;

// Installs the sink on `ctx`. When the file cannot be opened the log goes to
// standard error only, and says so; returns false then.
bool InstallFileLog(Context& ctx, const std::string& dataDir, bool toStderr = true);

}  // namespace Platform
