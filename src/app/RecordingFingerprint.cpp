/*
 * Condenses the game's content, remote values and running state into 64-bit numbers that two runs
 * can compare. Each hash function feeds a local running value in which every step builds on the
 * one before, so the order of the calls is part of the result, and changing it makes earlier
 * recordings disagree. ConfigFingerprint takes the map that RemoteValuesInForce gathers, and
 * StateHash folds in the result of PhysicsStateHash ahead of the counters and clocks.
 */
#include "app/RecordingFingerprint.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <btBulletDynamicsCommon.h>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/FileIO.h"
#include "services/KVRemoteConfig.h"
#include "services/ServicesSettings.h"

namespace Vantor::App {
namespace {

struct Fnv {
    std::uint64_t value = 1469598103934665603ull;
    void Bytes(const void* data, std::size_t count) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < count; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    void Text(const std::string& text) { Bytes(text.data(), text.size()); }
    // Shifting the bytes out lowest first keeps the result independent of the machine's byte
    // order: 0x0102 feeds 02, 01, then six zeros.
    void Word(std::uint64_t word) {
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(word >> (8 * i));
        Bytes(bytes, 8);
    }
    // Hashes the bit pattern and not the numeric value, so 0.0 and -0.0 give different results.
    void Real(double number) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        Word(bits);
    }
    // Copies out the three coordinates because btVector3 also stores a fourth component, which
    // must not reach the hash.
    void Vector(const btVector3& v) {
        const btScalar parts[3] = {v.x(), v.y(), v.z()};
        Bytes(parts, sizeof parts);
    }
};

}  // namespace

std::uint64_t ContentFingerprint(const std::filesystem::path& contentDir) {
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    std::error_code ec;
    // The error_code forms report failure without throwing; a folder that cannot be opened yields
    // no files, and the result is then the hash's starting value.
    for (auto it = std::filesystem::recursive_directory_iterator(contentDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        files.emplace_back(std::filesystem::relative(it->path(), contentDir, ec).generic_string(),
                           it->path());
    }
    // Directory iteration has no specified order, so without the sort the same content could hash
    // differently on two machines.
    std::sort(files.begin(), files.end());
    Fnv hash;
    for (const auto& [name, path] : files) {
        std::string bytes;
        if (!engine::ReadWholeFile(path, bytes)) bytes.clear();
        hash.Text(name);
        hash.Bytes("", 1);
        // The size goes in ahead of the bytes so that the end of one file and the name of the next
        // cannot be mistaken for each other.
        hash.Word(bytes.size());
        hash.Text(bytes);
    }
    return hash.value;
}

std::map<std::string, double> RemoteValuesInForce(
    const std::filesystem::path& contentDir, const std::filesystem::path& dataFolder,
    const std::vector<std::pair<std::string, std::string>>& overrides) {
    const Kelvo::ServicesSettings settings = Kelvo::ServicesSettings::Load(contentDir, dataFolder);
    const std::filesystem::path userFile = dataFolder / "remote_config.json";
    Kelvo::KVRemoteConfig::Load(settings.remoteDefaults, userFile, overrides);
    // Gathers key names from all three sources; a key named twice is just looked up twice and
    // lands in the same map entry.
    std::vector<std::string> keys;
    for (const auto& [key, value] : settings.remoteDefaults) keys.push_back(key);
    for (const auto& [key, value] : overrides) keys.push_back(key);
    std::string text;
    if (engine::ReadWholeFile(userFile, text)) {
        // With exceptions turned off, malformed text parses to a discarded value, which is not an
        // object and so adds no keys.
        const auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_object())
            for (const auto& [key, value] : json.items()) keys.push_back(key);
    }
    std::map<std::string, double> values;
    for (const std::string& key : keys) values[key] = Kelvo::KVRemoteConfig::GetDoubleValue(key);
    Kelvo::KVRemoteConfig::Reset();
    return values;
}

std::uint64_t ConfigFingerprint(const std::map<std::string, double>& values) {
    Fnv hash;
    for (const auto& [key, value] : values) {
        char number[40];
        // Seventeen significant digits tell any two different finite doubles apart, and the
        // longest such text, 24 characters, fits the buffer.
        std::snprintf(number, sizeof number, "%.17g", value);
        hash.Text(key + "=" + number + "\n");
    }
    return hash.value;
}

std::uint64_t PhysicsStateHash() {
    Fnv hash;
    engine::PhysicsWorld* world = engine::PhysicsWorld::Existing();
    if (!world) return hash.value;
    const btCollisionObjectArray& objects = world->bullet().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* object = objects[i];
        const btTransform& pose = object->getWorldTransform();
        hash.Word(static_cast<std::uint64_t>(object->getCollisionFlags()));
        hash.Vector(pose.getOrigin());
        const btQuaternion rotation = pose.getRotation();
        const btScalar parts[4] = {rotation.x(), rotation.y(), rotation.z(), rotation.w()};
        hash.Bytes(parts, sizeof parts);
        // upcast gives null for an object that is not a rigid body; such an object contributes
        // only its flags and pose.
        if (const btRigidBody* body = btRigidBody::upcast(object)) {
            hash.Vector(body->getLinearVelocity());
            hash.Vector(body->getAngularVelocity());
            hash.Word(static_cast<std::uint64_t>(body->getActivationState()));
        }
    }
    return hash.value;
}

std::uint64_t StateHash() {
    Fnv hash;
    hash.Word(PhysicsStateHash());
    hash.Word(engine::Time::frameCount());
    const engine::PhysicsWorld* world = engine::PhysicsWorld::Existing();
    hash.Word(world ? world->stepCount() : 0);
    hash.Real(engine::Time::timeAsDouble());
    hash.Real(engine::Time::unscaledTimeAsDouble());
    hash.Real(static_cast<double>(engine::Time::timeScale()));
    return hash.value;
}

std::string BuildDescription() {
    // Clang also defines __GNUC__, so it has to be tested for first.
    std::string text = "cornhole 0.1.0";
#if defined(__clang__)
    text += ", clang " __clang_version__;
#elif defined(__GNUC__)
    text += ", GCC " __VERSION__;
#endif
#ifdef NDEBUG
    text += ", optimised";
#else
    text += ", debug";
#endif
    return text;
}

}  // namespace Vantor::App
