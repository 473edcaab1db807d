// The data folder's lock, between two processes: the second is refused and
// learns the first one's id, and the lock ends with the process that held it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/FolderLock.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;

// A child process that takes the lock, reports through a pipe and holds it
// until the parent closes its end of a second pipe.
class LockingChild {
  public:
    explicit LockingChild(const fs::path& lockFile) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            engine::FolderLock::Outcome outcome = engine::FolderLock::Acquire(lockFile);
            const char status = outcome.lock.held() ? 'y' : 'n';
            (void)!::write(ready[1], &status, 1);
            char byte = 0;
            (void)!::read(release[0], &byte, 1);  // returns when the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char status = 0;
        m_locked = ::read(ready[0], &status, 1) == 1 && status == 'y';
        ::close(ready[0]);
    }
    ~LockingChild() { End(); }

    void End() {
        if (m_pid <= 0) return;
        ::close(m_release);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    pid_t pid() const { return m_pid; }
    bool locked() const { return m_locked; }

  private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_locked = false;
};

TEST(FolderLock, ASecondProcessIsRefusedAndLearnsTheHolder) {
    testsupport::ScratchFolder folder;
    const fs::path lockFile = folder.path() / "game.lock";
    LockingChild child(lockFile);
    ASSERT_TRUE(child.locked());

    engine::FolderLock::Outcome second = engine::FolderLock::Acquire(lockFile);
    EXPECT_FALSE(second.lock.held());
    EXPECT_TRUE(second.heldElsewhere);
    EXPECT_EQ(second.holder, child.pid());
    EXPECT_NE(second.error.find("process " + std::to_string(child.pid())), std::string::npos) << second.error;
    long holder = 0;
    EXPECT_TRUE(engine::FolderLock::IsHeld(lockFile, holder));
    EXPECT_EQ(holder, child.pid());

    // The holder ends: the lock goes with it, though the file stays.
    child.End();
    EXPECT_FALSE(engine::FolderLock::IsHeld(lockFile, holder));
    engine::FolderLock::Outcome third = engine::FolderLock::Acquire(lockFile);
    ASSERT_TRUE(third.lock.held()) << third.error;
    EXPECT_FALSE(third.heldElsewhere);
    // Released, the lock can be taken again.
    third.lock.Release();
    EXPECT_TRUE(engine::FolderLock::Acquire(lockFile).lock.held());
}

TEST(FolderLock, CheckingCreatesNothingAndAFailureIsReported) {
    testsupport::ScratchFolder folder;
    long holder = 7;
    EXPECT_FALSE(engine::FolderLock::IsHeld(folder.path() / "game.lock", holder));
    EXPECT_EQ(holder, 0);
    EXPECT_TRUE(fs::is_empty(folder.path()));

    engine::FolderLock::Outcome outcome =
        engine::FolderLock::Acquire(folder.path() / "missing" / "game.lock");
    EXPECT_FALSE(outcome.lock.held());
    EXPECT_FALSE(outcome.heldElsewhere);
    EXPECT_NE(outcome.error.find("cannot open the lock file"), std::string::npos) << outcome.error;
}

}  // namespace
