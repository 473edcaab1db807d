#pragma once
// The shop's 3D preview: a small stage in the main scene's world, far to the
// side of the level (kStageOrigin), with a floor, a backdrop and three
// podiums in the game's palette. The equipped bag, board and character stand
// on their podiums and turn slowly; one virtual camera per shop tab (bag,
// board, character, effect) frames its model so that it shows in the upper
// part of the portrait screen, above the shop's tabs. The effect tab's camera
// frames the bag, where the shop plays the selected effect.
//
// Who calls it: ShopV2Panel, which builds it with BuildShopPreview, swaps its
// models (SetModel), and gives its tab camera the shop's priority (ShowTab)
// or hides every camera (HideAll: priority 0 and disabled, so the stage is
// never picked while no level camera is live). The stage lives while its
// owner lives: it destroys itself the frame after the owner is gone.
// Lighting comes from the scene (the level's sun and ambient); the stage's
// floor and backdrop are unlit and unfogged. Units: metres, seconds.
// Main thread only.
#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

#include "base/GameAssets.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Vantor::Scene::MainScene::UI {

class ShopPreview : public engine::Component {
  public:
    static constexpr glm::vec3 kStageOrigin{200.0f, 0.0f, 0.0f};
    static constexpr float kTurnSpeed = 0.6f;  // radians per second
    static constexpr std::size_t kTabCount = 4;
    static constexpr std::size_t kModelCount = 3;  // bag, board, character

    // ---- editor fields (set by BuildShopPreview) ----
    std::array<engine::Ref<engine::VirtualCamera>, kTabCount> m_cams;  // tab order
    // Where the bag (0), board (1) and character (2) models are built; these turn.
    std::array<engine::Ref<engine::GameObject>, kModelCount> m_meshParents;
    // The stage lives while this lives (null: for ever).
    engine::Ref<engine::Component> owner;

    // Replaces the model of the item's kind (bag, board or character; an
    // effect has no model here) by a new model of `item`.
    void SetModel(const UnlockableContentScriptable& item);
    // The model of a kind, or null (none built yet, or an effect).
    engine::GameObject* model(UnlockableContentType type) const;
    // The camera of `tab` takes `priority`, every other tab camera 0; all are
    // enabled so the camera brain blends between them.
    void ShowTab(std::int32_t tab, int priority);
    // Every tab camera at priority 0 and disabled.
    void HideAll();
    // Every tab camera at priority 0, still enabled (the brain blends away).
    void ReleaseAll();
    // Where the effect preview plays: the bag model's place.
    glm::vec3 BagPosition() const;

    void Update() override;

  private:
    std::array<engine::Ref<engine::GameObject>, kModelCount> m_models;
    bool m_hadOwner = false;
};

// Builds the stage as a root object of the scene, cameras disabled.
ShopPreview* BuildShopPreview(engine::Component* owner);

}  // namespace Vantor::Scene::MainScene::UI
