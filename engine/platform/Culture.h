#pragma once
// Number cultures, backed by ICU.
//
// A Culture is a specific locale (language and region, such as "fr-FR") with
// its English display name ("French (France)"); the invariant culture formats
// like English without region. Formatting follows the culture's symbols
// (grouping separator, decimal separator) but always writes ASCII digits and
// an ASCII "-" for FormatShortest. Non-finite values read "NaN", "Infinity"
// and "-Infinity" in every culture. Main thread only.
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A culture's decimal and group separators (at namespace scope: some
// compilers cannot default-construct a nested class with member initialisers
// inside an optional member of its enclosing class).
struct CultureSeparators {
    std::string decimal = ".";
    std::string group = ",";
};

class Culture {
  public:
    // A default-constructed culture is the invariant culture.
    Culture() = default;
    // The invariant culture: name "", English name "Invariant Language (Invariant Country)",
    // "." decimal separator and "," grouping.
    static Culture Invariant();
    // A culture by BCP-47 or ICU name ("fr-FR", "fr_FR"); the invariant culture
    // when the name is not one of ICU's available locales (exact match after
    // conversion to ICU form, so "zh-Hans-CN" is known and "zh-CN" is not).
    static Culture FromName(const std::string& name);

    const std::string& name() const { return m_name; }                // "fr-FR"
    const std::string& englishName() const { return m_englishName; }  // "French (France)"
    bool isInvariant() const { return m_name.empty(); }

    // Whole number with group separators, rounded half away from zero ("n0"):
    // 1234.5 -> "1,235", -0.5 -> "-1", -0.4 -> "0". Grouping starts at 1000 in
    // every culture (es-ES "1.234").
    std::string FormatN0(double value) const;
    // Shortest text that reads back as the same float, with the culture's
    // decimal separator and no grouping, laid out like the general ("G")
    // round-trip format: plain digits ("0.0001", "123456.7") while the decimal
    // exponent of the leading digit is at least -4 and below
    // max(significant digits, 9), else "1.5E+20" / "1E-05" / "1E+09".
    std::string FormatShortest(float value) const;
    std::string decimalSeparator() const { return Symbols().decimal; }
    std::string groupSeparator() const { return Symbols().group; }

  private:
    friend class Cultures;
    // Reads the name, English name and symbols of an ICU locale ("fr_FR").
    explicit Culture(const std::string& icuName);

    using Separators = CultureSeparators;
    // The separators, read from ICU on first use: reading them for every
    // culture ICU knows would load most of ICU's locale data.
    const Separators& Symbols() const;

    std::string m_name;
    std::string m_icuName;
    std::string m_englishName = "Invariant Language (Invariant Country)";
    mutable std::optional<Separators> m_symbols;
};

class Cultures {
  public:
    // Every specific culture ICU knows (language and region), in ICU's
    // available-locale order.
    static const std::vector<Culture>& SpecificCultures();
    // The device language's English name ("French"), read from LC_ALL,
    // LC_MESSAGES, LANG (first set, non-"C"/"POSIX" wins); "English" when none.
    static std::string DeviceLanguageEnglishName();
    // The device locale as set in the environment ("fr_FR"), "" when none is set.
    static std::string DeviceLocaleName();
    // SpecificCultures with the device's own culture moved to the front, then
    // US English, so a language shared by many regions resolves to the
    // player's region and the English fallback to en-US.
    static std::vector<Culture> InDeviceOrder();
    // The first specific culture whose English name contains `language`; else
    // the first containing "English"; else the invariant culture.
    static Culture Choose(const std::string& language, const std::vector<Culture>& candidates);
};

}  // namespace engine
