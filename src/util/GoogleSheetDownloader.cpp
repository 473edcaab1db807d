/*
 * Fetches a sheet's CSV text over several frames and, as a separate step, turns CSV text into rows
 * of cells. The download hands its callback the raw text; the caller decides whether to parse it.
 * Parsing depends on its order: quoted commas and line ends are first hidden behind markers, then
 * the text is cut into lines and the lines into cells, and only then are the markers turned back.
 * Decoding any earlier would split cells at characters that belong to them.
 */
#include "util/GoogleSheetDownloader.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace Vantor::Helpers {
namespace {

constexpr std::string_view kEditMarker = "/edit#";
constexpr std::string_view kExportMarker = "/export?format=csv&";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Matches are taken left to right without overlap, and replaced text is not searched again: with a
// doubled quote as `from`, three quotes in a row become an apostrophe and one quote. `from` must
// not be empty, or the search would never advance.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    std::string result;
    result.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size()) {
        result.append(text, at, found - at);
        result.append(to);
    }
    result.append(text, at, std::string::npos);
    return result;
}

}  // namespace

std::string GoogleSheetDownloader::ExportUrl(std::string_view url) {
    return ReplaceAll(std::string(url), kEditMarker, kExportMarker);
}

// The parameters are taken by value because the coroutine's frame must own them: the caller's
// strings and functions may be gone when it resumes on a later frame.
engine::Coroutine GoogleSheetDownloader::DownloadCSVCoroutine(
    std::string url, std::function<void(const std::string&)> callback, DownloadSettings settings) {
    const std::string address = ExportUrl(url);
    engine::WebRequestOptions options = settings.request;
    // The sheet service answers an export with a redirect to its file host.
    if (engine::WebRequest::HostOf(address) == "docs.google.com")
        options.redirectHosts.emplace_back(".googleusercontent.com");
    auto request = engine::WebRequest::PostForm(address, "", std::move(options));
    // Polling once before the loop lets a request that is already done reach its result without
    // waiting a frame.
    request->Poll();
    while (!request->isDone()) {
        if (settings.onProgress) settings.onProgress(request->bytesReceived());
        co_await engine::NextFrame();
        request->Poll();
    }
    if (!request->succeeded()) {
        engine::Log::Error("Error downloading: " + request->error());
        if (settings.onError) settings.onError(request->error());
        co_return;
    }
    if (callback) callback(request->text());
}

GoogleSheetDownloader::Rows GoogleSheetDownloader::ParseCSV(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    const std::string cleaned = CleanReturnInCsvTexts(text);
    const std::vector<std::string_view> lines = SplitLines(cleaned);
    Rows rows;
    // SplitLines gives at least one piece even for an empty text, so one line means a header or
    // nothing, and lines.front() below exists.
    if (lines.size() <= 1) return rows;
    const std::size_t columns = SplitLine(lines.front()).size();
    rows.reserve(lines.size() - 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells = SplitLine(lines[i]);
        // This only shortens. Under a header of 3 columns a row of 5 cells keeps 3, while a row of
        // 2 stays at 2, so callers must check a row's size before indexing it.
        cells.resize(std::min(columns, cells.size()));
        for (std::string& cell : cells) cell = DecodeSpecialCharsFromCSV(cell);
        rows.push_back(std::move(cells));
    }
    return rows;
}

std::string GoogleSheetDownloader::CleanReturnInCsvTexts(std::string_view text) {
    // Doubled quotes go first so that each quote left opens or closes a cell and can simply flip
    // inQuotes. For example, "say ""hi"", now" becomes "say 'hi', now" and leaves as say 'hi'<c>
    // now.
    std::string paired = ReplaceAll(std::string(text), "\"\"", "'");
    if (paired.find('"') == std::string::npos) return paired;
    std::string result;
    result.reserve(paired.size() + paired.size() / 8);
    bool inQuotes = false;
    for (std::size_t i = 0; i < paired.size(); ++i) {
        const char c = paired[i];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (inQuotes && (c == '\n' || c == '\r')) {
            // Any line end inside quotes stays in the cell, CR LF and LF CR as one.
            const char next = i + 1 < paired.size() ? paired[i + 1] : '\0';
            // Only two different characters form a pair: CR LF gives one <br>, while LF LF is two
            // line ends and gives two.
            if ((next == '\n' || next == '\r') && next != c) ++i;
            result += "<br>";
        } else if (inQuotes && c == ',') {
            result += "<c>";
        } else {
            result += c;
        }
    }
    return result;
}

std::string GoogleSheetDownloader::DecodeSpecialCharsFromCSV(std::string_view value) {
    const std::size_t first = value.find_first_not_of(TRIM_CHARS);
    // An empty cell or one made of quotes alone ends here, so the search from the back in the next
    // statement is sure to find a character.
    if (first == std::string_view::npos) return {};
    value = value.substr(first, value.find_last_not_of(TRIM_CHARS) - first + 1);
    std::string result;
    result.reserve(value.size());
    for (const char c : value)
        if (c != '\\') result += c;
    return ReplaceAll(ReplaceAll(std::move(result), "<br>", "\n"), "<c>", ",");
}

std::vector<std::string> GoogleSheetDownloader::SplitLine(std::string_view line) {
    // Both ways give the same pieces, so a change to one must be made in the other. Lines coming
    // from ParseCSV have already lost their quotes and split at every comma; the quote rule
    // matters to direct callers.
    if (line.size() > kRegexLineLimit ||
        static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) > kRegexCommaLimit)
        return SplitLineLinear(line);
    std::vector<std::string> pieces;
    const char* begin = line.data();
    const char* end = line.data() + line.size();
    const char* pieceStart = begin;
    for (std::cregex_iterator it(begin, end, SPLIT_RE), done; it != done; ++it) {
        // position(0) counts from `begin`, not from the previous match, so it is added to `begin`
        // each time.
        const char* matchStart = begin + it->position(0);
        pieces.emplace_back(pieceStart, matchStart);
        pieceStart = matchStart + it->length(0);
    }
    pieces.emplace_back(pieceStart, end);
    return pieces;
}

std::vector<std::string> GoogleSheetDownloader::SplitLineLinear(std::string_view line) {
    std::vector<std::string> pieces;
    // Counting all quotes up front and taking one off at each quote replaces the look-ahead. In
    // a,"b,c",d the commas see 2, 1 and 0 quotes after them, so the middle one is kept and the
    // pieces are a, "b,c" and d.
    std::size_t quotesAfter = static_cast<std::size_t>(std::count(line.begin(), line.end(), '"'));
    std::size_t pieceStart = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            pieces.emplace_back(line.substr(pieceStart, i - pieceStart));
            pieceStart = i + 1;
        }
    }
    pieces.emplace_back(line.substr(pieceStart));
    return pieces;
}

// The pieces are views into `text`, which must outlive them; ParseCSV keeps its cleaned text in a
// local for that reason.
std::vector<std::string_view> GoogleSheetDownloader::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const char* lineStart = begin;
    for (std::cregex_iterator it(begin, end, LINE_SPLIT_RE), done; it != done; ++it) {
        const char* matchStart = begin + it->position(0);
        lines.emplace_back(lineStart, static_cast<std::size_t>(matchStart - lineStart));
        lineStart = matchStart + it->length(0);
    }
    lines.emplace_back(lineStart, static_cast<std::size_t>(end - lineStart));
    return lines;
}

}  // namespace Vantor::Helpers
