#pragma once
// Converts the localisation table into a locale file. A content tool: the
// `sheet` command and tests call it, the game never does.
//
// The table is CSV with a header row; column 1 holds the key and column 5
// the text of the exported language. It is read with the sheet parser
// (GoogleSheetDownloader::ParseCSV), so a quoted text keeps its commas and
// line feeds and no double quote reaches the file. The locale file holds one
// member per row, `"key":"text"`, the members separated by a comma and a line
// feed (LocaleParser reads it back).
//
// A table is exported whole or not at all: a text that is not UTF-8, a row
// with fewer than five columns, an empty or repeated key, or a table with no
// rows is an error that names the row, and nothing is written. Blank lines
// are skipped. Each row and its column count go to the log (information), and
// a table of more members than LocaleParser reads (455) is exported with a
// warning.
//
// CreateJSON writes only inside the data folder: `m_jsonPath` must be a
// relative path with no ".." part. WriteLocaleFile writes where its caller
// says (the command's --out, the user's own choice). Files are replaced
// atomically. Main thread only.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class LocalizationExporter {
  public:
    // The table, as a text resource of the content folder (".csv" file).
    static constexpr const char* kLocalizationResource = "Localization/CSV/Localization";
    static constexpr std::size_t kKeyColumn = 0;
    static constexpr std::size_t kTextColumn = 4;

    // The locale file, relative to the data folder.
    std::string m_jsonPath;
    // Where kLocalizationResource is looked up.
    std::filesystem::path contentFolder;
    // The data folder; empty means engine::Paths::PersistentDataPath().
    std::filesystem::path dataFolder;

    struct Result {
        bool ok = false;
        std::string error;
        std::size_t members = 0;
        std::filesystem::path written;  // the file written, when ok
        explicit operator bool() const { return ok; }
    };
    struct LocaleText {
        bool ok = false;
        std::string error;
        std::string text;
        std::size_t members = 0;
    };

    // Exports the content folder's table to the data folder's m_jsonPath.
    Result CreateJSON() const;
    // The same with the table read from `csvFile`.
    Result CreateJSON(const std::filesystem::path& csvFile) const;
    // The same with the table's text.
    Result CreateJSONFromText(std::string_view csv) const;

    // The locale file's text for a table (no file access).
    static LocaleText LocaleTextFromCSV(std::string_view csv);
    // Writes the locale file of `csv` at `path` exactly (its folder must exist).
    static Result WriteLocaleFile(const std::filesystem::path& path, std::string_view csv);
    // Why `jsonPath` cannot name the output inside the data folder, or nullopt.
    static std::optional<std::string> OutputPathRefusal(std::string_view jsonPath);

  private:
    std::filesystem::path DataFolder() const;
};
