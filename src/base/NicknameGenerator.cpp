/*
 * Fills one shared list of names from text and draws random entries from it. Both Init overloads
 * lead to InitFromText, which replaces the list instead of adding to it. A draw before loading, or
 * after a failed load, finds the list empty and gets the fallback.
 */
#include "base/NicknameGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/FileIO.h"

namespace Vantor {
namespace {

// The result is a view into `line`, with blanks inside the name kept.
std::string_view Trim(std::string_view line) {
    constexpr std::string_view blanks = " \t\r";
    const auto first = line.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = line.find_last_not_of(blanks);
    return line.substr(first, last - first + 1);
}

}  // namespace

bool NicknameGenerator::Init() {
    return Init(std::filesystem::path(CORNHOLE_CONTENT_DIR) / "nicknames.txt");
}

bool NicknameGenerator::Init(const std::filesystem::path& file) {
    std::string text;
    if (auto read = engine::ReadWholeFile(file, text); !read) {
        engine::Log::Error("NicknameGenerator - cannot read " + file.string() + ": " + read.error);
        nicknames.clear();
        return false;
    }
    InitFromText(text);
    return true;
}

void NicknameGenerator::InitFromText(std::string_view text) {
    nicknames.clear();
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view name = Trim(text.substr(0, end));
        if (!name.empty()) nicknames.emplace_back(name);
        // Without a further line feed this was the last line, and the empty view ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
}

std::string NicknameGenerator::GetRandomNickname() {
    if (nicknames.empty()) {
        engine::Log::Error("NicknameGenerator - no nicknames loaded; using \"" +
                           std::string(kFallbackNickname) + "\"");
        return std::string(kFallbackNickname);
    }
    // Passing the size itself relies on Range excluding its upper bound.
    const auto index = engine::Random::Range(0, static_cast<std::int32_t>(nicknames.size()));
    return nicknames[static_cast<std::size_t>(index)];
}

}  // namespace Vantor
