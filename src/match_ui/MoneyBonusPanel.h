#pragma once
// The display of a money bonus course: the "BONUS LEVEL" banner, the money
// counter at the top (a coin and the running total), the bags-left counter,
// and, once the course is over, a dark veil with the collect button, which
// pays three times the total as coins and returns to the menu.
//
// The main panel opens it one frame after its Init, just before it starts a
// bonus course; showing it resets it. From its creation until its
// destruction it hears the coins and money holes (CollectibleMoney and
// CornholeMoney OnMoneyEarned: a value and the world point it was won at),
// the bags' landings (Cornbag::OnCornbagLanded) and the end of the course
// (MoneyBonusLevel::OnBonusStageFinished); it reacts only while shown. The
// course itself reports the level as won to the game manager before it
// announces its end, so the panel only pays out.
//
// The bags-left counter starts at the configuration's throwCount, counts
// each bag's first landing only (a bag that lands again, knocked onto the
// floor, is not counted twice) and never goes below 0. The collect button
// shows, and the collect pays, the total × 3 truncated to whole coins (7.5
// pays 22); a total of 0 pays nothing. Collecting counts the button down to
// 0 over 1 s, waits 0.4 s, fades to black and returns to the menu through
// returnToMainPanel. Back does not leave the panel: the menu cannot take a
// running course back.
//
// Editor fields are set by the builder (match_ui/MatchScreens.h) before the
// creation hook runs. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "ui/AUIPanel.h"

namespace engine {
class CanvasGroup;
class GameObject;
class ParticleSystem;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

namespace Vantor {
class Cornbag;
}

namespace Vantor::UI {
class PushButton;
}

namespace Vantor::Scene::MainScene::UI {

class BannerUI;
class ScoreFeedback;

class MoneyBonusPanel : public Vantor::UI::AUIPanel {
  public:
    using ScoreFeedbackTemplate = std::function<ScoreFeedback*(engine::GameObject* parent)>;

    // Positions of the blocks (anchored, canvas units) and the look of the result.
    static constexpr float kTopHiddenY = 400.0f;
    static constexpr float kTopShownY = -120.0f;
    static constexpr float kTopResultY = -230.0f;
    static constexpr float kTopResultScale = 1.5f;
    static constexpr float kBottomHiddenY = -1000.0f;
    static constexpr float kBottomShownY = 0.0f;
    static constexpr float kVeilAlpha = 0.5f;
    static constexpr float kPayoutFactor = 3.0f;
    static constexpr float kCountDownSeconds = 1.0f;
    static constexpr float kWaitAfterCountDown = 0.4f;

    // ---- editor fields ----
    engine::Ref<engine::Text> m_moneyText;
    engine::Ref<engine::Text> m_moneyTextFx;  // a copy of the total that flashes on each gain
    engine::Ref<engine::ParticleSystem> m_moneyPS;
    engine::Ref<engine::RectTransform> m_moneyContainer;  // punched on each gain
    engine::Ref<engine::CanvasGroup> m_bagCountCanvasGr;
    engine::Ref<engine::Text> m_bagCountText;
    engine::Ref<engine::UIImage> m_modalImg;  // the veil behind the result
    engine::Ref<engine::RectTransform> m_topContainer;
    engine::Ref<engine::RectTransform> m_bottomContainer;
    engine::Ref<engine::CanvasGroup> m_btnContainerCanvasGr;  // its interactable flag is CanClick
    engine::Ref<Vantor::UI::PushButton> m_VIPCollectBtn;
    std::vector<engine::Ref<engine::ParticleSystem>> m_collectPSs;  // [2]: the collect button's burst
    engine::Ref<BannerUI> m_banner;
    ScoreFeedbackTemplate m_scoreFeedbackPrefab;
    // Where the floating money labels are created: a layer stretched over the canvas.
    engine::Ref<engine::GameObject> m_scoreFeedbackParent;

    // Opens the main panel, initialises it, makes it the root of the panel
    // history and uncovers the screen. Set by the scene, which knows the menu;
    // unset, the return is logged as an error and the panel stays.
    std::function<void()> returnToMainPanel;

    // The total as the counter shows it: a float's shortest decimal text (15, 7.5).
    static std::string MoneyText(float value);
    // What a total pays: total × 3, truncated to whole coins (0 for a total ≤ 0).
    static std::uint64_t Payout(float totalMoney);
    // The count-down label `remaining` seconds before its end: remaining ×
    // amount rounded to the nearest whole number, halves to even (0 once over).
    static std::uint64_t CountDownLabel(float remaining, std::uint64_t amount);

    // Subscribes to the course's events and the collect button (after the base panel's creation).
    void Awake() override;
    // Shown: the reset, the top block slides in, the banner.
    void OnEnable() override;
    void OnDestroy() override;
    bool OnBackAction() override { return false; }

    // A coin or money hole paid `sum` at world point `pos`.
    void UpdateMoneyText(float sum, glm::vec3 pos);
    void OnCornbagLanded(Vantor::Cornbag* cornbag, bool isPlayer, float delay);
    // The course is over: the collect button and the result layout.
    void OnBonusStageFinished();
    void OnClickVIPCollect();

    bool CanClick() const;
    void SetCanClick(bool value);
    float totalMoney() const { return m_totalMoney; }
    std::int32_t bagCount() const { return m_bagCount; }
    bool stageFinished() const { return m_stageFinished; }

  private:
    engine::Coroutine CollectSequence();
    void OnFadeInFinishedGetBackToMainPanel();
    void SetMoneyTexts(const std::string& text);
    void SetBagCount(std::int32_t count);

    float m_totalMoney = 0.0f;
    std::int32_t m_bagCount = 0;
    bool m_stageFinished = false;
    bool m_collecting = false;
    std::vector<engine::ObjectId> m_landedBags;  // bags whose first landing was counted
    engine::Tween m_scaleTween, m_fadeTween;
    engine::Subscription m_fadeIn;  // the wait for the fade to black
    engine::Subscription m_collectClick;
};

}  // namespace Vantor::Scene::MainScene::UI
