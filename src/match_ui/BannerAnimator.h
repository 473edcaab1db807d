#pragma once
// The turn banner across the middle of the screen: "YOUR TURN" in the
// player's blue, or "<OPPONENT>'S TURN" in the opponent's red, with the face
// of the side's character at both ends. Its animator has a bool "player"
// (which colours) and a trigger "Play"; the animation's end event calls
// OnAnimationFinishedAE, which hides the banner. A banner asked for while one
// is showing is dropped.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
class UIImage;
}  // namespace engine

namespace Vantor::Scene::MainScene::UI {

class BannerAnimator : public engine::Component, public engine::AnimationEventReceiver {
  public:
    static constexpr const char* kYourTurn = "YOUR TURN";
    static constexpr const char* kTheirTurn = "'S TURN";
    // Seconds from "Play" to the end event.
    static constexpr float kShowDuration = 1.6f;

    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::Text> m_text;
    std::vector<engine::Ref<engine::UIImage>> m_characterImgs;

    // The banner under `parent` (a full-screen layer), hidden.
    static BannerAnimator* CreateAuthored(engine::GameObject* parent);

    void ShowBanner(bool isPlayerTurn);
    void OnAnimationFinishedAE();
    bool isShowing() const;

    bool OnAnimationEvent(const engine::AnimationEvent& event) override;

  private:
    engine::Coroutine PlayNextFrame();
};

}  // namespace Vantor::Scene::MainScene::UI
