/*
 * Opens or creates the lock file, checks that it is a regular file and takes a non-blocking flock,
 * whose descriptor then belongs to the returned object.
 */
#include "platform/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Platform {

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::string& directory, Result& result,
                                                    std::string& why) {
    namespace fs = std::filesystem;
    result = Result::NoLock;
    std::error_code ec;
    // An error here is not examined, because the open below fails too and supplies the reason.
    fs::create_directories(directory, ec);
    const std::string path = (fs::path(directory) / "tandor.lock").string();
    // Never through a symbolic link, never blocking on a pipe put there.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    // A read-only place still locks on a lock file that is there.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path.c_str(), O_RDONLY | flags);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "the lock file is not a regular file";
        ::close(fd);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno before it is compared below.
        const int err = errno;
        why = std::strerror(err);
        ::close(fd);
        if (err == EWOULDBLOCK) result = Result::Held;
        return nullptr;
    }
    result = Result::Acquired;
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

// Closing the descriptor releases the flock. The file itself stays, ready for the next Acquire.
InstanceLock::~InstanceLock() {
    ::close(fd_);
}

}  // namespace Platform
