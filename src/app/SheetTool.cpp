/*
 * Downloads a sheet as CSV and prints its rows or writes them as a locale file. Download drives a
 * coroutine by stepping a runtime of its own until it finishes, and its callbacks fill a
 * DownloadOutcome that RunSheet then reads. Nothing is printed to the output or written to the
 * file until the download has succeeded.
 */
#include "app/SheetTool.h"

#include <chrono>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/SaveFile.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "util/GoogleSheetDownloader.h"
#include "util/LocalizationExporter.h"

namespace Vantor::App {
namespace {

using Helpers::GoogleSheetDownloader;
using Clock = std::chrono::steady_clock;

// Used both as the pause between two polls and as the step given to the runtime, about 16.7 ms, so
// engine time roughly follows real time.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr auto kProgressAfter = std::chrono::seconds(1);

// Owns the download's timed sequence.
class SheetDownload : public engine::Component {};

// Keeps the log's echo to standard error at warnings and errors while the
// command runs (the exporter logs every row), and restores it after.
class QuietLog {
  public:
    QuietLog() { engine::Log::SetEchoLevel(engine::LogLevel::Warning); }
    ~QuietLog() { engine::Log::SetEchoLevel(engine::LogLevel::Info); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

// Filled by the download's callbacks. Either answer sets done, only a text sets ok; error stays
// meaningful only while ok is false.
struct DownloadOutcome {
    bool done = false;
    bool ok = false;
    std::string text;
    std::string error;
};

DownloadOutcome Download(const SheetOptions& options, std::ostream& err) {
    // Declared before the runtime, so it is destroyed after it: the callbacks held by the
    // coroutine refer to this object.
    DownloadOutcome outcome;
    engine::Runtime runtime;
    GoogleSheetDownloader::DownloadSettings settings;
    settings.request.connectTimeoutSeconds = options.connectTimeoutSeconds;
    settings.request.totalTimeoutSeconds = options.timeoutSeconds;
    settings.request.maxResponseBytes = options.maxBytes;
    if (options.caFile) settings.request.caFile = *options.caFile;
    settings.onError = [&outcome](const std::string& error) {
        outcome.done = true;
        outcome.error = error;
    };
    const auto started = Clock::now();
    auto nextProgress = started + kProgressAfter;
    settings.onProgress = [&](std::size_t bytes) {
        if (Clock::now() < nextProgress) return;
        err << "Downloading: " << bytes << " bytes so far\n" << std::flush;
        // Moves on from the planned time, not from now, so the lines keep to the one-second grid
        // begun at the start.
        nextProgress += kProgressAfter;
    };
    auto* host = engine::GameObject::Create("SheetDownload")->AddComponent<SheetDownload>();
    host->StartCoroutine(GoogleSheetDownloader::DownloadCSVCoroutine(
        options.url,
        [&outcome](const std::string& text) {
            outcome.done = true;
            outcome.ok = true;
            outcome.text = text;
        },
        std::move(settings)));
    // The coroutine advances only inside Frame, so this loop is what moves the download forward.
    // It ends when the host has no coroutine left, whether or not a callback ran.
    while (host->runningCoroutineCount() > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrameSeconds));
        runtime.Frame(kFrameSeconds);
    }
    // Covers a coroutine that ended without calling either callback, so that RunSheet has a cause
    // to print.
    if (!outcome.done) outcome.error = "the download ended without an answer";
    return outcome;
}

void PrintRows(const GoogleSheetDownloader::Rows& rows, std::ostream& out) {
    for (const auto& cells : rows) {
        if (cells.size() == 1 && cells.front().empty()) continue;  // a blank line
        const nlohmann::json row = cells;
        // An indent of -1 keeps the array on one line. The replace handler puts U+FFFD for bad
        // bytes, where the default one would throw.
        out << row.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    }
}

}  // namespace

int RunSheet(const SheetOptions& options, std::ostream& out, std::ostream& err) {
    QuietLog quiet;
    const DownloadOutcome download = Download(options, err);
    if (!download.ok) {
        err << "Cannot download " << GoogleSheetDownloader::ExportUrl(options.url) << ": " << download.error
            << "\n";
        return 1;
    }
    if (options.out) {
        const auto written = LocalizationExporter::WriteLocaleFile(*options.out, download.text);
        if (!written) {
            err << "Cannot write the locale file " << options.out->string() << ": " << written.error << "\n";
            return 3;
        }
        out << "Wrote " << written.members << " members to " << options.out->string() << "\n";
        return 0;
    }
    // Checked on the raw text, because the replacement in PrintRows leaves no trace that could be
    // reported afterwards.
    if (!SaveFile::IsValidUtf8(download.text))
        err << "Warning: the sheet holds bytes that are not UTF-8; they are shown as U+FFFD\n";
    PrintRows(GoogleSheetDownloader::ParseCSV(download.text), out);
    return 0;
}

}  // namespace Vantor::App
