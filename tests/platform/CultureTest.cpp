/*
 * Checks how cultures are looked up by name, how they write numbers, and how one is chosen for the
 * language of the device. The selection steps build on each other: the locale variables give an
 * English language name, a list supplies candidates in a certain order, and Choose takes the first
 * one that fits. The invariant culture is the common fallback, for names that cannot be resolved
 * and for choices without a match. Environment changes go through ScopedEnv, because the variables
 * belong to the whole process.
 */
#include "engine/platform/Culture.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "support/TestFolders.h"

namespace {

using engine::Culture;
using engine::Cultures;

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(CultureTest, KnowsNamesAndSymbols) {
    const Culture french = Culture::FromName("fr-FR");
    EXPECT_EQ(french.name(), "fr-FR");
    EXPECT_EQ(french.englishName(), "French (France)");
    EXPECT_EQ(french.decimalSeparator(), ",");
    // This is the narrow no-break space, so a plain space or the wider no-break space would not
    // match.
    EXPECT_EQ(french.groupSeparator(), "\u202F");
    EXPECT_FALSE(french.isInvariant());
    // Underscores are accepted as separators and come back as hyphens, also when a script stands
    // between language and region.
    EXPECT_EQ(Culture::FromName("fr_FR").name(), "fr-FR");
    EXPECT_EQ(Culture::FromName("sr_Latn_RS").name(), "sr-Latn-RS");
    EXPECT_EQ(Culture::FromName("de-DE").groupSeparator(), ".");

    const Culture invariant = Culture::Invariant();
    EXPECT_TRUE(invariant.isInvariant());
    // The invariant culture has an empty name, which is why the tables below use "" to ask for it.
    EXPECT_EQ(invariant.name(), "");
    EXPECT_EQ(invariant.englishName(), "Invariant Language (Invariant Country)");
    EXPECT_EQ(invariant.decimalSeparator(), ".");
    EXPECT_EQ(invariant.groupSeparator(), ",");
    // A name that cannot be resolved gives the invariant culture and not an error. The last one
    // begins with a valid fr-FR, but is still refused as a whole instead of being read as French.
    for (const char* unknown : {"", "xx-YY", "not a locale", "fr-FR-x-nonsense-"}) {
        EXPECT_TRUE(Culture::FromName(unknown).isInvariant()) << unknown;
    }
}

// The value is a double, so the table can hold whole numbers such as 1e15 and halves such as
// 1234.5 exactly.
struct N0Case {
    const char* culture;
    double value;
    const char* expected;
    // A friend defined inside the struct is found by GoogleTest through the argument type, and
    // names the failing case by culture and value.
    friend void PrintTo(const N0Case& c, std::ostream* os) { *os << c.culture << " " << c.value; }
};

class FormatN0Test : public ::testing::TestWithParam<N0Case> {};

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. Rounding halves to the
// even neighbour would give 2 and -2.
TEST_P(FormatN0Test, GroupsAndRoundsHalfAwayFromZero) {
    const N0Case& c = GetParam();
    EXPECT_EQ(Culture::FromName(c.culture).FormatN0(c.value), c.expected) << c.culture << " " << c.value;
}

// The value just below 0.5 catches rounding done by adding 0.5 and cutting: that sum becomes
// exactly 1.0 in a double and would print 1. Results that round to zero carry no minus sign, so
// -0.4 gives 0. Hindi groups three digits and then pairs. NaN and the infinities keep the same
// words in every culture tested.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatN0Test,
    ::testing::Values(N0Case{"fr-FR", 1234567, "1\u202F234\u202F567"}, N0Case{"en-US", 1234567, "1,234,567"},
                      N0Case{"de-DE", 1234567, "1.234.567"}, N0Case{"", 1234567, "1,234,567"},
                      N0Case{"es-ES", 1234, "1.234"},  // grouped from 1000 on, like the other cultures
                      N0Case{"hi-IN", 1234567, "12,34,567"}, N0Case{"ar-EG", 1234, "1,234"},  // ASCII digits
                      N0Case{"en-US", 999, "999"}, N0Case{"en-US", 1234.5, "1,235"},
                      N0Case{"en-US", 0.5, "1"}, N0Case{"en-US", 1.5, "2"}, N0Case{"en-US", 2.5, "3"},
                      N0Case{"en-US", 2.4999, "2"}, N0Case{"en-US", -0.5, "-1"}, N0Case{"en-US", -2.5, "-3"},
                      N0Case{"en-US", -0.4, "0"}, N0Case{"en-US", -0.0, "0"},
                      N0Case{"en-US", 0.49999999999999994, "0"}, N0Case{"en-US", -1234.5, "-1,235"},
                      N0Case{"en-US", 1e15, "1,000,000,000,000,000"}, N0Case{"fr-FR", std::nan(""), "NaN"},
                      N0Case{"en-US", HUGE_VAL, "Infinity"}, N0Case{"de-DE", -HUGE_VAL, "-Infinity"}));

// The value is a float because the shortest text depends on the type: 0.1f needs only 0.1, while
// the same value held as a double needs many more digits.
struct ShortestCase {
    const char* culture;
    float value;
    const char* expected;
    friend void PrintTo(const ShortestCase& c, std::ostream* os) { *os << c.culture << " " << c.value; }
};

class FormatShortestTest : public ::testing::TestWithParam<ShortestCase> {};

TEST_P(FormatShortestTest, WritesGeneralRoundTripText) {
    const ShortestCase& c = GetParam();
    EXPECT_EQ(Culture::FromName(c.culture).FormatShortest(c.value), c.expected) << c.culture;
}

// Large values change to exponent form between 1e8 and 1e9, small ones between 0.0001 and 0.00001,
// and the exponent has a sign and at least two digits. 123456789 is stored as 123456792, but eight
// digits are enough to identify it, so it prints as 123456790. Negative zero keeps its sign here,
// unlike in FormatN0. The culture changes the decimal separator, also before an exponent, but adds
// no grouping.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatShortestTest,
    ::testing::Values(ShortestCase{"", 0.1f, "0.1"}, ShortestCase{"", 1.0f, "1"}, ShortestCase{"", 0.0f, "0"},
                      ShortestCase{"", -0.0f, "-0"}, ShortestCase{"", -1.5f, "-1.5"},
                      ShortestCase{"", 1.0f / 3.0f, "0.33333334"}, ShortestCase{"", 123456.7f, "123456.7"},
                      ShortestCase{"", 16777216.0f, "16777216"}, ShortestCase{"", 100000000.0f, "100000000"},
                      ShortestCase{"", 123456789.0f, "123456790"}, ShortestCase{"", 1e9f, "1E+09"},
                      ShortestCase{"", 1.5e10f, "1.5E+10"}, ShortestCase{"", 1e15f, "1E+15"},
                      ShortestCase{"", 1e20f, "1E+20"}, ShortestCase{"", -3.25e21f, "-3.25E+21"},
                      ShortestCase{"", 3.4028235e38f, "3.4028235E+38"}, ShortestCase{"", 0.0001f, "0.0001"},
                      ShortestCase{"", 0.00012f, "0.00012"}, ShortestCase{"", 0.00001f, "1E-05"},
                      ShortestCase{"", 1.25e-5f, "1.25E-05"}, ShortestCase{"", 1e-30f, "1E-30"},
                      ShortestCase{"", std::numeric_limits<float>::denorm_min(), "1E-45"},
                      ShortestCase{"", std::numeric_limits<float>::quiet_NaN(), "NaN"},
                      ShortestCase{"", kInf, "Infinity"}, ShortestCase{"", -kInf, "-Infinity"},
                      ShortestCase{"en-US", 1234.5f, "1234.5"}, ShortestCase{"fr-FR", 0.5f, "0,5"},
                      ShortestCase{"fr-FR", 1.5e20f, "1,5E+20"}, ShortestCase{"de-DE", 1234.5f, "1234,5"},
                      ShortestCase{"fr-FR", -kInf, "-Infinity"}));

TEST(FormatShortestReadBackTest, EveryTextParsesToTheSameFloat) {
    // Bit patterns spread over every exponent, read back with the C++ parser.
    const Culture invariant = Culture::Invariant();
    // A fixed start value and unsigned arithmetic, which wraps at 32 bits, give the same sequence
    // on every run, so a failure can be repeated.
    std::uint32_t bits = 12345;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        const float value = std::bit_cast<float>(bits);
        // NaN and the infinities are written as words, and many NaN bit patterns share one text,
        // so they cannot be read back to the same bits.
        if (!std::isfinite(value)) continue;
        const std::string text = invariant.FormatShortest(value);
        float back = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
        // from_chars stops at the first character it cannot use, so the end position shows that
        // the whole text was read.
        ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
        // Compares bits and not values, because 0 and -0 are equal as floats and a lost sign would
        // go unnoticed.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), bits) << text;
    }
}

TEST(SpecificCulturesTest, ListsLanguageRegionCulturesOnce) {
    const auto& cultures = Cultures::SpecificCultures();
    // Both calls must return the same object, so the list is not built again and references to its
    // entries stay usable between calls.
    EXPECT_EQ(&cultures, &Cultures::SpecificCultures());
    auto named = [&](const std::string& name) {
        return std::ranges::any_of(cultures, [&](const Culture& c) { return c.name() == name; });
    };
    EXPECT_TRUE(named("en-US"));
    EXPECT_TRUE(named("fr-FR"));
    EXPECT_TRUE(named("zh-Hans-CN"));
    EXPECT_FALSE(named("fr"));  // neutral: no region
    for (const Culture& c : cultures) {
        // A hyphen shows that something follows the language, which a neutral name such as fr
        // lacks. An underscore would mean a name left in the locale library's own spelling.
        EXPECT_NE(c.name().find('-'), std::string::npos) << c.name();
        EXPECT_EQ(c.name().find('_'), std::string::npos) << c.name();
        EXPECT_FALSE(c.englishName().empty()) << c.name();
    }
}

// The language is given as an English word, such as French, and not as a code. The candidates are
// plain names that the test turns into cultures, keeping their order.
struct ChooseCase {
    const char* name;
    const char* language;
    std::vector<const char*> candidates;
    const char* expected;  // culture name; "" for the invariant culture
};

class ChooseTest : public ::testing::TestWithParam<ChooseCase> {};

TEST_P(ChooseTest, PicksTheFirstMatchThenEnglishThenInvariant) {
    const ChooseCase& c = GetParam();
    std::vector<Culture> candidates;
    for (const char* name : c.candidates) candidates.push_back(Culture::FromName(name));
    EXPECT_EQ(Cultures::Choose(c.language, candidates).name(), c.expected);
}

// The order of the list decides: fr-CA is chosen because it stands before fr-FR, although other
// languages come earlier. A language nobody matches takes the first English entry, here en-GB
// before en-US, and without an English entry the result is the invariant culture.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseTest,
    ::testing::Values(ChooseCase{"FirstFrench", "French", {"de-DE", "en-GB", "fr-CA", "fr-FR"}, "fr-CA"},
                      ChooseCase{"German", "German", {"en-GB", "fr-CA", "de-DE"}, "de-DE"},
                      ChooseCase{
                          "UnknownFallsBackToEnglish", "Klingon", {"de-DE", "en-GB", "en-US"}, "en-GB"},
                      ChooseCase{"NoEnglishGivesInvariant", "Klingon", {"de-DE", "fr-FR"}, ""},
                      ChooseCase{"EmptyListGivesInvariant", "French", {}, ""}),
    [](const ::testing::TestParamInfo<ChooseCase>& p) { return std::string(p.param.name); });

// The list comes from the installed locale data, so only the language of the result is checked and
// not its region.
TEST(ChooseAmongAllTest, DeviceFrenchFindsAFrenchCulture) {
    const Culture chosen = Cultures::Choose("French", Cultures::SpecificCultures());
    EXPECT_NE(chosen.englishName().find("French"), std::string::npos) << chosen.englishName();
}

struct DeviceCase {
    const char* name;
    // An empty optional means the variable is not set at all, which differs from being set to an
    // empty text. Both must lead to the next variable.
    std::optional<std::string> lcAll, lcMessages, lang;
    const char* expected;
};

class DeviceLanguageTest : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceLanguageTest, ReadsTheFirstMeaningfulLocaleVariable) {
    const DeviceCase& c = GetParam();
    testsupport::ScopedEnv env;
    // All three are set or cleared each time, so the locale of the machine that runs the tests
    // cannot leak into a case.
    env.Set("LC_ALL", c.lcAll);
    env.Set("LC_MESSAGES", c.lcMessages);
    env.Set("LANG", c.lang);
    EXPECT_EQ(Cultures::DeviceLanguageEnglishName(), c.expected);
}

// Converts to an empty optional of any type, which keeps the table short.
const auto kUnset = std::nullopt;

// LC_ALL comes before LC_MESSAGES, and that before LANG. Codeset and modifier are dropped before
// the value is judged, so C.UTF-8 counts as plain C and sr_RS@latin as Serbian. When no variable
// names a language, the answer is English.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceLanguageTest,
    ::testing::Values(DeviceCase{"LangOnly", kUnset, kUnset, "fr_FR.UTF-8", "French"},
                      DeviceCase{"LcAllWins", "de_DE.UTF-8", "es_ES", "fr_FR", "German"},
                      DeviceCase{"LcMessagesBeforeLang", kUnset, "es_ES.UTF-8", "fr_FR", "Spanish"},
                      DeviceCase{"EmptyCountsAsUnset", "", "", "it_IT.UTF-8", "Italian"},
                      DeviceCase{"CAndPosixCountAsUnset", "C", "POSIX", "ja_JP.UTF-8", "Japanese"},
                      DeviceCase{"CWithCodesetCountsAsUnset", "C.UTF-8", kUnset, "pt_BR", "Portuguese"},
                      DeviceCase{"ModifierIsDropped", kUnset, kUnset, "sr_RS@latin", "Serbian"},
                      DeviceCase{"LanguageOnly", kUnset, kUnset, "nl", "Dutch"},
                      DeviceCase{"HyphenatedTag", kUnset, kUnset, "pl-PL", "Polish"},
                      DeviceCase{"NothingSet", kUnset, kUnset, kUnset, "English"},
                      DeviceCase{"OnlyC", "C", kUnset, "C", "English"}),
    [](const ::testing::TestParamInfo<DeviceCase>& p) { return std::string(p.param.name); });

TEST(DeviceOrderTest, PutsTheDeviceRegionFirstThenUsEnglish) {
    struct Case {
        std::optional<std::string> lang;
        const char* language;  // what the game looks for
        const char* expected;  // the culture it must find
    };
    const Case cases[] = {
        {"fr_CA.UTF-8", "French", "fr-CA"},  // not the first French region in ICU's list
        {"pt_BR", "Portuguese", "pt-BR"},
        {"de_DE.UTF-8", "English", "en-US"},  // a language without a match falls back to US English
        {std::nullopt, "English", "en-US"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang.value_or("unset"));
        testsupport::ScopedEnv env;
        // These two would take precedence over LANG, so a value from the surrounding environment
        // would hide the one under test.
        env.Set("LC_ALL", std::nullopt);
        env.Set("LC_MESSAGES", std::nullopt);
        env.Set("LANG", c.lang);
        const std::vector<Culture> ordered = Cultures::InDeviceOrder();
        // Ordering may only move entries; a different size would mean that some were lost or
        // repeated.
        EXPECT_EQ(ordered.size(), Cultures::SpecificCultures().size());
        // With de_DE and English, de-DE stands first but does not match. The next entry, en-US, is
        // then found before any other English region.
        EXPECT_EQ(Cultures::Choose(c.language, ordered).name(), c.expected);
    }
}

}  // namespace
