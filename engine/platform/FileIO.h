#pragma once
// Whole-file reads, crash-safe writes, and keeping damaged files aside.
//
// WriteFileAtomically writes the bytes to a temporary file in the target's own
// folder (named "." + the target's name + "." + six random characters),
// flushes it to storage, renames it over the target and then flushes the
// folder, so a reader (or a crash mid-write) only ever sees the old file or
// the complete new one, and the new name survives a power cut. A temporary
// file left behind by a process killed mid-write is removed by
// RemoveStaleTemporaryFiles, which the program calls at start while it holds
// the data folder's lock (so no live writer's file is touched).
//
// ReadWholeFile tells a missing file (`missing`) from one that exists but
// cannot be read (permission, name too long, a directory in its place, an I/O
// error): the caller must never treat the second kind as damaged, because its
// bytes were never seen.
//
// KeepDamagedFile moves a file whose bytes were read and found invalid to the
// first free name of "<name>.bad", "<name>.bad.1", "<name>.bad.2". It never
// replaces or removes anything: when all three names are taken (by files or
// folders) or the move fails, the file stays where it is and the result says
// so. Main thread only; no state.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct FileResult {
    bool ok = false;
    std::string error;     // human-readable cause when !ok
    bool missing = false;  // ReadWholeFile: nothing exists at the path (the folder may be missing too)
    explicit operator bool() const { return ok; }
};

[[nodiscard]] FileResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Reads a regular file whole. Fails (with a cause) for a missing file
// (`missing` set), a directory or other non-regular file, a file larger than
// maxBytes, and any error of the system (permission, name too long, I/O).
[[nodiscard]] FileResult ReadWholeFile(const std::filesystem::path& path, std::string& out,
                                       std::size_t maxBytes = 64u << 20);

// How many generations of a damaged file KeepDamagedFile keeps.
inline constexpr int kDamagedGenerations = 3;
// The name of generation `generation` (0 = "<name>.bad", then ".bad.1", ".bad.2").
std::filesystem::path DamagedFilePath(const std::filesystem::path& path, int generation);

struct KeepResult {
    bool kept = false;
    std::filesystem::path keptAs;  // where the file went, when kept
    std::string error;             // why it stayed in place, when not kept
    explicit operator bool() const { return kept; }
};
[[nodiscard]] KeepResult KeepDamagedFile(const std::filesystem::path& path);

// Removes the temporary files WriteFileAtomically leaves behind for `target`
// when interrupted (regular files only, in target's folder). Returns how many
// went; a failure is logged.
std::size_t RemoveStaleTemporaryFiles(const std::filesystem::path& target);

// Flushes a folder's entries (new names, renames) to storage.
[[nodiscard]] FileResult SyncFolder(const std::filesystem::path& folder);

}  // namespace engine
