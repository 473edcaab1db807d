#pragma once
// One JSON-lines file of the local services layer (analytics.jsonl,
// attribution.jsonl, notifications.jsonl) in the data folder given to
// KelvoSDK::Initialize. Each Append writes one line; before Initialize (no data
// folder) lines are not written anywhere. Writing never throws: the first
// failure for a given file is logged as a warning, later ones stay quiet.
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace Kelvo {

class ServiceJournal {
  public:
    explicit ServiceJournal(std::string fileName) : m_fileName(std::move(fileName)) {}

    // Appends `line` (an object) as one line, after adding "time" (UTC text of
    // `utcSeconds`) as its first member.
    void Append(std::int64_t utcSeconds, const nlohmann::ordered_json& line);

  private:
    std::string m_fileName;
    std::filesystem::path m_failedPath;  // the file whose failure was already logged
};

// "2024-05-01T12:00:00Z" for a count of seconds since 1970-01-01 00:00:00 UTC.
std::string UtcText(std::int64_t utcSeconds);

}  // namespace Kelvo
