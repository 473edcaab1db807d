/*
 * Copies the opponent's colour from the match art onto the graphic beside it; an object without a
 * graphic is left alone.
 */
#include "match_ui/OpponentTint.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "match_ui/MatchArt.h"

namespace Vantor::Scene::MainScene::UI {

OpponentTint* OpponentTint::AddTo(engine::GameObject& object) {
    auto* tint = object.AddComponent<OpponentTint>();
    // Tints at once, without relying on the object being active.
    tint->Apply();
    return tint;
}

void OpponentTint::Apply() {
    const glm::vec4 team = Art::SideColor(false);
    if (engine::Graphic* graphic = gameObject().GetComponent<engine::Graphic>())
        graphic->SetColor({team.r, team.g, team.b, graphic->color().a});
}

}  // namespace Vantor::Scene::MainScene::UI
