#pragma once
// One bag's marker on a player card: "-" until the bag has scored, then its
// points; a ring around it marks the bag whose turn it is (ring at scale 1)
// and grows out of sight (scale 2) when it loses the focus.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Text;
class UIImage;
}  // namespace engine

namespace Vantor::Scene::MainScene::UI {

class SmallScore : public engine::Component {
  public:
    // The ring's colour after a reset (a warm yellow).
    static constexpr float kRingColor[4] = {1.0f, 0.92156863f, 0.015686275f, 1.0f};

    engine::Ref<engine::Text> m_scoreTxt;
    engine::Ref<engine::UIImage> m_innerStrokeImg;
    std::int32_t score = 0;
    bool isScored = false;
    engine::Tween m_scoreTween;
    engine::Tween m_focusTween;

    // A marker of `size` canvas units under `parent`, its ring unfocused.
    static SmallScore* CreateAuthored(engine::GameObject* parent, float size);

    // Score 0, text "-", not scored, text scale 1, the ring's colour, the score animation stopped.
    void ResetInfo();
    // Shows `s` with a small punch of the text.
    void SetScore(std::int32_t s);
    // The ring closes on the marker (focus) or grows away (no focus) over 0.5 s.
    void SetFocus(bool hasFocus);
};

}  // namespace Vantor::Scene::MainScene::UI
