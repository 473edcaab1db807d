/*
 * Checks how a text is split into nicknames and how one is drawn at random. The names sit in a
 * static list that outlives each test, so every test fills it through InitFromText or Init before
 * drawing or comparing.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/NicknameGenerator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "support/ServicesFixture.h"

namespace content_tests {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Vantor::NicknameGenerator;

class NicknameGeneratorTest : public ::testing::Test {
  protected:
    // Empties the shared list, so that no names leak into later tests of the same process.
    ~NicknameGeneratorTest() override { NicknameGenerator::nicknames.clear(); }
};

TEST_F(NicknameGeneratorTest, SplitsLinesAndDropsBlankOnes) {
    using Names = std::vector<std::string>;
    const struct {
        const char* text;
        Names expected;
    } cases[] = {
        {"Ava\nBen\nCaleb", Names{"Ava", "Ben", "Caleb"}},
        {"Ava\r\nBen\r\nCaleb\r\n", Names{"Ava", "Ben", "Caleb"}},
        {"\n\nAva\n   \n\t\r\nBen\n\n", Names{"Ava", "Ben"}},
        {"  Big Al \nLil_Benny\t", Names{"Big Al", "Lil_Benny"}},
        {"", Names{}},
        {"\r\n\r\n", Names{}},
    };
    for (const auto& c : cases) {
        NicknameGenerator::InitFromText(c.text);
        EXPECT_EQ(NicknameGenerator::nicknames, c.expected) << testing::PrintToString(std::string(c.text));
    }
}

TEST_F(NicknameGeneratorTest, DrawsEveryNameFromTheList) {
    NicknameGenerator::InitFromText("Ava\nBen\nCaleb\n");
    // A fixed seed makes the 200 draws repeatable. With an even draw, the chance of missing one of
    // three names is negligible.
    engine::Random::InitState(7);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(NicknameGenerator::GetRandomNickname());
    EXPECT_EQ(seen, (std::set<std::string>{"Ava", "Ben", "Caleb"}));
}

TEST_F(NicknameGeneratorTest, EmptyListAnswersTheFallbackWithAnError) {
    services_tests::ScratchFolder folder;
    LogCapture log;
    EXPECT_FALSE(NicknameGenerator::Init(folder.path() / "missing.txt"));
    EXPECT_EQ(NicknameGenerator::GetRandomNickname(), NicknameGenerator::kFallbackNickname);
    // The count spans both calls above: the file that cannot be read and the draw from an empty
    // list.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
}

}  // namespace
}  // namespace content_tests
