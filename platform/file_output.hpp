#pragma once
// Writing a file the player named on the command line: only a new path or a
// regular file is written (never a device, a pipe, a directory or through a
// symbolic link), the bytes go to a temporary file beside it that is moved
// over the target once complete, and a failed write leaves nothing behind.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

// Empty when `path` may be written: nothing is there yet, or a regular file
// (not a symbolic link) is. Otherwise what is there.
std::string OutputPathProblem(const std::string& path);

// The write(2) the bytes go through; a test passes one that fails.
using WriteFn = std::function<ssize_t(int fd, const void* buf, size_t n)>;

// Writes `bytes` as the whole of `path` (checked with OutputPathProblem
// first). False, with `error` set, when anything fails; the target is then
// untouched and no temporary file is left.
bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& error,
                        const WriteFn& write = {});

}  // namespace Platform
