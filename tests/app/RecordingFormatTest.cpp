// The recording file's codec: what is written reads back exactly, and every
// kind of damaged or hostile file is refused with a message naming the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Recording.h"

namespace {

using namespace Vantor::App;

// The values here are tied to the damaged cases below, which find and replace pieces of the
// written header such as "seed":42, [414,896] and 0123456789abcdef. Change one here and the
// matching HeaderWith call must change too.
RecordingHeader SampleHeader() {
    RecordingHeader header;
    header.build = "cornhole test";
    header.seed = 42;
    header.frameTime = 1.0 / 60.0;
    header.screenWidth = 414;
    header.screenHeight = 896;
    header.wallClock = 1800000000;
    header.autoplay = 2;
    // The leading zero digit must survive, since the hash is written with it, and the value below
    // has its top bit set, so it does not fit a signed 64-bit number.
    header.contentFingerprint = 0x0123456789abcdefull;
    header.configFingerprint = 0xfedcba9876543210ull;
    header.remote = {{"OpponentSpeed", 0.25}, {"ThreeBags", 1.0}};
    header.overrides = {{"OpponentSpeed", "0.25"}};
    // The explicit length 4 keeps the bytes after the leading NUL; built from the literal alone,
    // the string would end up empty. The second file's {} is written as the base64 text e30=,
    // which the bad_base64 case damages.
    header.startFiles = {{"data/product.sav", std::string("\x00\x01\xff\x0b", 4)},
                         {"config/prefs.json", "{}"}};
    return header;
}

// The order matters because BadCase::line indexes this list: 0 header, 1 frame 7, 2 frame 19, 3
// match, 4 checkpoint, 5 end. Frame numbers rise through it, with match and checkpoint sharing
// frame 60 and the end at 61.
std::vector<std::string> SampleLines() {
    // This frame leaves keys, delta, pause and screen at their defaults, while the next one sets
    // them all, so both sparse and full frame lines get parsed.
    RecordedFrame down;
    down.frame = 7;
    down.touches = {{0, engine::TouchPhase::Began, 621.0, 400.00000596046448}};
    down.wallClock = 1800000001;
    RecordedFrame up;
    up.frame = 19;
    up.touches = {{0, engine::TouchPhase::Ended, 640.5, 1204.0000305175781},
                  {3, engine::TouchPhase::Moved, 1.0, 2.0}};
    up.keys = {{engine::Key::Escape, true}, {engine::Key::F12, false}};
    up.delta = 0.021;
    up.paused = true;
    up.screen = std::pair{540, 960};
    RecordedMatch match{1, 60, "won", 9, 4, 0x1111222233334444ull};
    return {HeaderLine(SampleHeader()),
            FrameLine(down),
            FrameLine(up),
            MatchLine(match),
            CheckpointLine(60, 0xaaaabbbbccccddddull),
            EndLine({61, 0x5555666677778888ull, 0x9999aaaabbbbccccull})};
}

// The last line gets its newline too, so the cut_last_line case is refused for its broken content
// and not for a missing line end.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(RecordingFormat, ReadsBackWhatItWrites) {
    const ParsedRecording parsed = ParseRecording(Join(SampleLines()));
    // An assertion, because the next line dereferences the result; the reference then stays valid
    // only while parsed lives.
    ASSERT_TRUE(parsed.recording) << parsed.error;
    const Recording& r = *parsed.recording;
    const RecordingHeader expected = SampleHeader();
    EXPECT_EQ(r.header.seed, expected.seed);
    // Compared with exact equality, not a tolerance: 1/60 has no finite decimal form, so the text
    // must carry enough digits to restore the same double.
    EXPECT_EQ(r.header.frameTime, expected.frameTime);
    EXPECT_EQ(r.header.wallClock, expected.wallClock);
    EXPECT_EQ(r.header.autoplay, 2);
    EXPECT_EQ(r.header.contentFingerprint, expected.contentFingerprint);
    EXPECT_EQ(r.header.configFingerprint, expected.configFingerprint);
    EXPECT_EQ(r.header.remote, expected.remote);
    EXPECT_EQ(r.header.overrides, expected.overrides);
    EXPECT_EQ(r.header.startFiles, expected.startFiles);  // binary bytes survive
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(r.frames[0].touches[0].y, 400.00000596046448);  // positions to the last bit
    EXPECT_EQ(r.frames[0].wallClock, 1800000001);
    const RecordedFrame& up = r.frames[1];
    ASSERT_EQ(up.touches.size(), 2u);
    EXPECT_EQ(up.touches[0].phase, engine::TouchPhase::Ended);
    EXPECT_EQ(up.touches[0].y, 1204.0000305175781);
    EXPECT_EQ(up.touches[1].fingerId, 3);
    ASSERT_EQ(up.keys.size(), 2u);
    EXPECT_EQ(up.keys[0].key, engine::Key::Escape);
    EXPECT_TRUE(up.keys[0].down);
    EXPECT_EQ(up.keys[1].key, engine::Key::F12);
    EXPECT_FALSE(up.keys[1].down);
    EXPECT_EQ(up.delta, 0.021);
    EXPECT_EQ(up.paused, true);
    // The extra parentheses keep the macro from taking the comma inside the braces as an argument
    // separator.
    EXPECT_EQ(up.screen, (std::pair{540, 960}));
    ASSERT_EQ(r.matches.size(), 1u);
    EXPECT_EQ(r.matches[0], (RecordedMatch{1, 60, "won", 9, 4, 0x1111222233334444ull}));
    ASSERT_EQ(r.checkpoints.size(), 1u);
    EXPECT_EQ(r.checkpoints[0].second, 0xaaaabbbbccccddddull);
    EXPECT_EQ(r.end.frames, 61u);
    EXPECT_EQ(r.end.stateHash, 0x9999aaaabbbbccccull);
}

// The check runs before each append, so lengths 0 to 6 are tried. That meets every remainder
// modulo 3 twice, and so no, one and two padding characters. Bytes from 0xf0 up have the high bit
// set, which would expose a sign-extension slip.
TEST(RecordingFormat, Base64RoundTripsEveryLengthAndRejectsJunk) {
    std::string bytes;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(DecodeBase64(EncodeBase64(bytes)), bytes) << i;
        bytes += static_cast<char>(0xf0 + i);
    }
    // In turn: a length that is no multiple of four, padding before data, too much padding,
    // characters outside the alphabet, and a line break inside the text.
    for (const char* junk : {"abc", "ab=c", "a===", "####", "ab\ncd=="})
        EXPECT_FALSE(DecodeBase64(junk)) << junk;
}

// Each case replaces line `line` of the sample (or, with line -1, the whole
// text) and expects an error naming `message`.
struct BadCase {
    // Becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    int line;
    // The text <drop> is a marker: the line is erased instead of replaced.
    std::string replacement;
    const char* message;
};

class RecordingFormatBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(RecordingFormatBad, IsRefusedWithAClearMessage) {
    const BadCase& c = GetParam();
    std::string text;
    if (c.line < 0) {
        text = c.replacement;
    } else {
        std::vector<std::string> lines = SampleLines();
        if (c.replacement == "<drop>")
            lines.erase(lines.begin() + c.line);
        else
            lines[static_cast<std::size_t>(c.line)] = c.replacement;
        text = Join(lines);
    }
    const ParsedRecording parsed = ParseRecording(text);
    EXPECT_FALSE(parsed.recording);
    // A substring match, so a case may quote just the telling part of the message.
    EXPECT_NE(parsed.error.find(c.message), std::string::npos) << parsed.error;
}

// Replaces the first occurrence only. If the text is not found the header comes back intact,
// parses well, and the case fails on its expectation of a refusal.
std::string HeaderWith(const std::string& from, const std::string& to) {
    std::string header = HeaderLine(SampleHeader());
    const auto at = header.find(from);
    if (at != std::string::npos) header.replace(at, from.size(), to);
    return header;
}

// Each case with a line index damages one line of a sample that otherwise parses, so the expected
// message can be pinned to that damage. For example, frame_back puts frame 5 after frame 7,
// match_numbering calls the first match 2, and end_before_frames ends at 3 although earlier lines
// reach 60. Versions 0 and 2 sit on either side of the accepted 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingFormatBad,
    ::testing::Values(
        BadCase{"empty", -1, "", "empty"}, BadCase{"not_json", -1, "\x01\x02garbage\n", "not a JSON object"},
        BadCase{"no_header", 0, R"({"f":1,"t":[[0,"b",1,2]]})", "not a cornhole recording"},
        BadCase{"future_version", 0, HeaderWith("\"cornholeRecording\":1", "\"cornholeRecording\":2"),
                "newer than this build reads (1)"},
        BadCase{"version_zero", 0, HeaderWith("\"cornholeRecording\":1", "\"cornholeRecording\":0"),
                "not a positive whole number"},
        BadCase{"no_seed", 0, HeaderWith("\"seed\":42,", ""), "no \"seed\""},
        BadCase{"text_seed", 0, HeaderWith("\"seed\":42", "\"seed\":\"42\""), "\"seed\" is unusable"},
        BadCase{"zero_screen", 0, HeaderWith("[414,896]", "[0,896]"), "\"screen\" is unusable"},
        BadCase{"bad_base64", 0, HeaderWith("\"e30=\"", "\"e30*\""), "not valid base64"},
        BadCase{"escaping_start_file", 0, HeaderWith("config/prefs.json", "data/../../.bashrc"),
                "unknown start file"},
        BadCase{"short_hash", 0, HeaderWith("0123456789abcdef", "0123"), "\"content\" is unusable"},
        BadCase{"frame_zero", 1, R"({"f":0,"t":[[0,"b",1,2]]})", "frame number"},
        BadCase{"frame_back", 2, R"({"f":5,"t":[[0,"e",1,2]]})", "frame line out of order"},
        BadCase{"unknown_phase", 1, R"({"f":7,"t":[[0,"x",1,2]]})", "unknown touch phase"},
        BadCase{"huge_position", 1, R"({"f":7,"t":[[0,"b",1e300,2]]})", "position is unusable"},
        BadCase{"short_touch", 1, R"({"f":7,"t":[[0,"b",1]]})", "not [finger, phase, x, y]"},
        BadCase{"finger_twice", 1, R"({"f":7,"t":[[0,"b",1,2],[0,"m",1,2]]})", "appears twice"},
        BadCase{"unknown_key", 1, R"({"f":7,"k":[["Tab",1]]})", "unknown key"},
        BadCase{"empty_frame", 1, R"({"f":7})", "nothing in it"},
        BadCase{"unknown_field", 1, R"({"f":7,"zz":1})", "unknown frame field"},
        BadCase{"negative_delta", 1, R"({"f":7,"dt":-1})", "delta is unusable"},
        BadCase{"odd_checkpoint", 4, R"({"f":61,"h":"aaaabbbbccccdddd"})", "checkpoint out of order"},
        BadCase{"bad_checkpoint_hash", 4, R"({"f":60,"h":"AAAABBBBCCCCDDDD"})", "checkpoint line needs"},
        BadCase{"bad_result", 3,
                R"({"match":1,"f":60,"result":"draw","player":1,"opponent":1,"physics":"0000000000000000"})",
                "unknown match result"},
        BadCase{"match_numbering", 3,
                R"({"match":2,"f":60,"result":"won","player":1,"opponent":1,"physics":"0000000000000000"})",
                "match line out of order"},
        BadCase{"no_end", 5, "<drop>", "without its end line (truncated)"},
        BadCase{"end_before_frames", 5,
                R"({"end":3,"physics":"0000000000000000","state":"0000000000000000"})",
                "before earlier lines"},
        BadCase{"cut_last_line", 5, R"({"end":61,"physics":"00000)", "cut short"},
        BadCase{"unknown_line", 4, R"({"hello":1})", "no frame, checkpoint, match or end"}),
    [](const ::testing::TestParamInfo<BadCase>& test) { return std::string(test.param.name); });

// The added frame line is well formed and its number, 99, is above the end's 61, so its place
// after the end line is what gets it refused.
TEST(RecordingFormat, ALineAfterTheEndIsRefused) {
    const ParsedRecording parsed =
        ParseRecording(Join(SampleLines()) + R"({"f":99,"t":[[0,"b",1,2]]})" + "\n");
    EXPECT_FALSE(parsed.recording);
    EXPECT_NE(parsed.error.find("after the end line"), std::string::npos) << parsed.error;
}

}  // namespace
