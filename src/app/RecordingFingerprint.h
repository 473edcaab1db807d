#pragma once
// The fingerprints and hashes a recording (app/Recording.h) keeps, so a
// replay can tell whether it runs on the same content and configuration and
// whether its state stays the recorded one.
//
// All hashes are 64-bit FNV-1a over bytes in a fixed order:
// - ContentFingerprint: every regular file under the content folder, sorted by
//   its path relative to the folder ('/' separated): path, NUL, size (8 bytes,
//   little-endian), bytes.
// - ConfigFingerprint: the remote values in force, sorted by key: "KEY=VALUE\n"
//   with VALUE printed to 17 significant digits.
// - PhysicsStateHash: every object of the physics world in the world's order
//   (collision flags, position, rotation; for bodies also the linear and
//   angular velocity and the activation state), as their bytes; a constant
//   when there is no world yet.
// - StateHash: the physics hash, the frame count, the physics step count, the
//   game and unscaled clocks and the time scale.
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vantor::App {

std::uint64_t ContentFingerprint(const std::filesystem::path& contentDir);

// The remote values the game will have in force (services/KVRemoteConfig.h): the
// content's defaults, the data folder's remote_config.json, the command-line
// overrides. Loads them into the remote configuration and resets it after, so
// call it before a run starts, never during one.
std::map<std::string, double> RemoteValuesInForce(
    const std::filesystem::path& contentDir, const std::filesystem::path& dataFolder,
    const std::vector<std::pair<std::string, std::string>>& overrides);
std::uint64_t ConfigFingerprint(const std::map<std::string, double>& values);

std::uint64_t PhysicsStateHash();
std::uint64_t StateHash();

// The program's version and how it was built ("cornhole 0.1.0, GCC 12.2.0, optimised").
std::string BuildDescription();

}  // namespace Vantor::App
