#pragma once
// The scene's light and atmosphere.
//
// Light: a directional light (the sun, or the moon at night) shines along
// its transform's forward (+z); the first enabled directional Light is the
// sun and other directional ones are ignored. A point light (lamps,
// floodlights) lights what lies within `range` metres of its position,
// fading smoothly to nothing at the range; a frame draws with at most
// kMaxPointLights of them (SceneFrame.h picks the nearest to the camera).
// RenderSettings: ambient light, sky gradient and linear fog of the scene;
// the first enabled one counts, the defaults below (a clear day) otherwise.
// Colours are 0..1, used as given.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

enum class LightKind { Directional, Point };

inline constexpr int kMaxPointLights = 4;

class Light : public Component {
  public:
    glm::vec3 color{1.0f, 0.97f, 0.92f};
    float intensity = 1.0f;
    LightKind kind = LightKind::Directional;
    float range = 10.0f;  // point lights only, metres

    // The sun (the first enabled directional light), or null.
    static Light* sun();
    // Every enabled light, in enabling order.
    static const std::vector<Light*>& enabledLights();

    void OnEnable() override;
    void OnDisable() override;
};

struct Environment {
    glm::vec3 ambientLight{0.45f, 0.48f, 0.55f};
    glm::vec3 skyTopColor = ColorFromHex(0x6EC6FF);
    glm::vec3 skyHorizonColor = ColorFromHex(0xD8F1FF);
    bool fog = false;
    glm::vec3 fogColor = ColorFromHex(0xD8F1FF);
    float fogStartDistance = 20.0f;  // metres from the camera
    float fogEndDistance = 120.0f;
};

class RenderSettings : public Component, public Environment {
  public:
    // The settings in force, or null when none is enabled.
    static RenderSettings* active();
    // The active settings' values, or the defaults.
    static Environment current();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
