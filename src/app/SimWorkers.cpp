/*
 * Runs numbered units of work in child processes and collects one text line of answer per unit. In
 * the parent, RunUnitsInWorkers builds a Pool that spawns the workers, gives each a first unit and
 * then sits in poll; an accepted answer makes that worker receive its next unit, so quicker
 * workers take more. In the child, ServeUnits reads unit numbers and writes back the number, a
 * space and the answer. The first failure text set in the pool ends the run, and destroying the
 * pool kills and reaps the workers still alive.
 */
#include "app/SimWorkers.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <optional>
#include <thread>

extern char** environ;

namespace Vantor::App {

namespace {

constexpr int kAnswerDescriptor = 3;

// The parent's view of one child. A pid of -1 means there is no process to kill or reap, and a
// descriptor of -1 means that end is closed.
struct Worker {
    pid_t pid = -1;
    int send = -1;     // the worker's standard input
    int receive = -1;  // the worker's answers
    // Bytes received after the last complete line; an answer may arrive split over several reads.
    std::string pending;
    std::optional<std::size_t> unit;  // handed out, not answered yet
};

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A pipe may take only part of the text, so this continues from the last byte written until
// everything is out. False means the reader can no longer be served.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The digits must fill the whole range: "12" gives 12, while "12x", an empty range or a number too
// large for size_t gives nullopt.
std::optional<std::size_t> ParseIndex(const char* begin, const char* end) {
    std::size_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (begin == end || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

// Starts one worker with its input and answer pipes; pid -1 when it failed.
Worker Spawn(const WorkerPool& pool) {
    Worker worker;
    int toWorker[2] = {-1, -1};
    int fromWorker[2] = {-1, -1};
    // Close-on-exec keeps later workers from inheriting these ends. A stray copy of a write end
    // would hide the end of input from a worker whose pipe the parent has closed.
    if (::pipe2(toWorker, O_CLOEXEC) != 0) return worker;
    if (::pipe2(fromWorker, O_CLOEXEC) != 0) {
        CloseFd(toWorker[0]);
        CloseFd(toWorker[1]);
        return worker;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves the copies open across exec; the pipe ends themselves close.
    posix_spawn_file_actions_adddup2(&actions, toWorker[0], STDIN_FILENO);
    // This must follow the copy to standard input: toWorker[0] may itself be descriptor 3, which
    // this step overwrites.
    posix_spawn_file_actions_adddup2(&actions, fromWorker[1], kAnswerDescriptor);
    std::vector<std::string> args;
    args.push_back(pool.executable.string());
    args.insert(args.end(), pool.arguments.begin(), pool.arguments.end());
    // The pointers refer into the strings of args, so args must be complete before this and must
    // outlive the spawn call.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends. If it kept fromWorker[1] open, reading would never report
    // the end of a dead worker's answers.
    CloseFd(toWorker[0]);
    CloseFd(fromWorker[1]);
    if (failed != 0) {
        CloseFd(toWorker[1]);
        CloseFd(fromWorker[0]);
        // posix_spawn returns its error number instead of setting errno, and Run builds its
        // message from errno.
        errno = failed;
        return worker;
    }
    worker.pid = pid;
    worker.send = toWorker[1];
    worker.receive = fromWorker[0];
    return worker;
}

std::string ExitText(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const char* name = ::strsignal(signal);
        return "was killed by signal " + std::to_string(signal) +
               (name ? " (" + std::string(name) + ")" : "");
    }
    if (WIFEXITED(status)) return "exited with code " + std::to_string(WEXITSTATUS(status));
    return "stopped";
}

class Pool {
  public:
    Pool(const WorkerPool& pool, const std::vector<std::size_t>& order, const AcceptUnit& accept,
         const DescribeUnit& describe)
        : m_pool(pool), m_order(order), m_accept(accept), m_describe(describe) {}

    ~Pool() { StopAll(); }

    std::string Run() {
        if (m_order.empty()) return {};
        // Never more workers than units, and at least one: 8 workers for 3 units starts 3, and a
        // setting of 0 starts 1.
        const std::size_t count =
            std::min<std::size_t>(m_order.size(), static_cast<std::size_t>(std::max(m_pool.workers, 1)));
        for (std::size_t i = 0; i < count; ++i) {
            m_workers.push_back(Spawn(m_pool));
            if (m_workers.back().pid < 0)
                return "could not start worker " + std::to_string(i + 1) + " (" + m_pool.executable.string() +
                       "): " + std::strerror(errno);
        }
        // Units go out only once m_workers has stopped growing; Name and Wait rely on the
        // addresses of its elements.
        for (Worker& worker : m_workers) HandOut(worker);
        while (m_failure.empty() && Open() > 0) Wait();
        if (m_failure.empty() && m_answered < m_order.size())
            m_failure =
                "the workers ended with " + std::to_string(m_order.size() - m_answered) + " units unanswered";
        return m_failure;
    }

  private:
    std::size_t Open() const {
        std::size_t open = 0;
        for (const Worker& worker : m_workers) open += worker.receive >= 0 ? 1 : 0;
        return open;
    }

    std::string Name(const Worker& worker) const {
        const auto index = static_cast<std::size_t>(&worker - m_workers.data());
        return "worker " + std::to_string(index + 1) + " (pid " + std::to_string(worker.pid) + ")";
    }

    std::string UnitName(std::size_t unit) const {
        return "unit " + std::to_string(unit) + " (" + m_describe(unit) + ")";
    }

    void HandOut(Worker& worker) {
        if (m_next >= m_order.size()) {
            CloseFd(worker.send);  // no more work: the worker exits
            return;
        }
        worker.unit = m_order[m_next++];
        // A worker that died already shows as the end of its answers.
        if (!WriteAll(worker.send, std::to_string(*worker.unit) + "\n")) CloseFd(worker.send);
    }

    void Wait() {
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (Worker& worker : m_workers) {
            if (worker.receive < 0) continue;
            fds.push_back(pollfd{worker.receive, POLLIN, 0});
            owners.push_back(&worker);
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno != EINTR)
                m_failure = std::string("waiting for the workers failed: ") + std::strerror(errno);
            return;
        }
        // Any event leads to Read, not just POLLIN, because a hang-up with no data left must also
        // reach the end-of-file path.
        for (std::size_t i = 0; i < fds.size() && m_failure.empty(); ++i)
            if (fds[i].revents != 0) Read(*owners[i]);
    }

    void Read(Worker& worker) {
        char buffer[4096];
        const ssize_t n = ::read(worker.receive, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) return;
        if (n <= 0) {
            Ended(worker);
            return;
        }
        worker.pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; m_failure.empty() && (end = worker.pending.find('\n')) != std::string::npos;) {
            const std::string line = worker.pending.substr(0, end);
            worker.pending.erase(0, end + 1);
            Answer(worker, line);
        }
    }

    void Answer(Worker& worker, const std::string& line) {
        const std::size_t space = line.find(' ');
        const std::optional<std::size_t> unit =
            ParseIndex(line.data(), line.data() + (space == std::string::npos ? line.size() : space));
        if (!worker.unit) {
            m_failure = Name(worker) + " answered with no unit handed out: '" + line.substr(0, 80) + "'";
            return;
        }
        // With unit 12 handed out, "12 abc" passes and "abc" goes to m_accept; "13 abc" or a bare
        // "12" ends the run.
        if (!unit || *unit != *worker.unit || space == std::string::npos) {
            m_failure = Name(worker) + " gave an unreadable answer for " + UnitName(*worker.unit) + ": '" +
                        line.substr(0, 80) + "'";
            return;
        }
        if (std::string refused = m_accept(*unit, line.substr(space + 1)); !refused.empty()) {
            m_failure = UnitName(*unit) + " failed in " + Name(worker) + ": " + refused;
            return;
        }
        ++m_answered;
        // Cleared before HandOut, so that a worker left without work can exit with code 0 and
        // Ended does not report a lost unit.
        worker.unit.reset();
        HandOut(worker);
    }

    void Ended(Worker& worker) {
        CloseFd(worker.receive);
        CloseFd(worker.send);
        int status = 0;
        while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Name prints the pid, so the text is taken before the pid is reset. The reset then keeps
        // StopAll from signalling a reaped pid that the system may have reused.
        const std::string name = Name(worker);
        worker.pid = -1;
        // Leaving with a unit unanswered is a failure even with exit code 0.
        if (worker.unit)
            m_failure = name + " " + ExitText(status) + " while running " + UnitName(*worker.unit);
        else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            m_failure = name + " " + ExitText(status) + " after its last unit";
    }

    void StopAll() {
        for (Worker& worker : m_workers) {
            CloseFd(worker.send);
            CloseFd(worker.receive);
            if (worker.pid < 0) continue;
            ::kill(worker.pid, SIGKILL);
            int status = 0;
            while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
            }
            worker.pid = -1;
        }
    }

    // These four are references, so the caller's objects must outlive the pool.
    const WorkerPool& m_pool;
    const std::vector<std::size_t>& m_order;
    const AcceptUnit& m_accept;
    const DescribeUnit& m_describe;
    std::vector<Worker> m_workers;
    // A position in m_order, not a unit number.
    std::size_t m_next = 0;
    std::size_t m_answered = 0;
    std::string m_failure;
};

}  // namespace

std::string RunUnitsInWorkers(const WorkerPool& pool, const std::vector<std::size_t>& order,
                              const AcceptUnit& accept, const DescribeUnit& describe) {
    // Writing to a dead worker would otherwise raise SIGPIPE and end this process; ignored, the
    // write fails and the death shows up in Read. The setting is process-wide and is inherited by
    // the spawned workers.
    struct sigaction ignore {};
    struct sigaction saved {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &saved);
    std::string failure;
    {
        // The inner scope destroys the pool, and so reaps the workers, before the old SIGPIPE
        // handling returns.
        Pool running(pool, order, accept, describe);
        failure = running.Run();
    }
    ::sigaction(SIGPIPE, &saved, nullptr);
    return failure;
}

// Returns 0 when the input ends on a line boundary, and 1 on a failed read or write, a malformed
// number or a cut-off line. The answer text must contain no newline, since the parent splits on
// it.
int ServeUnits(int in, int out, const std::function<std::string(std::size_t unit)>& answer) {
    std::string pending;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return 1;
        if (n == 0) return pending.empty() ? 0 : 1;
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::optional<std::size_t> unit = ParseIndex(pending.data(), pending.data() + end);
            pending.erase(0, end + 1);
            if (!unit) return 1;
            if (!WriteAll(out, std::to_string(*unit) + " " + answer(*unit) + "\n")) return 1;
        }
    }
}

std::int32_t AvailableCores() {
    // The affinity mask counts only the cores this process may use: pinned to 2 of 16, it gives 2.
    // The fallback may report 0 when the number is unknown, hence the minimum of 1.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
    return static_cast<std::int32_t>(std::max(std::thread::hardware_concurrency(), 1u));
}

}  // namespace Vantor::App
