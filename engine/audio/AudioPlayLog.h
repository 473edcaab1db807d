#pragma once
// A short, bounded record of the sounds sources started: clip name, output
// group, the loudness it started with, and when it began and ended (unscaled
// seconds). It runs with and without a sound device, so tests and tools can
// see what a headless run would have played. Holds the last kCapacity sounds;
// older ones drop off. Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioPlayLog {
  public:
    static constexpr std::size_t kCapacity = 2048;
    static constexpr double kOpen = std::numeric_limits<double>::infinity();  // still playing (a loop)

    struct Entry {
        std::uint64_t serial = 0;
        std::string clip;
        std::string group;
        float gain = 0.0f;  // linear, at its start (0: muted by volume or mixer)
        double start = 0.0;
        double end = kOpen;  // expected end; moved earlier when stopped
    };

    // Records a sound started at `start` lasting `duration` seconds (< 0:
    // until stopped). Returns its serial.
    static std::uint64_t Add(std::string clip, std::string group, float gain, double start, double duration);
    // A sound stopped at `when` (nothing once it has dropped off or ended).
    static void Stopped(std::uint64_t serial, double when);
    static void Clear();
    // Oldest first.
    static std::vector<Entry> Entries();
    // The first entry of `clip` that began in [from, to].
    static std::optional<Entry> Find(const std::string& clip, double from, double to);
    // True when a sound with a gain above zero was sounding at `when`
    // (optionally of one group only).
    static bool Audible(double when, const std::string& group = {});

  private:
    static std::deque<Entry>& Log();
    static inline std::uint64_t s_next = 1;
};

}  // namespace engine
