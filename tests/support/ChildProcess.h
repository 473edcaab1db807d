#pragma once
// Runs the cornhole program built with the tests (CORNHOLE_BINARY) as a child
// process with its output and error streams kept apart, optionally under a
// file size limit (RLIMIT_FSIZE with SIGXFSZ ignored, so every write past the
// limit fails with EFBIG as on a full disk, even for root). Start leaves the
// child running; Stop ends it with SIGTERM and collects what it printed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ChildResult {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

struct ChildOptions {
    std::optional<rlim_t> fileSizeLimit;  // bytes any file may grow to
};

class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (m_pid > 0) Stop();
    }

    // Starts CORNHOLE_BINARY with these arguments; false when it could not.
    bool Start(const std::vector<std::string>& arguments, const ChildOptions& options = {}) {
        int outPipe[2], errPipe[2];
        if (::pipe2(outPipe, O_CLOEXEC) != 0) return false;
        if (::pipe2(errPipe, O_CLOEXEC) != 0) return false;
        std::vector<std::string> argv{CORNHOLE_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> pointers;
        for (std::string& argument : argv) pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid < 0) return false;
        if (m_pid == 0) {
            ::dup2(outPipe[1], STDOUT_FILENO);
            ::dup2(errPipe[1], STDERR_FILENO);
            if (options.fileSizeLimit) {
                ::signal(SIGXFSZ, SIG_IGN);  // an ignored signal stays ignored across exec
                rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            ::execv(pointers[0], pointers.data());
            ::_exit(127);
        }
        ::close(outPipe[1]);
        ::close(errPipe[1]);
        m_out = outPipe[0];
        m_err = errPipe[0];
        return true;
    }

    pid_t pid() const { return m_pid; }

    // Waits for the child to end on its own and collects its output.
    ChildResult Wait() { return Collect(false); }
    // Ends the child with SIGTERM (the program's interruption) and collects its output.
    ChildResult Stop() { return Collect(true); }

  private:
    ChildResult Collect(bool terminate) {
        ChildResult result;
        if (m_pid <= 0) return result;
        if (terminate) ::kill(m_pid, SIGTERM);
        pollfd fds[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
        std::string* sinks[2] = {&result.out, &result.err};
        int open = 2;
        while (open > 0) {
            if (::poll(fds, 2, -1) < 0) break;
            for (int i = 0; i < 2; ++i) {
                if (fds[i].fd < 0 || fds[i].revents == 0) continue;
                char buffer[4096];
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof(buffer));
                if (n > 0) {
                    sinks[i]->append(buffer, static_cast<std::size_t>(n));
                } else {
                    ::close(fds[i].fd);
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
};

// Runs the program to its end.
inline ChildResult RunChild(const std::vector<std::string>& arguments, const ChildOptions& options = {}) {
    ChildProcess child;
    if (!child.Start(arguments, options)) return {};
    return child.Wait();
}

}  // namespace testsupport
