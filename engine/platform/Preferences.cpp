/*
 * Keeps typed settings in an in-memory map and moves them between that map and a JSON file. The
 * constructor calls Load, which turns each well-formed entry into an int, float or string; the
 * getters and setters then touch the map alone, so changes reach the disk when Save is called.
 * Load and Save share m_writeRefusal: Load fills it when the file on disk must be left alone, and
 * Save checks it before writing anything.
 */
#include "engine/platform/Preferences.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace engine {
namespace {

using nlohmann::json;

// Non-finite floats have no JSON number form, so they are written as these words.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kNegativeInfinity = "-Infinity";

// Gives 0.5 for 0.5f, but the word "NaN" for a NaN. FloatFromJson reverses both forms, so the two
// must change together.
json FloatToJson(float value) {
    if (std::isnan(value)) return kNaN;
    if (std::isinf(value)) return value > 0 ? kInfinity : kNegativeInfinity;
    return static_cast<double>(value);  // float -> double is exact; the writer keeps every digit needed
}

std::optional<float> FloatFromJson(const json& value) {
    if (value.is_number()) {
        const double d = value.get<double>();
        // A double beyond the float range, such as 1e39, is rejected here because converting it to
        // float would be undefined. A whole number such as 3 is accepted and becomes 3.0f.
        if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
        return static_cast<float>(d);
    }
    if (value == kNaN) return std::numeric_limits<float>::quiet_NaN();
    if (value == kInfinity) return std::numeric_limits<float>::infinity();
    if (value == kNegativeInfinity) return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

std::optional<std::int32_t> IntFromJson(const json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    // The parser stores non-negative integers as unsigned, so 3 takes this branch and -3 the one
    // below. Testing unsigned first matters: 18446744073709551615 read as int64 would become -1
    // and pass the range check.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return static_cast<std::int32_t>(u);
    }
    const auto i = value.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(i);
}

// One entry is an object with exactly one member: {"i": int32}, {"f": number or
// non-finite word} or {"s": string}.
template <typename Value>
std::optional<Value> EntryFromJson(const json& entry) {
    // The size test also guarantees that begin() below points at a member; {} and {"i": 1, "f": 2}
    // both stop here.
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const std::string& tag = entry.begin().key();
    const json& value = entry.begin().value();
    if (tag == "i") {
        if (auto i = IntFromJson(value)) return Value(*i);
    } else if (tag == "f") {
        if (auto f = FloatFromJson(value)) return Value(*f);
    } else if (tag == "s" && value.is_string()) {
        return Value(value.get<std::string>());
    }
    return std::nullopt;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : m_file(std::move(file)) {
    Load();
}

void Preferences::Load() {
    m_values.clear();
    // Each load decides afresh whether the file may be written over.
    m_writeRefusal.clear();
    std::string text;
    if (auto read = ReadWholeFile(m_file, text); !read) {
        // No refusal is set for a missing file, so the first Save can create it.
        if (read.missing) return;
        m_writeRefusal = m_file.string() + " cannot be read (" + read.error + ") and is left as it is";
        Log::Warning("Preferences: " + m_writeRefusal + "; starting empty, and the settings are not saved");
        return;
    }
    // With exceptions off, bad text gives a discarded value, which is not an object and so enters
    // the branch below. An empty file takes the same path.
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) {
        const char* what = root.is_discarded() ? "not valid JSON" : "not a JSON object";
        // Once the damaged file has been kept aside, m_writeRefusal stays empty and Save may write
        // a new one. If keeping it fails, the refusal protects the only copy.
        if (KeepResult kept = KeepDamagedFile(m_file); kept) {
            Log::Warning("Preferences: " + m_file.string() + " is " + what + "; kept as " +
                         kept.keptAs.string() + ", starting empty");
        } else {
            m_writeRefusal = m_file.string() + " is " + what + " and cannot be kept aside (" + kept.error +
                             "), so it is left as it is";
            Log::Warning("Preferences: " + m_writeRefusal +
                         "; starting empty, and the settings are not saved");
        }
        return;
    }
    for (const auto& [key, entry] : root.items()) {
        if (auto value = EntryFromJson<Value>(entry)) {
            m_values.emplace(key, std::move(*value));
        } else {
            // One bad entry does not cost the others. It is absent from the map, so the next
            // successful Save writes the file without it.
            Log::Warning("Preferences: " + m_file.string() + ": skipping malformed entry \"" + key + "\"");
        }
    }
}

bool Preferences::HasKey(std::string_view key) const {
    // The map's std::less<> comparator lets find take the string_view directly, without building a
    // std::string.
    return m_values.find(key) != m_values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    if (auto it = m_values.find(key); it != m_values.end()) m_values.erase(it);
}

void Preferences::DeleteAll() {
    m_values.clear();
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    // get_if gives null when the key holds another type. Nothing is converted: a key set with
    // SetFloat to 2.0f gives GetInt's default, not 2.
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    const auto* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::string(defaultValue);
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool Preferences::HasInt(std::string_view key) const {
    auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<std::int32_t>(it->second);
}

bool Preferences::HasFloat(std::string_view key) const {
    auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<float>(it->second);
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    // Replaces the type along with the value, so a key that held a string holds an int afterwards.
    m_values.insert_or_assign(std::string(key), value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    m_values.insert_or_assign(std::string(key), value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    m_values.insert_or_assign(std::string(key), std::string(value));
}

bool Preferences::Save() {
    if (!m_writeRefusal.empty()) {
        Log::Warning("Preferences: not saved: " + m_writeRefusal);
        return false;
    }
    json root = json::object();
    for (const auto& [key, value] : m_values) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            // The nested braces build an object with one member, {"i": 3} for the value 3, which
            // is the shape EntryFromJson accepts.
            root[key] = {{"i", *i}};
        } else if (const auto* f = std::get_if<float>(&value)) {
            root[key] = {{"f", FloatToJson(*f)}};
        } else {
            root[key] = {{"s", std::get<std::string>(value)}};
        }
    }
    // Invalid UTF-8 in a key or string is written as U+FFFD rather than failing the save.
    const std::string text = root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    // A failed write leaves the map as it was, so the caller can try Save again.
    if (auto written = WriteFileAtomically(m_file, text); !written) {
        Log::Warning("Preferences: cannot save " + m_file.string() + ": " + written.error);
        return false;
    }
    return true;
}

}  // namespace engine
