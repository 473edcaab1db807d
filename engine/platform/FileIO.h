#pragma once
// Whole-file reads and crash-safe writes.
//
// WriteFileAtomically writes the bytes to a temporary file in the target's own
// folder, flushes it to storage and renames it over the target, so a reader
// (or a crash mid-write) only ever sees the old file or the complete new one.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct FileResult {
    bool ok = false;
    std::string error;  // human-readable cause when !ok
    explicit operator bool() const { return ok; }
};

[[nodiscard]] FileResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Reads a regular file whole. Fails (with a cause) for a missing file, a
// directory, or a file larger than maxBytes.
[[nodiscard]] FileResult ReadWholeFile(const std::filesystem::path& path, std::string& out,
                                       std::size_t maxBytes = 64u << 20);

}  // namespace engine
