#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace engine {
namespace {

// The process id the holder wrote, or 0.
long ReadHolder(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof(text) - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return pid > 0 ? pid : 0;
}

bool TryLock(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace

FolderLock::FolderLock(FolderLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    Release();
}

void FolderLock::Release() {
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));  // closing the last descriptor drops the lock
}

FolderLock::Outcome FolderLock::Acquire(const std::filesystem::path& lockFile) {
    Outcome outcome;
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        outcome.error = "cannot open the lock file " + lockFile.string() + ": " + std::strerror(errno);
        return outcome;
    }
    if (!TryLock(fd)) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            outcome.heldElsewhere = true;
            outcome.holder = ReadHolder(fd);
            outcome.error = lockFile.parent_path().string() + " is in use by process " +
                            (outcome.holder > 0 ? std::to_string(outcome.holder) : std::string("(unknown)"));
        } else {
            outcome.error = "cannot lock " + lockFile.string() + ": " + std::strerror(error);
        }
        ::close(fd);
        return outcome;
    }
    // The holder's id, for the message of a second process.
    const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds all the same; only the message of a second process loses the id.
    }
    outcome.lock = FolderLock(fd);
    return outcome;
}

bool FolderLock::IsHeld(const std::filesystem::path& lockFile, long& holder) {
    holder = 0;
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // no lock file: no process has ever locked this folder
    const bool held = !TryLock(fd) && errno == EWOULDBLOCK;
    if (held) holder = ReadHolder(fd);
    ::close(fd);  // drops the lock taken to check, if any
    return held;
}

}  // namespace engine
