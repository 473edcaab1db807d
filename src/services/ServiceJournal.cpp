#include "services/ServiceJournal.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "services/KelvoSDK.h"

namespace Kelvo {

std::string UtcText(std::int64_t utcSeconds) {
    using namespace std::chrono;
    const sys_seconds instant{seconds{utcSeconds}};
    const sys_days day = floor<days>(instant);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> time{instant - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()));
    return text;
}

void ServiceJournal::Append(std::int64_t utcSeconds, const nlohmann::ordered_json& line) {
    const std::filesystem::path& folder = KelvoSDK::DataFolder();
    if (folder.empty()) return;
    const std::filesystem::path path = folder / m_fileName;

    nlohmann::ordered_json out;
    out["time"] = UtcText(utcSeconds);
    out.update(line);
    // Replacing invalid UTF-8 keeps dump() from throwing on odd event names.
    const std::string text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream file(path, std::ios::app | std::ios::binary);
    if (file) file.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (file) file.flush();
    if (!file && m_failedPath != path) {
        m_failedPath = path;
        engine::Log::Warning("KelvoSDK - cannot append to " + path.string() +
                             "; events are kept in memory only");
    }
}

}  // namespace Kelvo
