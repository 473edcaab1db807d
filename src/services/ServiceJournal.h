#pragma once
// One JSON-lines file of the local services layer (analytics.jsonl,
// attribution.jsonl, social.jsonl, notifications.jsonl, review.jsonl) in the
// data folder given to KelvoSDK::Initialize. Before Initialize (no data
// folder) lines are not written anywhere.
//
// Each Append writes one whole line or nothing: the line is built in memory
// and written with one append; when the write is cut short (full disk, file
// size limit, I/O error) the file is cut back to its size before the write,
// so no partial line remains and the next line starts on a line of its own.
// A file found ending inside a line (a crash during a write) has that line
// ended before the new one is written.
//
// Each file is capped at `maxBytes` (KelvoSDK::Settings().journalMaxBytes,
// default 1 MiB): when a line would take the file past the cap, the file is
// renamed to "<name>.1" (replacing an older "<name>.1") and the line starts a
// new file, so one journal never takes more than twice the cap on disk. A
// single line longer than the cap is not written. The size is read from the
// file at every append, so two journals on one file (analytics and the
// cross-promotion both write analytics.jsonl) share the cap.
//
// Writing never throws. The first failure of a run of failures on a file is
// logged as a warning; later ones stay quiet until a line is written again.
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Kelvo {

class ServiceJournal {
  public:
    explicit ServiceJournal(std::string fileName) : m_fileName(std::move(fileName)) {}

    // Appends `line` (an object) as one line, after adding "time" (UTC text of
    // `utcSeconds`) as its first member. Returns true when the line was written
    // whole; false when it was not written at all (no data folder, failure).
    bool Append(std::int64_t utcSeconds, const nlohmann::ordered_json& line);

    // The file operation under Append: appends `text` (one line, ending in
    // '\n') to `path` whole or not at all, rotating the file to "<path>.1"
    // first when the text would take it past `maxBytes`. On failure returns
    // false with the cause in `error`, and the file holds what it held before.
    static bool AppendWhole(const std::filesystem::path& path, std::string_view text, std::uint64_t maxBytes,
                            std::string& error);

    // "<path>.1", the one older generation kept by the rotation.
    static std::filesystem::path RotatedPath(const std::filesystem::path& path);

  private:
    std::string m_fileName;
    std::filesystem::path m_failedPath;  // the file whose current run of failures was logged
};

// "2024-05-01T12:00:00Z" for a count of seconds since 1970-01-01 00:00:00 UTC.
std::string UtcText(std::int64_t utcSeconds);

}  // namespace Kelvo
