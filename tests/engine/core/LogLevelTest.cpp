// The log's levels: debug lines reach every capture but the console only
// when the echo level is lowered to them; diagnostics stay warnings and errors.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

// Restores the echo level a test changes.
class LogEcho : public ::testing::Test {
  protected:
    void TearDown() override { Log::SetEchoLevel(previous); }
    // What the lines written by `write` print on standard error.
    template <typename F>
    static std::string Echoed(F write) {
        ::testing::internal::CaptureStderr();
        write();
        return ::testing::internal::GetCapturedStderr();
    }
    LogLevel previous = Log::echoLevel();
};

TEST_F(LogEcho, DebugLinesAreCapturedButNotEchoedByDefault) {
    EXPECT_EQ(Log::echoLevel(), LogLevel::Info);
    LogCapture capture;
    const std::string echoed = Echoed([] {
        Log::Debug("button state 75True");
        Log::Info("Screenshot saved: a.png");
        Log::Warning("odd row");
    });
    EXPECT_EQ(echoed, "[info] Screenshot saved: a.png\n[warning] odd row\n");
    EXPECT_TRUE(capture.Has(LogLevel::Debug, "button state 75True"));
    EXPECT_FALSE(capture.Has(LogLevel::Info, "button state 75True")) << "levels stay apart";
    EXPECT_EQ(capture.Texts(LogLevel::Debug), (std::vector<std::string>{"button state 75True"}));
    EXPECT_EQ(capture.Diagnostics(), "odd row\n") << "debug and info lines are no diagnostics";
}

TEST_F(LogEcho, TheEchoLevelDecidesWhatReachesTheConsole) {
    struct Case {
        LogLevel echo;
        const char* expected;
    };
    for (const Case& c :
         {Case{LogLevel::Debug, "[debug] d\n[info] i\n[warning] w\n[error] e\n"},
          Case{LogLevel::Info, "[info] i\n[warning] w\n[error] e\n"},
          Case{LogLevel::Warning, "[warning] w\n[error] e\n"}, Case{LogLevel::Error, "[error] e\n"}}) {
        SCOPED_TRACE(static_cast<int>(c.echo));
        Log::SetEchoLevel(c.echo);
        EXPECT_EQ(Log::echoLevel(), c.echo);
        LogCapture capture;
        const std::string echoed = Echoed([] {
            Log::Debug("d");
            Log::Info("i");
            Log::Warning("w");
            Log::Error("e");
        });
        EXPECT_EQ(echoed, c.expected);
        EXPECT_EQ(capture.entries().size(), 4u) << "captures see every level whatever is echoed";
    }
}

}  // namespace
