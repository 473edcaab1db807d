#pragma once
// Downloads an online spreadsheet as CSV and parses the CSV into rows of
// decoded cells. A content tool (the `sheet` command); no screen uses it.
//
// The download turns the sheet's edit link into its CSV export link (the one
// change made to the address: "/edit#" becomes "/export?format=csv&"), sends
// it as a POST of an empty form through engine::WebRequest and waits across
// frames, polling the request once a frame. The request's safe forms apply
// (https only, time-outs, 8 MiB at most, certificates verified); a sheet link
// of docs.google.com may follow the export's redirect to a host under
// googleusercontent.com, where the service serves the file, and nowhere else.
//
// Parsing works on bytes: the text is not transcoded and bytes that are not
// UTF-8 stay as they are (the locale exporter refuses them). A leading UTF-8
// byte order mark is dropped. Quoting follows the sheet's export:
//  - a doubled quote ("") becomes an apostrophe;
//  - inside quotes a line end (LF, CR LF, LF CR or a lone CR) is kept in the
//    cell as one line feed and a comma does not split (carried as "<br>" and
//    "<c>" while splitting, so a cell holding those four or three characters
//    literally also comes out as a line feed or a comma);
//  - every quote is dropped, and every backslash;
//  - lines end at CR LF, LF CR, LF or a lone CR; the header row only sets the
//    column count: later rows keep at most that many cells, an empty line is
//    a row of one empty cell (so a text that ends with a line end has such a
//    row last);
//  - a header alone or an empty text gives no rows.
// Main thread only.
#include <cstddef>
#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/platform/WebRequest.h"

namespace Vantor::Helpers {

// How a sheet download is made and watched (all optional).
struct SheetDownloadSettings {
    // 15 s to connect, 60 s in all, 8 MiB at most, the system's certificates.
    engine::WebRequestOptions request;
    // Called after the error is logged, with the error (the callback is not called).
    std::function<void(const std::string&)> onError;
    // Called on each frame while the download runs, with the bytes received so far.
    std::function<void(std::size_t)> onProgress;
};

class GoogleSheetDownloader {
  public:
    using Rows = std::vector<std::vector<std::string>>;

    // Splits a line at the commas outside double quotes.
    static inline const std::regex SPLIT_RE{R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))"};
    // Line ends: CR LF, LF CR, LF, CR.
    static inline const std::regex LINE_SPLIT_RE{"\r\n|\n\r|\n|\r"};
    // Trimmed from both ends of each cell.
    static constexpr std::string_view TRIM_CHARS = "\"";

    using DownloadSettings = SheetDownloadSettings;

    // The sheet's CSV export address: "/edit#" replaced by "/export?format=csv&"
    // wherever it occurs; any other address is left as it is.
    static std::string ExportUrl(std::string_view url);

    // Downloads the export of `url` and calls `callback` with its text. A
    // failure logs "Error downloading: " and the error, and does not call
    // `callback`. Started by a component (StartCoroutine); stopping it aborts
    // the request.
    static engine::Coroutine DownloadCSVCoroutine(std::string url,
                                                  std::function<void(const std::string&)> callback,
                                                  DownloadSettings settings = {});

    // The rows after the header, each a list of decoded cells.
    static Rows ParseCSV(std::string_view text);
    // Doubled quotes to apostrophes; inside quotes line ends to "<br>" and
    // commas to "<c>"; then every quote dropped. A text with no quote left
    // after the first step comes back unchanged.
    static std::string CleanReturnInCsvTexts(std::string_view text);
    // Quotes trimmed from both ends, backslashes removed, "<br>" to a line
    // feed and "<c>" to a comma.
    static std::string DecodeSpecialCharsFromCSV(std::string_view value);

    // `line` split with SPLIT_RE (every piece kept, empty ones too). A line
    // longer than kRegexLineLimit or with more than kRegexCommaLimit commas is
    // split by an equivalent single pass instead: the expression's matcher
    // recurses once per character (a line of some 100 000 bytes overflows the
    // stack) and its look-ahead rescans the rest of the line at every comma.
    static std::vector<std::string> SplitLine(std::string_view line);
    static constexpr std::size_t kRegexLineLimit = 4096;
    static constexpr std::size_t kRegexCommaLimit = 64;
    // The single pass alone: commas followed by an even number of quotes.
    static std::vector<std::string> SplitLineLinear(std::string_view line);
    // `text` split with LINE_SPLIT_RE (every piece kept).
    static std::vector<std::string_view> SplitLines(std::string_view text);
};

}  // namespace Vantor::Helpers
