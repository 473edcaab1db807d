/*
 * Sends each line to every live LogCapture and then, if its level reaches the echo level, to
 * standard error. Captures add themselves to a shared list when built and leave it when destroyed.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

std::vector<LogCapture*>& Captures() {
    // A function-local static is built on first use, so logging works during static initialization
    // too.
    static std::vector<LogCapture*> captures;
    return captures;
}

LogLevel& EchoLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "[debug] ";
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    for (LogCapture* capture : Captures()) capture->m_entries.push_back({level, std::string(text)});
    if (level >= EchoLevel()) {
        // The length is passed because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::SetEchoLevel(LogLevel level) {
    EchoLevel() = level;
}

LogLevel Log::echoLevel() {
    return EchoLevel();
}

LogCapture::LogCapture() {
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::erase(Captures(), this);
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    return std::ranges::any_of(m_entries,
                               [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    // An empty fragment matches any line of the level.
    return std::ranges::any_of(m_entries, [&](const LogEntry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    });
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogEntry& e : m_entries)
        if (e.level == level) out.push_back(e.text);
    return out;
}

std::string LogCapture::Diagnostics() const {
    std::string out;
    // Relies on the numeric order of LogLevel. Warning a, Info b and Error c give a and c, each
    // followed by a newline, without level prefixes.
    for (const LogEntry& e : m_entries)
        if (e.level >= LogLevel::Warning) out += e.text + "\n";
    return out;
}

}  // namespace engine
