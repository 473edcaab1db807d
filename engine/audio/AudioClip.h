#pragma once
// A sound held in memory: 32-bit float PCM samples in [-1, 1], mono or
// stereo (interleaved left, right), at any rate from 8 kHz to 192 kHz
// (44.1 and 48 kHz are usual). Clips are immutable once made and shared by
// the sources that play them (std::shared_ptr), so a clip lives as long as
// anything can still play it. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // A clip from interleaved samples. Null (and an error in the log) when
    // the channel count is not 1 or 2, the rate is out of range or the sample
    // count is not a whole number of frames.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                        std::vector<float> samples);
    // A clip from a WAV file (any PCM or float format SDL reads; more than two
    // channels are mixed down to stereo). Null, with an error in the log, when
    // the file cannot be read.
    static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& path);

    const std::string& name() const { return m_name; }
    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }
    const std::vector<float>& samples() const { return m_samples; }
    std::size_t frameCount() const { return m_samples.size() / static_cast<std::size_t>(m_channels); }
    // Duration in seconds.
    double length() const { return static_cast<double>(frameCount()) / m_frequency; }
    // Largest absolute sample value.
    float peak() const;

  private:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
        : m_name(std::move(name)),
          m_channels(channels),
          m_frequency(frequency),
          m_samples(std::move(samples)) {}

    std::string m_name;
    int m_channels;
    int m_frequency;
    std::vector<float> m_samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
