/*
 * Checks the target path, then puts the new content in place with a single rename. The temporary
 * file sits in the target's directory and must pass the mode change, the writes, the sync and the
 * close before it is moved. The first failure stores the errno text and clears ok, which skips the
 * remaining steps except the close and leads to the unlink.
 */
#include "platform/file_output.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Platform {

namespace {

std::string Errno(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

}  // namespace

std::string OutputPathProblem(const std::string& path) {
    if (path.empty()) return "no file name";
    struct stat st {};
    // lstat describes a link itself rather than what it points to, so the S_ISLNK test below can
    // match.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        return Errno(path);
    }
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISLNK(st.st_mode)) return path + " is a symbolic link";
    if (S_ISDIR(st.st_mode)) return path + " is a directory";
    if (S_ISFIFO(st.st_mode)) return path + " is a pipe";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return path + " is a device";
    return path + " is not a regular file";
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& error,
                        const WriteFn& write) {
    error = OutputPathProblem(path);
    if (!error.empty()) return false;

    const std::filesystem::path target(path);
    const std::filesystem::path dir =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // mkstemp overwrites the six X in place; "out/a.txt" gives the pattern "out/.a.txt.XXXXXX".
    std::string tmp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = Errno("cannot write in " + dir.string());
        return false;
    }
    // The new file gets what a plain create would give it, or keeps the
    // mode of the file it replaces.
    struct stat st {};
    mode_t mode;
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = true;
    auto fail = [&](const std::string& what) {
        error = Errno(what);
        ok = false;
    };
    if (::fchmod(fd, mode) != 0) fail(tmp);
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = write ? write(fd, bytes.data() + done, bytes.size() - done)
                                : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so one is supplied for the message.
            if (n == 0) errno = EIO;
            fail("cannot write " + path);
            break;
        }
        done += static_cast<size_t>(n);
    }
    // A full disk may only show when the data reach it.
    if (ok && ::fsync(fd) != 0) fail("cannot write " + path);
    // Closes after a failure too, but keeps the earlier error.
    if (::close(fd) != 0 && ok) fail("cannot write " + path);
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) fail("cannot replace " + path);
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

}  // namespace Platform
