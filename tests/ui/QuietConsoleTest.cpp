// The program's console: a played session shows no developer traces (the
// button and ad-availability states, the screen flow), and --verbose brings
// them back as debug lines.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestFolders.h"

namespace {

// An exit code of -1 means that the program could not be started or did not exit normally, for
// example when a signal ended it.
struct ErrorRun {
    int exitCode = -1;
    std::vector<std::string> errorLines;  // standard error, line by line
};

// Runs the program with its standard output dropped and its standard error read.
ErrorRun RunCornholeErrors(const std::string& arguments) {
    // The order of the redirections matters: standard error is first pointed at the pipe, then
    // standard output alone is dropped. Swapped, both would go to /dev/null.
    const std::string command = std::string(CORNHOLE_BINARY) + " " + arguments + " 2>&1 >/dev/null";
    ErrorRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string text;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) text.append(buffer.data(), n);
    // Waits for the program to end and yields its status, so it comes after the pipe has been read
    // to its end.
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) run.errorLines.push_back(line);
    return run;
}

bool AnyLineHas(const ErrorRun& run, const std::string& fragment) {
    for (const std::string& line : run.errorLines)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

// Used only in failure messages, to show the whole output.
std::string Joined(const ErrorRun& run) {
    std::string out;
    for (const std::string& line : run.errorLines) out += line + "\n";
    return out;
}

// Both passes use the same checks with the expected answer reversed. The verbose pass proves that
// the fragments do occur, so their absence in the quiet pass means something.
TEST(QuietConsole, AnAutoplaySessionPrintsNoDeveloperTracesUnlessVerbose) {
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        // A new folder for each pass, so the second does not start from data the first one saved.
        testsupport::ScratchFolder folder;
        const std::string dirs =
            " --data-dir '" + folder.path().string() + "' --config-dir '" + folder.path().string() + "'";
        const ErrorRun run = RunCornholeErrors(std::string("--headless --autoplay 2 --seed 1") +
                                               (verbose ? " --verbose" : "") + dirs);
        // Stops on a failed run, whose short output could otherwise satisfy the quiet checks.
        ASSERT_EQ(run.exitCode, 0) << Joined(run);
        EXPECT_EQ(AnyLineHas(run, "[debug] "), verbose) << Joined(run);
        for (const char* trace :
             {"Hello here is the lady that stops the ads", "back to main menu", "Loading scene"})
            EXPECT_EQ(AnyLineHas(run, trace), verbose) << trace << "\n" << Joined(run);
        if (verbose) {
            EXPECT_TRUE(AnyLineHas(run, "[debug] Hello here is the lady that stops the ads 75True"));
            EXPECT_TRUE(AnyLineHas(run, "[debug] Loading scene MainScene"));
        }
        // rfind with position 0 tests for a prefix. Every line needs one of the four, so even a
        // blank line fails.
        for (const std::string& line : run.errorLines)
            EXPECT_TRUE(line.rfind("[debug] ", 0) == 0 || line.rfind("[info] ", 0) == 0 ||
                        line.rfind("[warning] ", 0) == 0 || line.rfind("[error] ", 0) == 0)
                << "a log line: " << line;
    }
}

}  // namespace
