#pragma once
// The "sheet" command of the program: downloads an online sheet as CSV and
// either prints its rows or writes them as a locale file.
//
//   cornhole sheet URL [--out FILE] [--ca-file PEM] [--timeout S]
//
// The address's "/edit#" becomes "/export?format=csv&" and nothing else
// changes; https only (plain http only to 127.0.0.1 or localhost), 8 MiB at
// most, certificates always verified (--ca-file trusts the certificates of
// that file instead of the system's). The download runs on the main thread
// in a headless runtime, polled once a frame; when it takes more than a
// second, a progress line ("Downloading: N bytes so far") goes to `err` once
// a second.
//
// Without --out it prints one line per row after the header, each a JSON
// array of the row's decoded cells (a cell's line feeds as \n; blank lines
// are left out); bytes that
// are not UTF-8 are printed as U+FFFD, with a warning on `err`. With --out it
// writes the locale file (LocalizationExporter) at FILE, any path the user
// chooses, replacing it atomically, and prints "Wrote N members to FILE".
//
// It makes its own engine::Runtime for the download, so it is called with
// no runtime alive (main, or a test without one).
//
// Exit codes: 0 done; 1 the download failed (refused address, HTTP error,
// time-out, answer too large, certificate); 3 the locale file could not be
// made or written. Every error is one clear line on `err`; on an error
// nothing is written.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace Vantor::App {

struct SheetOptions {
    std::string url;
    std::optional<std::filesystem::path> out;     // write the locale file here instead of printing
    std::optional<std::filesystem::path> caFile;  // trust these certificates instead of the system's
    double timeoutSeconds = 60.0;                 // the whole download
    double connectTimeoutSeconds = 15.0;
    std::size_t maxBytes = 8u << 20;
};

int RunSheet(const SheetOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Vantor::App
