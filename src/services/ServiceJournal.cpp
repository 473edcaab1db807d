/*
 * Turns one event into one line of text and puts it at the end of a size-capped file. Append
 * builds the line with its time and picks the path from the current data folder; AppendWhole does
 * the file work in a fixed order: check the length, open, measure, rotate if full, repair an
 * unfinished last line, write. The size measured before the write is what a failed write is cut
 * back to. Append alone logs, using m_failedPath to tell the first failure on a path from its
 * repeats.
 */
#include "services/ServiceJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "services/KelvoSDK.h"

namespace Kelvo {
namespace {

// An open file descriptor, closed when it goes.
class FileHandle {
  public:
    // Takes ownership of `fd`. A failed open's -1 is accepted and then reads as not open.
    explicit FileHandle(int fd) : m_fd(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { Close(); }
    int fd() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    void Close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    // Closes the held descriptor first, so passing the one already held would store a closed
    // number.
    void Reset(int fd) {
        Close();
        m_fd = fd;
    }

  private:
    int m_fd = -1;
};

int OpenForAppend(const std::filesystem::path& path) {
    int fd = -1;
    do {
        // Read access is needed for the later look at the last byte, and O_APPEND makes each write
        // land at the end of the file. A signal during the call only causes another try.
        fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Reads errno, so it must be called straight after the failing call.
std::string Cause(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

std::string UtcText(std::int64_t utcSeconds) {
    using namespace std::chrono;
    const sys_seconds instant{seconds{utcSeconds}};
    // floor rounds down for negative counts too, which keeps the time of day positive: -1 gives
    // day 1969-12-31 and 23:59:59.
    const sys_days day = floor<days>(instant);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> time{instant - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()));
    return text;
}

std::filesystem::path ServiceJournal::RotatedPath(const std::filesystem::path& path) {
    std::filesystem::path rotated = path;
    // Appends to the file name itself: "social.jsonl" becomes "social.jsonl.1", where /= would
    // name a child of it.
    rotated += ".1";
    return rotated;
}

bool ServiceJournal::AppendWhole(const std::filesystem::path& path, std::string_view text,
                                 std::uint64_t maxBytes, std::string& error) {
    // Tested before the open, so an oversized line neither creates a file nor causes a rotation.
    if (text.size() > maxBytes) {
        error = "a line of " + std::to_string(text.size()) + " bytes is longer than the journal cap of " +
                std::to_string(maxBytes) + " bytes";
        return false;
    }
    FileHandle file(OpenForAppend(path));
    if (!file.isOpen()) {
        error = Cause("cannot open", path);
        return false;
    }
    struct stat status {};
    if (::fstat(file.fd(), &status) != 0) {
        error = Cause("cannot read the size of", path);
        return false;
    }
    // The size, the rotation and the cut back have a meaning only for a regular file, not for a
    // pipe or a device.
    if (!S_ISREG(status.st_mode)) {
        error = path.string() + " is not a regular file";
        return false;
    }
    auto sizeBefore = static_cast<std::uint64_t>(status.st_size);

    // Reaching the cap exactly is allowed: with a cap of 100 and 90 bytes present, 10 more are
    // appended and 11 rotate. An empty file is not rotated, since the line is already known to
    // fit.
    if (sizeBefore > 0 && sizeBefore + text.size() > maxBytes) {
        // Full: this file becomes the one older generation and the line starts a new one.
        file.Close();
        const std::filesystem::path rotated = RotatedPath(path);
        if (::rename(path.c_str(), rotated.c_str()) != 0) {
            error =
                "cannot rotate " + path.string() + " to " + rotated.string() + ": " + std::strerror(errno);
            return false;
        }
        file.Reset(OpenForAppend(path));
        if (!file.isOpen()) {
            error = Cause("cannot open", path);
            return false;
        }
        // Measured again because the size of the old file no longer applies to the one just
        // opened.
        if (::fstat(file.fd(), &status) != 0) {
            error = Cause("cannot read the size of", path);
            return false;
        }
        sizeBefore = static_cast<std::uint64_t>(status.st_size);
    }

    // A file left ending inside a line (a crash during a write, an older
    // version) gets its line ended first, so the new line stands on its own.
    std::string_view out = text;
    // Declared outside the block because `out` may view it until the write loop ends.
    std::string separated;
    if (sizeBefore > 0) {
        char last = '\n';
        // `last` starts as a newline, so a failed read adds nothing.
        if (::pread(file.fd(), &last, 1, static_cast<off_t>(sizeBefore - 1)) == 1 && last != '\n') {
            separated = "\n";
            separated += text;
            out = separated;
        }
    }

    std::size_t written = 0;
    int writeErrno = 0;
    while (written < out.size()) {
        const ssize_t n = ::write(file.fd(), out.data() + written, out.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            writeErrno = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (written == out.size()) return true;

    // Cut short: take back what reached the file, so no partial line stays and
    // the next line is not glued to it.
    error = "cannot append to " + path.string() + ": " + std::strerror(writeErrno);
    // sizeBefore was taken before the repairing newline, so that newline is removed as well.
    if (written > 0 && ::ftruncate(file.fd(), static_cast<off_t>(sizeBefore)) != 0)
        error += "; cutting back the partial line failed: " + std::string(std::strerror(errno));
    return false;
}

bool ServiceJournal::Append(std::int64_t utcSeconds, const nlohmann::ordered_json& line) {
    const std::filesystem::path& folder = KelvoSDK::DataFolder();
    // Having no folder is a normal state, so it is not logged.
    if (folder.empty()) return false;
    const std::filesystem::path path = folder / m_fileName;

    nlohmann::ordered_json out;
    out["time"] = UtcText(utcSeconds);
    // The object keeps insertion order, so "time" stays first. A "time" member in `line` would
    // replace the value but not the position.
    out.update(line);
    // Replacing invalid UTF-8 keeps dump() from throwing on odd event names.
    const std::string text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::error_code ec;
    // An error here is not examined, because the open in AppendWhole then fails and reports the
    // cause.
    std::filesystem::create_directories(folder, ec);
    const auto cap = static_cast<std::uint64_t>(KelvoSDK::Settings().journalMaxBytes);
    std::string error;
    if (AppendWhole(path, text, cap, error)) {
        m_failedPath.clear();
        return true;
    }
    // Compared by path, so a change of data folder during a run of failures logs again. A written
    // line clears the path and makes the next failure loud.
    if (m_failedPath != path) {
        m_failedPath = path;
        engine::Log::Warning("KelvoSDK - " + error + "; the event is not saved");
    }
    return false;
}

}  // namespace Kelvo
