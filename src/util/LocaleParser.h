#pragma once
// Reads a locale file back into a key → text dictionary. Static; called by
// content tools and their tests with a file the program names (never a path
// taken from downloaded text).
//
// The format, as LocalizationExporter writes it: members "key":"text"
// separated by a comma and a line break, no braces, no escapes, so neither
// key nor text holds a double quote. Reading walks the text token by token:
// a key ends at the next `":"`, a text at the next `",`; when that separator
// is missing the token ends at the next quote and is the last one.
//  - at most kMaxTokens (911) tokens are read: a file holding more logs
//    "ParseLocale was in infinite loop, abort" and gives what was read,
//    which is at most 455 members;
//  - a key that occurs twice aborts the read: an error naming the key is
//    logged and the dictionary comes back empty;
//  - a last token with no closing quote is left out, with a warning;
//  - a key with no text after it is left out;
//  - an empty or missing file gives an empty dictionary (a missing or
//    unreadable one with an error).
// Main thread only.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

class LocaleParser {
  public:
    using Dictionary = std::map<std::string, std::string>;

    static constexpr std::size_t kMaxTokens = 911;
    static constexpr const char* kTooManyTokens = "ParseLocale was in infinite loop, abort";

    struct Result {
        Dictionary entries;
        std::string error;  // "" when the whole file was read cleanly
        bool ok() const { return error.empty(); }
    };

    // The dictionary of the locale file at `filePath`; every fault is logged
    // (empty after an aborted read, what was read after the others).
    static Dictionary ParseLocaleFile(const std::filesystem::path& filePath);
    // The same with the reason of a fault ("" when clean).
    static Result ReadLocaleFile(const std::filesystem::path& filePath);
    // Reads a locale file's text; `source` names it in messages.
    static Result ParseLocaleText(std::string_view text, std::string_view source = "locale text");
};
