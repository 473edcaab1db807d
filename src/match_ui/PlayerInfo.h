#pragma once
// One player's score card in the match display: the name, one small marker
// per bag (only the first throwCount slots are used; the others are hidden),
// the total, and a focus look for the side whose turn it is (the card slides
// sideways, turns opaque, casts a shadow and shows its outline).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
class SmallScore;
}

class PlayerInfo : public engine::Component {
  public:
    static constexpr std::size_t kBagSlots = 4;

    engine::Ref<engine::Text> m_nameTxt;
    std::array<engine::Ref<Vantor::Scene::MainScene::UI::SmallScore>, kBagSlots> m_bagScores;
    engine::Ref<engine::Text> m_scoreTxt;
    engine::Ref<engine::RectTransform> m_containerRect;
    float m_containerXposes[2] = {0.0f, 0.0f};  // without focus, with focus
    engine::Ref<engine::UIImage> m_backImg;
    engine::Ref<engine::UIImage> m_shadowImg;
    engine::Ref<engine::UIImage> m_outerStrokeImg;
    engine::Tween m_scoreTween, m_containerPosTween, m_containerAlphaTween, m_containerShadowAlphaTween,
        m_containerShadowPosTween, m_strokeSizeTween, m_strokeAlphaTween;

    // A card under `parent` in the side's accent colour (blue for the player,
    // red for the opponent), anchored at the top left or the top right of it.
    static PlayerInfo* CreateAuthored(engine::GameObject* parent, bool isPlayer);

    // Shows bag slot i only when i < throwCount.
    void Awake() override;

    // The name, the used slots shown again and reset, the total refreshed, the
    // unfocused look at once.
    void Init(const std::string& name);
    void SetScore(std::int32_t bagIndex, std::int32_t score);
    // 0 for a slot outside the used ones.
    std::int32_t GetScore(std::int32_t bagIndex) const;
    Vantor::Scene::MainScene::UI::SmallScore* GetBag(std::int32_t idBag) const;
    // The sum of the used slots, and their scores in slot order.
    std::int32_t GetTotalScore() const;
    std::vector<std::int32_t> GetAllScores() const;
    // The total's text, with a punch.
    void SetTotalScore();
    void SetFocus(bool focus);
    // The slot's ring takes the focus; -1 takes it from every used slot.
    void SetCurrentBag(std::int32_t index);

  private:
    static std::int32_t UsedSlots();
    void ShowUsedSlots();
    void KillTweens();
};
