#pragma once
// One copy of the game per data directory: an advisory lock (flock) on
// "tandor.lock" there, which the kernel drops when the process ends however
// it ends, so a killed game never leaves the directory locked.
#include <memory>
#include <string>

namespace Platform {

class InstanceLock {
  public:
    enum class Result {
        Acquired,  // this process holds the directory
        Held,      // another process holds it
        NoLock,    // no lock file can be made there (read-only, not a directory, ...)
    };

    // Tries once, without waiting. The lock lasts as long as the object.
    static std::unique_ptr<InstanceLock> Acquire(const std::string& directory, Result& result,
                                                 std::string& why);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

  private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace Platform
