// The flag descriptions of the tournament opponents: how the catalogue reads
// them (bad parts logged and defaulted) and what the shipped lists hold.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/GameAssets.h"
#include "engine/core/Log.h"
#include "support/ServicesFixture.h"

namespace content_tests {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using namespace Vantor;

// The single-value constructor fills all four components, so alpha is 1 here as it is in the
// colours below.
const glm::vec4 kWhite{1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// Each test writes a small catalogue and loads it through GameAssets::LoadFromFile, so the flag is
// read on the same path as in a whole catalogue. gtest builds a new fixture, and with it a new
// folder member, for each test; several Load calls within one test write to the same file name.
class FlagLoad : public ::testing::Test {
  protected:
    // A catalogue with one federation of colour #FF0000 whose "flag" is `flag`
    // (the text of the value; empty leaves the key out).
    FlagDesign Load(const std::string& flag) {
        // The object stays open here so that the flag key can still be appended; the closing brace
        // is added last.
        std::string record = R"({"name": "Test", "shortName": "TST", "color": "#FF0000")";
        // The text goes in as raw JSON, neither quoted nor escaped, so a case can pass a value of
        // the wrong type. A caller that wants a JSON string must bring the quotes itself.
        if (!flag.empty()) record += R"(, "flag": )" + flag;
        record += "}";
        services_tests::WriteText(folder.path() / "catalogue.json",
                                  R"({"federationInfos": [)" + record + "]}");
        GameAssets assets;
        // This holds for bad flags too: a fault in one flag must not make the whole load fail.
        EXPECT_TRUE(assets.LoadFromFile(folder.path() / "catalogue.json"));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do
        // not compile in a function that returns a FlagDesign.
        EXPECT_EQ(assets.federationInfos.size(), 1u);
        // Indexing an empty list would be undefined, so a default design is returned when the size
        // check above has failed. The result is returned by value because assets ends with this
        // call.
        return assets.federationInfos.empty() ? FlagDesign{} : assets.federationInfos[0].flag;
    }
    services_tests::ScratchFolder folder;
};

TEST_F(FlagLoad, ReadsEveryPart) {
    LogCapture log;
    // No colour equals the fallback of its slot (red, white, red), and the charge colour is not
    // the default white, so a defaulted part cannot pass for one that was read.
    const FlagDesign flag = Load(
        R"({"layout": "nordicCross", "colors": ["#0000FF", "#00FF00", "#FFFFFF"], "charge": "star", "chargeColor": "#FF0000"})");
    EXPECT_EQ(log.Diagnostics(), "");
    EXPECT_EQ(flag.layout, FlagLayout::NordicCross);
    EXPECT_EQ(flag.colors, (std::vector<glm::vec4>{kBlue, kGreen, kWhite}));
    EXPECT_EQ(flag.charge, FlagCharge::Star);
    EXPECT_EQ(flag.chargeColor, kRed);
}

TEST_F(FlagLoad, EveryLayoutNameReadsBack) {
    for (FlagLayout layout : FlagLayouts()) {
        SCOPED_TRACE(std::string(FlagLayoutName(layout)));
        // Both ends of the range are inclusive.
        const auto [fewest, most] = FlagColorCount(layout);
        ASSERT_LE(fewest, most);
        ASSERT_GE(fewest, 2u);
        std::string colors;
        // Builds the shortest list the layout accepts, alternating green and blue: fewest = 3
        // gives green, blue, green.
        for (std::size_t i = 0; i < fewest; ++i)
            colors += std::string(i ? ", " : "") + (i % 2 ? "\"#0000FF\"" : "\"#00FF00\"");
        LogCapture log;
        const FlagDesign flag = Load(R"({"layout": ")" + std::string(FlagLayoutName(layout)) +
                                     R"(", "colors": [)" + colors + "]}");
        EXPECT_EQ(log.Diagnostics(), "");
        EXPECT_EQ(flag.layout, layout);
        // The minimum count is taken as it stands, with nothing padded on and nothing logged.
        EXPECT_EQ(flag.colors.size(), fewest);
    }
}

TEST_F(FlagLoad, BadPartsAreLoggedAndDefaulted) {
    struct Case {
        const char* what;
        const char* flag;    // the value of "flag"; empty: no key at all
        const char* logged;  // a fragment of the error, empty: nothing logged
        FlagLayout layout;
        std::vector<glm::vec4> colors;
        FlagCharge charge;
        glm::vec4 chargeColor;
    };
    // The fallback colours are the record's (red) and white in turn.
    const Case cases[] = {
        {"no flag: the record's colour over white",
         "",
         "",
         FlagLayout::HorizontalBands,
         {kRed, kWhite},
         FlagCharge::None,
         kWhite},
        {"not an object",
         R"("verticalBands")",
         "must be an object",
         FlagLayout::HorizontalBands,
         {kRed, kWhite},
         FlagCharge::None,
         kWhite},
        {"unknown layout",
         R"({"layout": "spiral", "colors": ["#0000FF", "#00FF00"]})",
         "unknown layout \"spiral\"",
         FlagLayout::HorizontalBands,
         {kBlue, kGreen},
         FlagCharge::None,
         kWhite},
        {"layout not a string",
         R"({"layout": 3, "colors": ["#0000FF", "#00FF00"]})",
         "unknown layout 3",
         FlagLayout::HorizontalBands,
         {kBlue, kGreen},
         FlagCharge::None,
         kWhite},
        {"no layout",
         R"({"colors": ["#0000FF", "#00FF00"]})",
         "has no layout",
         FlagLayout::HorizontalBands,
         {kBlue, kGreen},
         FlagCharge::None,
         kWhite},
        {"no colours",
         R"({"layout": "saltire"})",
         "colors must be an array",
         FlagLayout::Saltire,
         {kRed, kWhite},
         FlagCharge::None,
         kWhite},
        {"colours not an array",
         R"({"layout": "disc", "colors": "#0000FF"})",
         "colors must be an array",
         FlagLayout::Disc,
         {kRed, kWhite},
         FlagCharge::None,
         kWhite},
        {"a bad colour",
         R"({"layout": "verticalBands", "colors": ["#0000FF", "blue", "#00FF00"]})",
         "colors[1] must be",
         FlagLayout::VerticalBands,
         {kBlue, kWhite, kGreen},
         FlagCharge::None,
         kWhite},
        {"too few colours",
         R"({"layout": "cantonStar", "colors": ["#0000FF"]})",
         "needs at least 3 colors, 1 given",
         FlagLayout::CantonStar,
         {kBlue, kWhite, kRed},
         FlagCharge::None,
         kWhite},
        {"too many colours",
         R"({"layout": "border", "colors": ["#0000FF", "#00FF00", "#FFFFFF"]})",
         "takes at most 2 colors, 3 given",
         FlagLayout::Border,
         {kBlue, kGreen},
         FlagCharge::None,
         kWhite},
        {"unknown charge",
         R"({"layout": "star", "colors": ["#0000FF", "#00FF00"], "charge": "moon"})",
         "unknown charge \"moon\"",
         FlagLayout::Star,
         {kBlue, kGreen},
         FlagCharge::None,
         kWhite},
        {"bad charge colour",
         R"({"layout": "star", "colors": ["#0000FF", "#00FF00"], "charge": "disc", "chargeColor": "#12"})",
         "chargeColor must be",
         FlagLayout::Star,
         {kBlue, kGreen},
         FlagCharge::Disc,
         kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row keeps the messages of an earlier row from satisfying this
        // one's check.
        LogCapture log;
        const FlagDesign flag = Load(c.flag);
        if (*c.logged == '\0') {
            EXPECT_EQ(log.Diagnostics(), "");
        } else {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << log.Diagnostics();
            // The message must also say where the flag sits; the index is 0 because Load writes a
            // single federation.
            EXPECT_TRUE(log.Contains(LogLevel::Error, "federationInfos[0].flag")) << log.Diagnostics();
        }
        EXPECT_EQ(flag.layout, c.layout);
        // Fallbacks go by slot, red for even and white for odd ones. One colour given to
        // cantonStar fills slot 0, so slots 1 and 2 become white and red; a bad colour in slot 1
        // turns white while slot 2 keeps its green.
        EXPECT_EQ(flag.colors, c.colors);
        EXPECT_EQ(flag.charge, c.charge);
        EXPECT_EQ(flag.chargeColor, c.chargeColor);
    }
}

TEST(AuthoredFlags, EnoughOpponentsEachWithItsOwnFlag) {
    // Must outlive the pointers collected in `all`, which point into its lists.
    GameAssets assets;
    LogCapture log;
    ASSERT_TRUE(assets.LoadFromFile(std::filesystem::path(CORNHOLE_CONTENT_DIR) / "catalogue.json"));
    EXPECT_EQ(log.Diagnostics(), "");
    EXPECT_GE(assets.federationInfos.size(), 12u);
    EXPECT_GE(assets.nationInfos.size(), 20u);

    std::vector<const FederationInfo*> all;
    std::set<FlagLayout> layouts;
    // Both lists share `all`, so a nation may not repeat the flag of a federation either.
    for (const auto* infos : {&assets.federationInfos, &assets.nationInfos})
        for (const FederationInfo& info : *infos) {
            SCOPED_TRACE(info.name);
            // Since info joins `all` only at the end of its pass, each pair is compared once and
            // no flag is compared with itself.
            for (const FederationInfo* other : all)
                EXPECT_FALSE(info.flag == other->flag) << "same flag as " << other->name;
            // Every part of a flag must stand out from the next: no layout of one colour.
            std::set<std::vector<float>> distinct;
            // Alpha is left out, so two colours that differ only in alpha count as one.
            for (const glm::vec4& c : info.flag.colors) distinct.insert({c.r, c.g, c.b});
            EXPECT_GE(distinct.size(), 2u);
            // The next line dereferences the pointer; ASSERT ends the test before that can happen.
            ASSERT_NE(info.unlockableContent, nullptr);
            EXPECT_EQ(info.unlockableContent->claimType, ClaimType::Tournament);
            layouts.insert(info.flag.layout);
            all.push_back(&info);
        }
    EXPECT_EQ(layouts.size(), FlagLayouts().size()) << "every layout is used by some opponent";
}

}  // namespace
}  // namespace content_tests
