/*
 * Formats numbers for a culture and chooses among cultures, using ICU for locale data. A Culture
 * carries an ICU locale name, which selects its whole-number formatter and its separators; both
 * are looked up on first use and then kept. FormatN0 leaves the layout to ICU, while
 * FormatShortest builds its text by hand from the shortest round-trip digits and takes only the
 * decimal separator from the culture. The Cultures functions list ICU's locales that have a
 * country, order them by the locale named in the environment, and pick one by its English name.
 */
#include "engine/platform/Culture.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <span>
#include <string_view>

namespace engine {
namespace {

std::string Utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::span<const icu::Locale> AvailableLocales() {
    // ICU owns this array and keeps it, so the span stays valid after the return and nothing is
    // freed here.
    std::int32_t count = 0;
    const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
    return {locales, static_cast<std::size_t>(count)};
}

// Cultures always write ASCII digits, whatever the locale's native digits, so
// formatting and symbols use the Latin numbering system of the locale.
icu::Locale LatinDigits(const std::string& icuName) {
    // An empty name gives the root locale and not the process default, so the result does not
    // depend on the machine.
    icu::Locale locale = icuName.empty() ? icu::Locale::getRoot() : icu::Locale(icuName.c_str());
    UErrorCode status = U_ZERO_ERROR;
    locale.setKeywordValue("numbers", "latn", status);
    return locale;
}

// One "n0" formatter per culture, built on first use.
const icu::number::LocalizedNumberFormatter& N0Formatter(const std::string& icuName) {
    static std::map<std::string, icu::number::LocalizedNumberFormatter, std::less<>> formatters;
    auto it = formatters.find(icuName);
    if (it == formatters.end()) {
        // With these settings -2.5 prints as "-3" and -0.4 as "0".
        auto formatter = icu::number::NumberFormatter::withLocale(LatinDigits(icuName))
                             .precision(icu::number::Precision::integer())
                             .roundingMode(UNUM_ROUND_HALFUP)     // half away from zero
                             .grouping(UNUM_GROUPING_ON_ALIGNED)  // "1.234" even where ICU would write "1234"
                             .sign(UNUM_SIGN_NEGATIVE);           // no "-0" for values rounding to zero
        // Inserting into a std::map does not move its other entries, so references returned
        // earlier stay valid as more cultures are added.
        it = formatters.emplace(icuName, std::move(formatter)).first;
    }
    return it->second;
}

std::string NonFinite(double value) {
    // NaN must be tested first: it compares false with 0 and would otherwise come out as
    // "-Infinity".
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

// A float as its shortest round-trip digits and decimal exponent:
// value = digits[0].digits[1..] x 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

Decimal ShortestDecimal(float value) {
    // A float needs at most 9 significant digits, so sign, point and exponent fit easily and the
    // conversion cannot run out of room. For -12345000 the text is "-1.2345e+07", which splits
    // into negative, digits "12345" and exponent 7.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));  // "-1.2345e+07"
    Decimal decimal;
    if (text.front() == '-') {
        decimal.negative = true;
        text.remove_prefix(1);
    }
    const auto e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.') decimal.digits += c;
    }
    std::string_view exponent = text.substr(e + 1);
    // std::from_chars accepts a leading minus but not a plus.
    if (exponent.front() == '+') exponent.remove_prefix(1);
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), decimal.exponent);
    return decimal;
}

}  // namespace

Culture::Culture(const std::string& icuName) : m_icuName(icuName) {
    const icu::Locale locale(icuName.c_str());
    UErrorCode status = U_ZERO_ERROR;
    // The public name is the language tag with hyphens, such as "en-US" for the ICU name "en_US";
    // InDeviceOrder converts it back to compare.
    m_name = locale.toLanguageTag<std::string>(status);
    icu::UnicodeString display;
    m_englishName = Utf8(locale.getDisplayName(icu::Locale::getEnglish(), display));
}

const Culture::Separators& Culture::Symbols() const {
    if (m_symbols) return *m_symbols;
    // Filled with the default separators before ICU is asked, so the invariant culture and a
    // failed lookup both keep those defaults.
    m_symbols.emplace();
    if (isInvariant()) return *m_symbols;
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(LatinDigits(m_icuName), status);
    if (U_SUCCESS(status)) {
        m_symbols->decimal = Utf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
        m_symbols->group = Utf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    }
    return *m_symbols;
}

Culture Culture::Invariant() {
    return Culture();
}

Culture Culture::FromName(const std::string& name) {
    if (name.empty()) return Invariant();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(name, status);
    // A name that is not a well-formed language tag is tried as an ICU locale name.
    if (U_FAILURE(status)) locale = icu::Locale(name.c_str());
    for (const icu::Locale& available : AvailableLocales()) {
        // Only an exact match counts: there is no step up to a parent locale, and a name ICU does
        // not list ends as the invariant culture.
        if (available == locale) return Culture(available.getName());
    }
    return Invariant();
}

std::string Culture::FormatN0(double value) const {
    if (!std::isfinite(value)) return NonFinite(value);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text = N0Formatter(m_icuName).formatDouble(value, status).toString(status);
    // If ICU fails, the number is still rounded with halves away from zero, but has no group
    // separators.
    return U_SUCCESS(status) ? Utf8(text) : std::to_string(std::llround(value));
}

// Follows the general ("G") shortest round-trip layout: plain digits while the
// exponent lies in [-5, max(digit count, 9)), else "d.dddE+XX".
std::string Culture::FormatShortest(float value) const {
    if (!std::isfinite(value)) return NonFinite(value);
    const Decimal d = ShortestDecimal(value);
    const int count = static_cast<int>(d.digits.size());
    std::string out = d.negative ? "-" : "";
    // 1e8 has exponent 8 and prints as "100000000", while 1e9 prints as "1E+09". At the small end
    // 0.0001 stays plain and 0.00001 becomes "1E-05".
    if (d.exponent < -4 || d.exponent >= std::max(count, 9)) {
        out += d.digits[0];
        if (count > 1) out += Symbols().decimal + d.digits.substr(1);
        const int magnitude = std::abs(d.exponent);
        out += d.exponent < 0 ? "E-" : "E+";
        out += (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    } else if (d.exponent < 0) {
        // 0.00123 has digits "123" and exponent -3, so two zeros follow the separator.
        out +=
            "0" + Symbols().decimal + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    } else {
        // The count of digits before the separator. 1500 has digits "15" and 4 whole places, so
        // two zeros are appended; 12.5 has digits "125" and 2 whole places, so it splits into "12"
        // and "5".
        const auto whole = static_cast<std::size_t>(d.exponent) + 1;
        if (d.digits.size() <= whole) {
            out += d.digits + std::string(whole - d.digits.size(), '0');
        } else {
            out += d.digits.substr(0, whole) + Symbols().decimal + d.digits.substr(whole);
        }
    }
    return out;
}

const std::vector<Culture>& Cultures::SpecificCultures() {
    static const std::vector<Culture> cultures = [] {
        std::vector<Culture> list;
        for (const icu::Locale& locale : AvailableLocales()) {
            // Drops the root locale and language-only entries such as "en".
            if (*locale.getLanguage() != '\0' && *locale.getCountry() != '\0')
                list.push_back(Culture(locale.getName()));
        }
        return list;
    }();
    return cultures;
}

std::string Cultures::DeviceLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* raw = std::getenv(variable);
        std::string_view value = raw ? raw : "";
        value = value.substr(0, value.find_first_of(".@"));  // "fr_FR.UTF-8@euro" -> "fr_FR"
        // The encoding is already cut off, so "C.UTF-8" is skipped as well and the next variable
        // gets its turn.
        if (value.empty() || value == "C" || value == "POSIX") continue;
        return std::string(value);
    }
    return {};
}

std::string Cultures::DeviceLanguageEnglishName() {
    const std::string locale = DeviceLocaleName();
    if (locale.empty()) return "English";
    const std::string language = locale.substr(0, locale.find_first_of("_-"));
    icu::UnicodeString display;
    return Utf8(icu::Locale(language.c_str()).getDisplayLanguage(icu::Locale::getEnglish(), display));
}

std::vector<Culture> Cultures::InDeviceOrder() {
    std::string device = DeviceLocaleName();
    std::replace(device.begin(), device.end(), '-', '_');
    // The device's own culture first, then US English (the English fallback),
    // then the rest in ICU's order.
    auto rank = [&device](const Culture& culture) {
        std::string icuName = culture.name();
        std::replace(icuName.begin(), icuName.end(), '-', '_');
        return icuName == device ? 0 : icuName == "en_US" ? 1 : 2;
    };
    // Sorts a copy, leaving the shared list as it is; the stable sort keeps ICU's order among
    // cultures of equal rank.
    std::vector<Culture> ordered = SpecificCultures();
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&rank](const Culture& a, const Culture& b) { return rank(a) < rank(b); });
    return ordered;
}

Culture Cultures::Choose(const std::string& language, const std::vector<Culture>& candidates) {
    // All candidates are tried for the requested language before English is considered. Within one
    // language the first candidate wins, so the caller's order decides between regions. An empty
    // language matches the first candidate.
    for (const std::string& wanted : {language, std::string("English")}) {
        for (const Culture& culture : candidates) {
            if (culture.englishName().find(wanted) != std::string::npos) return culture;
        }
    }
    return Culture::Invariant();
}

}  // namespace engine
