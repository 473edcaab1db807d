#include "engine/platform/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

FileResult Fail(std::string what) {
    return {false, std::move(what)};
}

std::string Errno(const char* step, const std::filesystem::path& path) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(errno);
}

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

}  // namespace

FileResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail("cannot create folder " + folder.string() + ": " + ec.message());
    if (std::filesystem::is_directory(path, ec)) return Fail(path.string() + " is a directory");

    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return Fail(Errno("cannot create temporary file for", path));
    ::fchmod(fd, 0644);
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    std::string cause = ok ? "" : Errno("cannot write", temp);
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
    return {true, {}};
}

FileResult ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t maxBytes) {
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return Fail(path.string() + " does not exist");
    if (!std::filesystem::is_regular_file(status)) return Fail(path.string() + " is not a regular file");
    auto size = std::filesystem::file_size(path, ec);
    if (ec) return Fail("cannot size " + path.string() + ": " + ec.message());
    if (size > maxBytes) return Fail(path.string() + " is too large");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(Errno("cannot open", path));
    out.assign(static_cast<std::size_t>(size), '\0');
    in.read(out.data(), static_cast<std::streamsize>(size));
    if (static_cast<std::size_t>(in.gcount()) != size) return Fail("short read of " + path.string());
    return {true, {}};
}

}  // namespace engine
