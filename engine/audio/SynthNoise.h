#pragma once
// The noise the sound generators share: xorshift32, a fixed sequence per
// seed, so every generated clip comes out the same each time (and never
// draws from engine::Random, which the game's seeded runs depend on).
#include <cstdint>

namespace engine::synth {

class Noise {
  public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    // The next value, in [-1, 1].
    double Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<double>(m_state) / 2147483647.5 - 1.0;
    }

  private:
    std::uint32_t m_state;
};

}  // namespace engine::synth
