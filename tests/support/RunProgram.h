#pragma once
// Runs the cornhole program built with the tests (CORNHOLE_BINARY) through the
// shell with `arguments` appended and its error stream dropped: its exit code
// (-1 when it could not be started or did not exit normally) and everything
// it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramResult {
    int exitCode = -1;
    std::string output;

    // The printed lines, without their line ends.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }
};

inline ProgramResult RunCornhole(const std::string& arguments) {
    const std::string command = std::string(CORNHOLE_BINARY) + " " + arguments + " 2>/dev/null";
    ProgramResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        result.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace testsupport
