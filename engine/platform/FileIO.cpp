/*
 * Replaces, reads and sets aside whole files through POSIX calls, and reports each outcome as a
 * result value with a readable cause. The helpers share errno: a system call leaves it set and the
 * caller turns it into text before another call can change it. Writing goes through a temporary
 * file whose name pattern is also what the cleanup of stale files looks for, so the two must
 * agree. Both a write and the move of a damaged file end with a sync of the folder.
 */
#include "engine/platform/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

FileResult Fail(std::string what) {
    return {false, std::move(what), false};
}

// The default argument reads errno at the call, so call this straight after the failing step.
// Where a cleanup call comes between, save errno first and pass it as `error`.
std::string Errno(const char* step, const std::filesystem::path& path, int error = errno) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(error);
}

// write may take fewer bytes than offered: if 4 of 10 go, the loop offers the other 6. An empty
// view succeeds without a write. On failure errno is left for the caller's message.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A bare name such as "a.txt" has no parent, and an empty path could not be opened by SyncFolder,
// so "." stands in.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The temporary name pattern of WriteFileAtomically: "." + name + "." + 6 characters.
std::string TemporaryPrefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + ".";
}
// RemoveStaleTemporaryFiles compares name lengths with this, so it must change together with the
// pattern in WriteFileAtomically.
constexpr std::size_t kTemporarySuffixLength = 6;  // mkstemp's XXXXXX

// Renames without ever replacing what is at `to`; false with errno set when
// `to` exists (EEXIST) or the move fails.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The check for a taken name and the move are one step, so no file can appear at `to` in
    // between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link fails when the name is taken.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    if (::unlink(from.c_str()) != 0) {
        // The second unlink may overwrite errno, and the caller needs the cause of the first.
        const int error = errno;
        ::unlink(to.c_str());  // the second name of the same bytes; the original stays
        errno = error;
        return false;
    }
    return true;
}

}  // namespace

FileResult SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail(Errno("cannot open folder", folder));
    const bool synced = ::fsync(fd) == 0;
    // Saved before close can change it; it only means something when the sync failed.
    const int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; there is nothing more to do there.
    if (!synced && error != EINVAL && error != ENOTSUP)
        return Fail(Errno("cannot sync folder", folder, error));
    return {true, {}, false};
}

// A failure up to the rename leaves the old file as it was. A failure of the last folder sync is
// also returned, though the new bytes already stand at `path`.
FileResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    const auto folder = FolderOf(path);
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail("cannot create folder " + folder.string() + ": " + ec.message());
    if (std::filesystem::is_directory(path, ec)) return Fail(path.string() + " is a directory");

    // The target's own folder keeps the rename within one file system. mkstemp fills in the X
    // characters in place, so `temp` then holds the real name.
    std::string temp = (folder / (TemporaryPrefix(path) + "XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return Fail(Errno("cannot create temporary file for", path));
    ::fchmod(fd, 0644);
    // The bytes must reach storage before the rename, or a crash could leave the new name on
    // incomplete data.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    std::string cause = ok ? "" : Errno("cannot write", temp);
    // The descriptor is closed even after a failed write, but `&& ok` keeps the first cause.
    if (::close(fd) != 0 && ok) {
        ok = false;
        cause = Errno("cannot close", temp);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        cause = Errno("cannot rename over", path);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(cause);
    }
    // The rename is only durable once the folder's entry is on storage.
    if (FileResult synced = SyncFolder(folder); !synced) return synced;
    return {true, {}, false};
}

FileResult ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t maxBytes) {
    // Non-blocking, so a pipe standing at the path cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        FileResult result = Fail(Errno("cannot open", path, error));
        // ENOTDIR means that a parent in the path is not a folder, so nothing can exist there
        // either.
        if (error == ENOENT || error == ENOTDIR) {
            result.error = path.string() + " does not exist";
            result.missing = true;
        }
        return result;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return Fail(Errno("cannot examine", path));
    // The type and size come from the open descriptor, so they describe the very file that is
    // read, even if the path is renamed meanwhile.
    if (!S_ISREG(info.st_mode)) return Fail(path.string() + " is not a regular file");
    const auto size = static_cast<std::size_t>(info.st_size);
    // Tested before the buffer is allocated; a file of exactly maxBytes passes.
    if (size > maxBytes) return Fail(path.string() + " is too large");
    out.assign(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out.data() + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(Errno("cannot read", path));
        }
        // The file shrank after fstat. Without this exit the loop would never end, since read
        // keeps returning 0.
        if (n == 0) return Fail("short read of " + path.string());
        done += static_cast<std::size_t>(n);
    }
    return {true, {}, false};
}

std::filesystem::path DamagedFilePath(const std::filesystem::path& path, int generation) {
    std::string name = path.filename().string() + ".bad";
    if (generation > 0) name += "." + std::to_string(generation);
    return FolderOf(path) / name;
}

KeepResult KeepDamagedFile(const std::filesystem::path& path) {
    std::string causes;
    for (int generation = 0; generation < kDamagedGenerations; ++generation) {
        const std::filesystem::path target = DamagedFilePath(path, generation);
        if (RenameNoReplace(path, target)) {
            KeepResult kept{true, target, {}};
            // The file has already moved, so a failed sync is only logged and the result still
            // says kept.
            if (FileResult synced = SyncFolder(FolderOf(path)); !synced) Log::Warning(synced.error);
            return kept;
        }
        // A taken name moves on to the next generation; every other error ends the search.
        if (errno != EEXIST && errno != ENOTEMPTY) {
            // Not a taken name but a failing move (permission, read-only folder): the
            // next name would fail the same way.
            return {false, {}, Errno("cannot move", path) + " to " + target.string()};
        }
        causes += (causes.empty() ? "" : ", ") + target.filename().string();
    }
    return {false, {}, "every name for a kept copy is taken (" + causes + ")"};
}

std::size_t RemoveStaleTemporaryFiles(const std::filesystem::path& target) {
    const std::filesystem::path folder = FolderOf(target);
    const std::string prefix = TemporaryPrefix(target);
    std::size_t removed = 0;
    std::error_code ec;
    // A folder that cannot be opened sets `ec`, so the loop does not run and the result is 0; an
    // error while stepping ends it early.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "save.json" the prefix ".save.json." has 11 characters, so only names of 17 match;
        // ".save.json.tmp" has 14 and stays.
        if (name.size() != prefix.size() + kTemporarySuffixLength || name.rfind(prefix, 0) != 0) continue;
        std::error_code typeError;
        // is_regular_file follows links, so the second test is what spares a symlink to a regular
        // file.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        std::error_code removeError;
        // A false return without an error means the file was already gone, which is neither
        // counted nor logged.
        if (std::filesystem::remove(it->path(), removeError)) {
            ++removed;
            Log::Info("removed " + it->path().string() + ", left by a write that was interrupted");
        } else if (removeError) {
            Log::Warning("cannot remove " + it->path().string() + ": " + removeError.message());
        }
    }
    return removed;
}

}  // namespace engine
