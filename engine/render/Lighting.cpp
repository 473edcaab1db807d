/*
 * Registers enabled lights and render settings in two static lists, in enabling order, which the
 * static queries search from the front. Disabling the first directional light or settings
 * therefore hands the role to the next in line.
 */
#include "engine/render/Lighting.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> list;
    return list;
}
std::vector<RenderSettings*>& Settings() {
    static std::vector<RenderSettings*> list;
    return list;
}
}  // namespace

Light* Light::sun() {
    for (Light* light : Lights())
        if (light->kind == LightKind::Directional) return light;
    return nullptr;
}
const std::vector<Light*>& Light::enabledLights() {
    return Lights();
}
void Light::OnEnable() {
    Lights().push_back(this);
}
void Light::OnDisable() {
    std::erase(Lights(), this);
}

RenderSettings* RenderSettings::active() {
    return Settings().empty() ? nullptr : Settings().front();
}
Environment RenderSettings::current() {
    // Copied by value, so later edits or disabling leave the caller's Environment alone.
    if (RenderSettings* settings = active()) return static_cast<const Environment&>(*settings);
    return {};
}
void RenderSettings::OnEnable() {
    Settings().push_back(this);
}
void RenderSettings::OnDisable() {
    std::erase(Settings(), this);
}

}  // namespace engine
