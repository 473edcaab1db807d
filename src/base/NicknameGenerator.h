#pragma once
// Names for computer opponents, read from the "nicknames" text content
// (content/nicknames.txt, one name per line). Loaded once by the application
// manager at creation; read by the classic match. Main thread only.
//
// Lines are split at line feeds; carriage returns and surrounding spaces and
// tabs are trimmed, and lines left empty are skipped, so an opponent is never
// offered an empty name (CRLF files read the same as LF files).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

class NicknameGenerator {
  public:
    // Answered by GetRandomNickname when the list is empty (missing or blank
    // content), so the score cards always show a name.
    static constexpr std::string_view kFallbackNickname = "Challenger";

    static inline std::vector<std::string> nicknames;

    // Loads the game's content file (CORNHOLE_CONTENT_DIR/nicknames.txt).
    static bool Init();
    // Loads a given file; a missing or unreadable file is logged as an error and
    // leaves the list empty. Returns false then.
    static bool Init(const std::filesystem::path& file);
    // Replaces the list with the names of a text.
    static void InitFromText(std::string_view text);

    // One entry drawn uniformly with engine::Random; kFallbackNickname (and an
    // error log) when the list is empty.
    static std::string GetRandomNickname();
};

}  // namespace Vantor
