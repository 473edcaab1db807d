#include "match_ui/ScoreFeedback.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match_ui/MatchArt.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

constexpr glm::vec2 kPillSize{300.0f, 150.0f};

engine::GameObject* Pill(engine::GameObject* parent, const char* name, const glm::vec4& color) {
    engine::RectTransform& rect = Art::Rect(parent, name, {0.5f, 0.5f}, {0.0f, 0.0f}, kPillSize);
    Art::Rounded(rect.gameObject(), kPillSize.y * 0.5f, color, true);
    return &rect.gameObject();
}

engine::Text* PillText(engine::GameObject* pill, const std::string& text, const glm::vec4& color) {
    engine::RectTransform& rect = Art::Fill(pill, "Text");
    auto* label = Art::Label(rect.gameObject(), text, Art::kTitleFont, 100.0f, color);
    label->SetBestFit(true, 40.0f);
    return label;
}

}  // namespace

ScoreFeedback* ScoreFeedback::CreateAuthored(engine::GameObject* parent) {
    engine::RectTransform& root = Art::Rect(parent, "ScoreFeedback", {0.0f, 0.0f}, {0.0f, 0.0f}, kPillSize);
    root.SetPivot({0.5f, 0.5f});
    engine::GameObject* object = &root.gameObject();
    engine::RectTransform& container = Art::Rect(object, "Container", {0.5f, 0.5f}, {0.0f, 0.0f}, kPillSize);
    auto* group = container.gameObject().AddComponent<engine::CanvasGroup>();

    engine::GameObject* player = Pill(&container.gameObject(), "PlayerScored", Art::kPlayerBlue);
    engine::GameObject* opponent = Pill(&container.gameObject(), "OpponentScored", Art::kOpponentRed);
    engine::GameObject* miss = Pill(&container.gameObject(), "NoZone", Art::kMuted);
    engine::GameObject* zero = Pill(&container.gameObject(), "ZeroZone", Art::kPanel);
    auto* playerText = PillText(player, "+1", Art::kWhite);
    auto* opponentText = PillText(opponent, "+1", Art::kWhite);
    PillText(miss, "MISS", Art::kWhite);
    PillText(zero, "+0", Art::kInk);

    auto* feedback = object->AddComponent<ScoreFeedback>();
    feedback->m_container = &container;
    feedback->m_canvasGroup = group;
    feedback->m_typeGOs = {player, opponent, miss, zero};
    feedback->m_scoreTMPs = {playerText, opponentText};
    feedback->m_yMove = 160.0f;
    feedback->m_yCurve = engine::AnimationCurve::FromPoints({{0.0f, 0.0f}, {0.35f, 0.75f}, {1.0f, 1.0f}},
                                                            engine::AnimationCurve::Interpolation::Smooth);
    return feedback;
}

void ScoreFeedback::ShowOnly(std::size_t type) {
    for (std::size_t i = 0; i < m_typeGOs.size(); ++i)
        if (engine::GameObject* object = m_typeGOs[i].Get()) object->SetActive(i == type);
}

void ScoreFeedback::ShowScoreFeedback(std::int32_t score, std::int32_t playerId) {
    if (score == 4)
        ShowOnly(ZeroZone);
    else if (score <= 0)
        ShowOnly(NoZone);
    else
        ShowOnly(playerId == 0 ? PlayerScored : OpponentScored);
    if (playerId == 0 || playerId == 1)
        if (engine::Text* text = m_scoreTMPs[static_cast<std::size_t>(playerId)].Get())
            text->SetText("+" + std::to_string(score));

    if (engine::RectTransform* container = m_container.Get()) {
        container->SetLocalScale(glm::vec2(0.0f));
        m_scale = engine::UiTweens::Scale(*container, 1.0f, 0.3f);
    }
    Rise(1.5f);
}

void ScoreFeedback::ShowBonusMoneyFeedback(std::int32_t score) {
    ShowOnly(PlayerScored);
    if (engine::Text* text = m_scoreTMPs[0].Get()) text->SetText("+" + std::to_string(score));
    if (engine::RectTransform* container = m_container.Get()) {
        container->SetLocalScale(glm::vec2(0.0f));
        m_scale = engine::UiTweens::Scale(*container, score > 30 ? 0.5f : 0.3f, 0.2f);
    }
    Rise(1.0f);
}

void ScoreFeedback::Rise(float fadeDelay) {
    if (engine::RectTransform* container = m_container.Get()) {
        container->SetAnchoredPosition({0.0f, 0.0f});
        m_rise = engine::Tweens::Value(container, 0.0f, 1.0f, 1.0f, [this, container](float t) {
                     container->SetAnchoredPosition({0.0f, m_yMove * m_yCurve.Evaluate(t)});
                 }).SetEase(engine::Ease::Linear);
    }
    if (engine::CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetAlpha(1.0f);
        m_fade = engine::UiTweens::Fade(*group, 0.0f, 0.5f)
                     .SetDelay(fadeDelay)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([this] { OnComplete(); });
    } else {
        OnComplete();
    }
}

void ScoreFeedback::OnComplete() {
    engine::Runtime::Current().Destroy(&gameObject());
}

}  // namespace Vantor::Scene::MainScene::UI
