#pragma once
// The tween-driven banner of the money bonus display: a band revealed by a
// mask that opens, holds and closes in 1.1 s while its text sweeps across and
// its background turns to the side's colour. Texts "YOUR TURN",
// "<OPPONENT>'S TURN" and "BONUS LEVEL". A banner asked for while one is
// showing is dropped.
#include <array>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

namespace Vantor::Scene::MainScene::UI {

class BannerUI : public engine::Component {
  public:
    static constexpr const char* kBonusLevel = "BONUS LEVEL";

    engine::Ref<engine::RectTransform> m_maskRect;
    float m_maskHeight = 300.0f;
    engine::Ref<engine::UIImage> m_backImage;
    std::array<glm::vec4, 3>
        m_backColors{};  // start, player or bonus, opponent (shows the team colour instead)
    engine::Ref<engine::Text> m_text;
    engine::Ref<engine::Text> m_shadowText;     // the text whose drop shadow is recoloured
    std::array<glm::vec4, 2> m_shadowColors{};  // player or bonus, opponent

    // The banner under `parent` (a full-screen layer), hidden.
    static BannerUI* CreateAuthored(engine::GameObject* parent);

    void ShowBanner(bool isPlayerTurn);
    void ShowBonusLevel();
    bool isShowing() const;

  private:
    void Play(const std::string& text, const glm::vec4& shadow, const glm::vec4& back);
    engine::Sequence m_mask, m_textMove;
    engine::Tween m_back;
};

}  // namespace Vantor::Scene::MainScene::UI
