#pragma once
// An exclusive lock on a folder, held for the life of the object, so two
// processes never write the same files at once.
//
// Acquire opens (creating it when needed) a lock file and takes an exclusive
// flock on it without waiting; the holder writes its process id into the file.
// A second process gets `held = false` and the holder's id as read from the
// file (0 when it could not be read). The lock ends when the object goes or
// the process ends, however it ends (the system drops flock locks with the
// last descriptor), so a crashed holder never leaves the folder locked. The
// lock file itself stays: removing it would let two processes lock two
// different files of the same name.
//
// IsHeld checks the same lock without creating anything (a missing lock file
// means no process holds the lock). Main thread only.
#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
  public:
    struct Outcome;
    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    [[nodiscard]] static Outcome Acquire(const std::filesystem::path& lockFile);
    // True when a live process holds the lock; `holder` gets its id (0 if unknown).
    [[nodiscard]] static bool IsHeld(const std::filesystem::path& lockFile, long& holder);

    bool held() const { return m_fd >= 0; }
    void Release();

  private:
    explicit FolderLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

struct FolderLock::Outcome {
    FolderLock lock;    // held() when acquired
    long holder = 0;    // the process that holds it, when another one does (0 if unknown)
    std::string error;  // why it was not acquired (held elsewhere, or a failure of the system)
    bool heldElsewhere = false;
};

}  // namespace engine
