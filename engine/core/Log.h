#pragma once
// Engine log: four levels, written to standard error and to any attached
// capture. Debug is for developers (traces of flows, service stubs, timings):
// it is not echoed unless the echo level is lowered to it (the program's
// --verbose flag); Info and above are echoed. Captures see every level.
// Main thread only (the game has no worker threads).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = -1, Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Lowest level echoed to standard error (captures always see every line);
    // Info at start.
    static void SetEchoLevel(LogLevel level);
    static LogLevel echoLevel();
};

// Records every log line written while it lives; captures nest (the innermost
// and all outer ones see each line). Used by tests to assert on diagnostics.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return m_entries; }
    // True when some line of the given level equals text exactly.
    bool Has(LogLevel level, std::string_view text) const;
    // True when some line of the given level contains the fragment.
    bool Contains(LogLevel level, std::string_view fragment) const;
    // The texts of one level, in the order written.
    std::vector<std::string> Texts(LogLevel level) const;
    // Every warning and error, one per line: "" when the run was clean.
    std::string Diagnostics() const;
    void Clear() { m_entries.clear(); }

  private:
    friend class Log;
    std::vector<LogEntry> m_entries;
};

}  // namespace engine
