/*
 * Converts a CSV table to locale text in memory and touches the disk only when every row has
 * passed, so a bad row leaves an earlier locale file as it was. The CreateJSON calls feed one
 * another, from content folder to table file to table text, and end in CreateJSONFromText, which
 * checks the output path and makes its folder. WriteLocaleFile skips both steps and takes the path
 * as given. LocaleTextFromCSV returns its errors unlogged; its callers here pass them to Failure,
 * which logs them.
 */
#include "util/LocalizationExporter.h"

#include <set>
#include <system_error>
#include <utility>

#include "data/SaveFile.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"
#include "util/GoogleSheetDownloader.h"
#include "util/LocaleParser.h"

namespace {

constexpr std::size_t kTableLimitBytes = 8u << 20;

// The 1-based line of `text` that holds bytes that are not UTF-8, or 0.
std::size_t FirstBadUtf8Line(std::string_view text) {
    std::size_t line = 1;
    // Cutting at line feeds is sound because that byte never occurs inside a multi-byte UTF-8
    // character. The <= lets the empty piece after a final line feed be checked too; start then
    // becomes size + 1 and the loop ends.
    for (std::size_t start = 0; start <= text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (!Vantor::SaveFile::IsValidUtf8(text.substr(start, end - start))) return line;
        start = end + 1;
    }
    return 0;
}

std::string JoinCells(const std::vector<std::string>& cells) {
    std::string joined;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) joined += ',';
        joined += cells[i];
    }
    return joined;
}

LocalizationExporter::Result Failure(std::string error) {
    engine::Log::Error("LocalizationExporter - " + error);
    LocalizationExporter::Result result;
    result.error = std::move(error);
    return result;
}

}  // namespace

LocalizationExporter::LocaleText LocalizationExporter::LocaleTextFromCSV(std::string_view csv) {
    LocaleText result;
    // This must look at the raw table, since ParseCSV passes bad bytes through and its rows no
    // longer match the lines of the file.
    if (const std::size_t bad = FirstBadUtf8Line(csv); bad != 0) {
        result.error = "line " + std::to_string(bad) + " of the table is not UTF-8 text";
        return result;
    }
    const auto rows = Vantor::Helpers::GoogleSheetDownloader::ParseCSV(csv);
    std::set<std::string> keys;
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& cells = rows[i];
        // Row 1 is the first row after the header, and blank rows are counted too.
        const std::string row = "row " + std::to_string(i + 1);
        engine::Log::Info("LocalizationExporter - " + row + ": " + JoinCells(cells) + " (" +
                          std::to_string(cells.size()) + " columns)");
        // ParseCSV returns an empty line, such as the one after a final line end, as one empty
        // cell. The column test below would refuse the whole table for it.
        if (cells.size() == 1 && cells.front().empty()) continue;  // a blank line
        // A row needs at least 5 cells. ParseCSV cuts rows to the header's width, so a header of 4
        // columns makes even a wider row fail here.
        if (cells.size() <= kTextColumn) {
            result.error = row + " has " + std::to_string(cells.size()) + " columns; the key is column " +
                           std::to_string(kKeyColumn + 1) + " and the text column " +
                           std::to_string(kTextColumn + 1) + " (the header sets how many are read)";
            return result;
        }
        const std::string& key = cells[kKeyColumn];
        if (key.empty()) {
            result.error = row + " has an empty key";
            return result;
        }
        // LocaleParser gives up a whole file over one repeated key, so such a table is stopped
        // before it is written.
        if (!keys.insert(key).second) {
            result.error = row + " repeats the key \"" + key + "\"";
            return result;
        }
        // The separator goes before each member but the first, because LocaleParser takes a text
        // with no comma after it as the last. Nothing is escaped: ParseCSV has removed all double
        // quotes from the cells.
        if (result.members > 0) text += ",\n";
        text += '"' + key + "\":\"" + cells[kTextColumn] + '"';
        ++result.members;
    }
    if (result.members == 0) {
        result.error = "the table holds no rows to export";
        return result;
    }
    // Each member costs the parser two tokens: 455 members make 910 and fit within 911, while 456
    // make 912 and bring the warning.
    if (2 * result.members > LocaleParser::kMaxTokens)
        engine::Log::Warning("LocalizationExporter - " + std::to_string(result.members) +
                             " members exported; LocaleParser reads the first " +
                             std::to_string(LocaleParser::kMaxTokens / 2) + " only");
    result.ok = true;
    // The text is handed over only here, so a refused table returns none, though `members` may
    // already count the rows before the bad one.
    result.text = std::move(text);
    return result;
}

namespace {

// `locale` must have come back ok, as its text is written without another check.
LocalizationExporter::Result WriteText(const std::filesystem::path& path,
                                       const LocalizationExporter::LocaleText& locale) {
    if (auto write = engine::WriteFileAtomically(path, locale.text); !write)
        return Failure("cannot write " + path.string() + ": " + write.error);
    engine::Log::Info("LocalizationExporter - wrote " + std::to_string(locale.members) + " members to " +
                      path.string());
    LocalizationExporter::Result result;
    result.ok = true;
    result.members = locale.members;
    result.written = path;
    return result;
}

}  // namespace

LocalizationExporter::Result LocalizationExporter::WriteLocaleFile(const std::filesystem::path& path,
                                                                   std::string_view csv) {
    const LocaleText locale = LocaleTextFromCSV(csv);
    if (!locale.ok) return Failure(locale.error + "; nothing written");
    return WriteText(path, locale);
}

std::optional<std::string> LocalizationExporter::OutputPathRefusal(std::string_view jsonPath) {
    if (jsonPath.empty()) return "m_jsonPath is empty";
    const std::filesystem::path path(jsonPath);
    // On Windows a path such as C:x or \x is not absolute, yet joining it to the data folder could
    // drop that folder, so root name and root directory are tested as well.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
        return "m_jsonPath \"" + std::string(jsonPath) + "\" is not relative to the data folder";
    // Any ".." part is refused, even in a/../b, which would stay inside the folder.
    for (const auto& part : path)
        if (part == "..")
            return "m_jsonPath \"" + std::string(jsonPath) + "\" leaves the data folder (\"..\")";
    // A path that ends in a separator, such as locale/, has no file name.
    if (!path.has_filename())
        return "m_jsonPath \"" + std::string(jsonPath) + "\" names a folder, not a file";
    return std::nullopt;
}

std::filesystem::path LocalizationExporter::DataFolder() const {
    return dataFolder.empty() ? engine::Paths::PersistentDataPath() : dataFolder;
}

LocalizationExporter::Result LocalizationExporter::CreateJSON() const {
    return CreateJSON(contentFolder / (std::string(kLocalizationResource) + ".csv"));
}

LocalizationExporter::Result LocalizationExporter::CreateJSON(const std::filesystem::path& csvFile) const {
    std::string csv;
    if (auto read = engine::ReadWholeFile(csvFile, csv, kTableLimitBytes); !read)
        return Failure("cannot read the table " + csvFile.string() + ": " + read.error);
    return CreateJSONFromText(csv);
}

LocalizationExporter::Result LocalizationExporter::CreateJSONFromText(std::string_view csv) const {
    // The path is judged before the table is parsed, and the folder is made only after the table
    // has passed, so a refusal of either leaves the disk unchanged.
    if (auto refusal = OutputPathRefusal(m_jsonPath)) return Failure(*refusal + "; nothing written");
    const LocaleText locale = LocaleTextFromCSV(csv);
    if (!locale.ok) return Failure(locale.error + "; nothing written");
    const std::filesystem::path target = DataFolder() / std::filesystem::path(m_jsonPath);
    std::error_code ec;
    // Makes missing parent folders at every level; folders that already exist are no error.
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return Failure("cannot make the folder " + target.parent_path().string() + ": " + ec.message());
    return WriteText(target, locale);
}
