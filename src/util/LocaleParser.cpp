/*
 * Walks a locale text from quote to quote, taking tokens in turn as key and text, and stores a
 * pair once its text has been read. File reading is a thin layer on top: ReadLocaleFile loads the
 * file and passes it to ParseLocaleText, and ParseLocaleFile keeps only the entries. Faults are
 * logged where they are found, so callers need not log the returned error again.
 */
#include "util/LocaleParser.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace {
constexpr std::string_view kKeyEnd = "\":\"";
constexpr std::string_view kTextEnd = "\",";
}  // namespace

LocaleParser::Dictionary LocaleParser::ParseLocaleFile(const std::filesystem::path& filePath) {
    return ReadLocaleFile(filePath).entries;
}

LocaleParser::Result LocaleParser::ReadLocaleFile(const std::filesystem::path& filePath) {
    std::string text;
    if (auto read = engine::ReadWholeFile(filePath, text); !read) {
        Result result;
        result.error = "LocaleParser - cannot read " + filePath.string() + ": " + read.error;
        engine::Log::Error(result.error);
        return result;
    }
    return ParseLocaleText(text, filePath.string());
}

LocaleParser::Result LocaleParser::ParseLocaleText(std::string_view text, std::string_view source) {
    Result result;
    std::size_t position = 0;  // where the search for the next token's opening quote begins
    std::size_t tokens = 0;
    bool expectKey = true;
    std::string key;
    while (true) {
        const std::size_t quote = text.find('"', position);
        if (quote == std::string_view::npos) break;
        // Tested only after another quote is found, so a file of exactly 911 tokens passes. In a
        // longer one token 911 is a key without its text, which leaves 455 pairs.
        if (tokens == kMaxTokens) {
            engine::Log::Error(kTooManyTokens);
            result.error = kTooManyTokens;
            break;
        }
        const std::size_t start = quote + 1;
        std::size_t end = text.find(expectKey ? kKeyEnd : kTextEnd, start);
        const bool last = end == std::string_view::npos;
        // The file's final text has no comma after it and ends at a plain quote. The same fallback
        // ends the reading at any member whose separator is missing.
        if (last) end = text.find('"', start);
        if (end == std::string_view::npos) {
            result.error = "LocaleParser - the last " + std::string(expectKey ? "key" : "text") + " of " +
                           std::string(source) + " has no closing quote; left out";
            engine::Log::Warning(result.error);
            break;
        }
        std::string token(text.substr(start, end - start));
        ++tokens;
        // Steps past the closing quote only, not the whole separator, whose last quote opens the
        // text. In "a":"x" the key ends at offset 2, the search resumes at 3 and finds the text's
        // quote at 4.
        position = end + 1;
        if (expectKey) {
            key = std::move(token);
        } else if (!result.entries.emplace(key, std::move(token)).second) {
            // The key was copied into the map, not moved, so the message can still name it.
            result.entries.clear();
            result.error = "LocaleParser - the key \"" + key + "\" occurs twice in " + std::string(source) +
                           "; nothing read";
            engine::Log::Error(result.error);
            return result;
        }
        expectKey = !expectKey;
        if (last) break;
    }
    return result;
}
