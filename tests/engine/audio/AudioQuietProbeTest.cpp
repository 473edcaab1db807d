// Opening the sound device where there may be none: whatever the driver, no
// complaint of the sound libraries reaches the console, and a run without a
// device says once that it plays silently. Each case runs in a child process
// whose standard error goes to a file, since the libraries write there
// directly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"

namespace {

struct Probe {
    std::string console;  // what the child wrote to standard error and output
    int exitCode = -1;    // 1 when the device opened, 0 when it played silently
    int silentLines = 0;  // info lines saying so
};

Probe RunProbe(const char* driver) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("cornhole_probe_" + std::to_string(::getpid()) + ".txt");
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        if (driver)
            ::setenv("SDL_AUDIODRIVER", driver, 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
        int silent = 0;
        bool opened = false;
        {
            engine::LogCapture capture;
            opened = engine::AudioOutput::Open();
            for (const std::string& line : capture.Texts(engine::LogLevel::Info))
                if (line.find("playing silently") != std::string::npos) ++silent;
            engine::AudioOutput::Close();
        }
        ::_exit(opened ? 1 : (silent == 1 ? 0 : 2));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    Probe probe;
    probe.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    probe.console = text.str();
    std::filesystem::remove(file);
    return probe;
}

class QuietProbeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(QuietProbeTest, NoLibraryComplaintReachesTheConsole) {
    const Probe probe = RunProbe(GetParam());
    // 2: no device and not exactly one "playing silently" line.
    EXPECT_NE(probe.exitCode, 2) << probe.console;
    EXPECT_EQ(probe.console.find("ALSA lib"), std::string::npos) << probe.console;
    EXPECT_EQ(probe.console.find("snd_"), std::string::npos) << probe.console;
}

INSTANTIATE_TEST_SUITE_P(Drivers, QuietProbeTest, ::testing::Values("alsa", "pulseaudio", nullptr),
                         [](const auto& info) { return std::string(info.param ? info.param : "default"); });

TEST(QuietProbeTest, TheDummyDriverPlaysSilentlyWithoutOpening) {
    const Probe probe = RunProbe("dummy");
    EXPECT_EQ(probe.exitCode, 0) << probe.console;
    EXPECT_NE(probe.console.find("playing silently"), std::string::npos) << probe.console;
}

}  // namespace
