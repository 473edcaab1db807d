#pragma once
// The turn banner: a slim band across the middle of the screen, "YOUR TURN"
// in the player's blue, or "<OPPONENT>'S TURN" in the opponent's red, with
// the face of the side's character at both ends. It sweeps in from the left,
// holds, and sweeps out to the right, so the board behind it is in sight
// again before the animation ends (the match display opens the player's input
// only once the band has left the board: Covers). Its animator has a bool
// "player" (which colours) and a trigger "Play"; the animation's end event
// calls OnAnimationFinishedAE, which hides the banner. A banner asked for
// while one is showing is dropped. Canvas units; main thread only.
#include <vector>

#include <glm/vec4.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

namespace Vantor::Scene::MainScene::UI {

class BannerAnimator : public engine::Component, public engine::AnimationEventReceiver {
  public:
    static constexpr const char* kYourTurn = "YOUR TURN";
    static constexpr const char* kTheirTurn = "'S TURN";
    // Seconds from "Play" to the end event.
    static constexpr float kShowDuration = 1.1f;
    // Seconds from "Play" to the start of the sweep out.
    static constexpr float kLeaveStart = 0.75f;
    static constexpr float kBandHeight = 200.0f;

    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::RectTransform> m_slide;  // the band and its content, moved together
    engine::Ref<engine::Text> m_text;
    engine::Ref<engine::UIImage> m_band;  // coloured by the side whose turn it is
    std::vector<engine::Ref<engine::UIImage>> m_characterImgs;

    // The banner under `parent` (a full-screen layer), hidden.
    static BannerAnimator* CreateAuthored(engine::GameObject* parent);

    void ShowBanner(bool isPlayerTurn);
    void OnAnimationFinishedAE();
    bool isShowing() const;
    // The band's rectangle on the canvas now (x, y of its bottom-left corner, width, height).
    glm::vec4 canvasRect() const;
    // True while the banner is shown over `rect` (canvas units, as canvasRect),
    // and from the moment it is asked for until its sweep has begun.
    bool Covers(const glm::vec4& rect) const;

    bool OnAnimationEvent(const engine::AnimationEvent& event) override;

  private:
    engine::Coroutine PlayNextFrame();
};

}  // namespace Vantor::Scene::MainScene::UI
