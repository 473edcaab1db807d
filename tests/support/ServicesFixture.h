#pragma once
// Shared fixtures of the services and content tests: a scratch data folder
// removed at the end of the test, small file writers, and a fixture that
// starts the services layer on that folder and stops it afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "services/KVConsent.h"
#include "services/KelvoSDK.h"
#include "support/TestFolders.h"

namespace services_tests {

using testsupport::ScratchFolder;

inline void WriteText(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Starts the layer on a scratch data folder with the given settings; the
// layer is shut down at the end of the test.
class ServicesTest : public ::testing::Test {
  protected:
    ~ServicesTest() override { Kelvo::KelvoSDK::Shutdown(); }

    // The privacy consent is taken as accepted (the event files are written)
    // unless a test clears `consentAccepted` before Start.
    void Start(const Kelvo::ServicesSettings& settings = {},
               const std::vector<std::pair<std::string, std::string>>& overrides = {}) {
        if (consentAccepted && !prefs.HasKey(Kelvo::KVConsent::kPrefKey))
            prefs.SetInt(Kelvo::KVConsent::kPrefKey, 1);
        Kelvo::KelvoSDK::Initialize(settings, data.path(), prefs, overrides);
    }

    bool consentAccepted = true;
    ScratchFolder data;
    engine::Preferences prefs{data.path() / "prefs.json"};
};

}  // namespace services_tests
