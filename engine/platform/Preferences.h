#pragma once
// Key-value preferences store (integers, floats, strings), kept in memory and
// written to one small JSON file in the user's config folder. Save() writes
// the whole store atomically (temporary file + rename). A missing file is an
// empty store. A damaged file (bytes read and not a JSON object) is logged as
// a warning and kept aside as "<name>.bad" (or ".bad.1", ".bad.2";
// engine::KeepDamagedFile); the store starts empty and the next Save() writes
// a clean file. A file that cannot be read (permission, I/O error, a folder in
// its place), or a damaged one that could not be kept aside, is never written
// over: the store starts empty, and Save() logs and returns false
// (writeRefusal() says why).
//
// File form: one object, each key holding a typed value:
//   {"lives": {"i": 3}, "volume": {"f": 0.5}, "name": {"s": "Ann"}}
// Floats are JSON numbers written with enough digits to read back exactly;
// NaN and infinities are the strings "NaN", "Infinity", "-Infinity". An entry
// of any other shape (or an int outside 32 bits) is skipped with a warning.
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Preferences {
  public:
    // Opens the store backed by `file` and reads it at once.
    explicit Preferences(std::filesystem::path file);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // A value stored under another type reads as the default.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasInt(std::string_view key) const;
    bool HasFloat(std::string_view key) const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Writes the store to its file; logs and returns false on failure.
    bool Save();

    const std::filesystem::path& file() const { return m_file; }
    // Why Save() refuses to write the file (empty when it may).
    const std::string& writeRefusal() const { return m_writeRefusal; }

  private:
    using Value = std::variant<std::int32_t, float, std::string>;
    void Load();

    std::filesystem::path m_file;
    std::map<std::string, Value, std::less<>> m_values;
    std::string m_writeRefusal;
};

}  // namespace engine
