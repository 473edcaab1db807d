/*
 * Lists the ground shadows now enabled, appending on enable and erasing on disable, for
 * SceneFrame::Collect to turn into shadow draws.
 */
#include "engine/render/GroundShadow.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<GroundShadow*>& Shadows() {
    static std::vector<GroundShadow*> list;
    return list;
}
}  // namespace

const std::vector<GroundShadow*>& GroundShadow::enabledShadows() {
    return Shadows();
}
void GroundShadow::OnEnable() {
    Shadows().push_back(this);
}
void GroundShadow::OnDisable() {
    std::erase(Shadows(), this);
}

}  // namespace engine
