#pragma once
// Runs a fixed list of work units in worker processes of the same program, so
// a tool that needs the whole game (process-wide runtime, registries and
// events) can still use every core.
//
// The parent starts each worker with posix_spawn and hands it one unit index
// at a time on the worker's standard input ("<index>\n"); the worker answers
// each unit with one line "<index> <payload>\n" on file descriptor 3 (its
// standard output stays free for whatever the game prints), and exits when
// its input ends. A worker asks for the next unit by answering the last one,
// so slow units do not hold the others back. Units are handed out in the
// order given; the caller keeps each answer by index, so what a unit yields
// never depends on which worker ran it nor when.
//
// Any fault stops the whole run: a worker that dies or exits while a unit is
// outstanding, an answer for another unit, an answer the caller refuses, or a
// worker that could not be started. The other workers are then killed and
// reaped, and the message names the unit. Main thread only; SIGPIPE is
// ignored while the pool runs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Vantor::App {

struct WorkerPool {
    std::filesystem::path executable;    // the program to start
    std::vector<std::string> arguments;  // after the program's name
    std::int32_t workers = 1;            // at most this many processes (never more than units)
};

// Takes a unit's answer payload; returns an empty string when it is kept, or
// why it is refused.
using AcceptUnit = std::function<std::string(std::size_t unit, const std::string& payload)>;
// A short readable name of a unit, for messages.
using DescribeUnit = std::function<std::string(std::size_t unit)>;

// Runs every unit of `order` in the pool's workers. Returns an empty string
// when every unit was answered and accepted and every worker exited with 0;
// otherwise what went wrong.
std::string RunUnitsInWorkers(const WorkerPool& pool, const std::vector<std::size_t>& order,
                              const AcceptUnit& accept, const DescribeUnit& describe);

// The worker's side: reads unit indices from `in`, one per line, and writes
// "<index> <answer(index)>\n" to `out` for each, until `in` ends. An answer
// must hold no line end. Returns 0 when the input ended, 1 when the input
// held something else than an index or `out` could not be written.
int ServeUnits(int in, int out, const std::function<std::string(std::size_t unit)>& answer);

// The number of processors this process may run on (at least 1).
std::int32_t AvailableCores();

}  // namespace Vantor::App
