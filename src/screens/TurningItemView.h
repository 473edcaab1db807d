#pragma once
// Shows one unlockable item's 3D model slowly turning on its vertical axis,
// through a UIImage (the item popups' centrepiece).
//
// How: Show(item) (or the object becoming active again) builds, in that
// frame's late pass, the item's model (match/ItemModels.h) on a turntable
// under a root that is inactive from the start, so the main frame never draws
// it, frames it once for every angle it will turn through, and renders it
// into one texture (engine/render/Snapshot.h). While the view is active it
// turns the model and redraws it into that same texture at kRedrawRate per
// second, on unscaled time. A throw effect has no meshes: its picture is the
// still of match/ItemPictures.h.
//
// Without a renderer (headless) the image shows ItemPictures::PictureOf's
// fallback (an empty sprite in the item's colour) and nothing is built, then
// or in any frame. A renderer that goes away, or a texture that is released
// behind the view's back, drops the view to that fallback.
//
// Lifetime: the model and the texture are released when the view's object
// becomes inactive (the popup closes) or is destroyed; the item is kept, and
// the model is built again the next time the object becomes active.
//
// Editor field `image` is set by the builder. Main thread only.
#include <cstdint>
#include <optional>

#include "base/GameAssets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Snapshot.h"
#include "engine/render/TextureStore.h"

namespace engine {
class GameObject;
class UIImage;
}  // namespace engine

namespace Vantor::Scene::MainScene::UI {

class TurningItemView : public engine::Component {
  public:
    // Edge of the square picture in pixels.
    static constexpr int kPictureSize = 512;
    // Redraws per second while turning.
    static constexpr float kRedrawRate = 30.0f;
    // Radians per second.
    static constexpr float kTurnSpeed = 1.2f;

    // ---- editor field ----
    engine::Ref<engine::UIImage> image;

    // Shows `item` from now on (replacing any item shown before).
    void Show(const UnlockableContentScriptable& item);
    // Forgets the item and releases the model and the texture.
    void Clear();

    // A model is built and turning (never headless, never for a throw effect).
    bool isTurning() const { return m_stage.Get() != nullptr; }
    // The texture the model is drawn into (0 when not turning).
    engine::TextureId texture() const { return m_texture; }
    // The model's turn in radians and the redraws made since it was built.
    float angle() const { return m_angle; }
    std::int32_t redraws() const { return m_redraws; }
    // The root holding the model while turning, or null.
    engine::GameObject* stage() const { return m_stage.Get(); }

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // Builds the model and its first picture, or the still or fallback.
    void Present();
    // Releases the model and the texture; the item stays.
    void Release();
    void ShowFallback();

    std::optional<UnlockableContentScriptable> m_item;
    bool m_pending = false;  // the item waits to be presented in the late pass
    engine::Ref<engine::GameObject> m_stage;
    engine::Ref<engine::GameObject> m_turntable;
    engine::TextureId m_texture = 0;
    const engine::TextureStore* m_store = nullptr;  // the store m_texture belongs to
    engine::SnapshotRequest m_request;
    float m_angle = 0.0f;
    float m_sinceRedraw = 0.0f;
    std::int32_t m_redraws = 0;
};

}  // namespace Vantor::Scene::MainScene::UI
