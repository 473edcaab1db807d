/*
 * Builds a floating score label and runs its single showing, from pop-up to destruction. Build
 * makes a root with a moving container that holds four alternative pills; a match label also gets
 * a ring and an arrow. A show method picks one pill, pops the container up from zero scale and
 * calls Rise, which starts the movement and the delayed fade. The end of the fade destroys the
 * object, so a label serves for one showing. PointTowards changes the lift and the travel that
 * Rise uses, so it has to come before ShowScoreFeedback.
 */
#include "match_ui/ScoreFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match/BagTemplates.h"
#include "match_ui/MatchArt.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

constexpr glm::vec2 kPillSize = ScoreFeedback::kPillSize;
// A flat ring around the bag, as if drawn on the ground: wider than a bag far down the lane.
constexpr glm::vec2 kMarkerSize{140.0f, 64.0f};
// Side of the square before it is turned by 45 degrees. Its corners then lie about 49 units from
// the centre, a little less for their rounding.
constexpr float kArrowSize = 70.0f;
// The money label is drawn large: it shows at 0.3 or 0.5 of its size.
constexpr glm::vec2 kMoneyPillSize{880.0f, 400.0f};

// A corner radius of half the height makes the ends half circles: 75 for the default 300 by 150
// pill, 200 for the money pill.
engine::GameObject* Pill(engine::GameObject* parent, const char* name, const glm::vec4& color,
                         glm::vec2 size = kPillSize) {
    engine::RectTransform& rect = Art::Rect(parent, name, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    Art::Rounded(rect.gameObject(), size.y * 0.5f, color, true);
    return &rect.gameObject();
}

// Best fit may shrink a long text to 40 percent of its size, so from 100 down to 40.
engine::Text* PillText(engine::GameObject* pill, const std::string& text, const glm::vec4& color,
                       float size = 100.0f) {
    engine::RectTransform& rect = Art::Fill(pill, "Text");
    auto* label = Art::Label(rect.gameObject(), text, Art::kTitleFont, size, color);
    label->SetBestFit(true, size * 0.4f);
    return label;
}

// A gold pill with a coin at its left and the amount beside it.
engine::GameObject* MoneyPill(engine::GameObject* parent, engine::Text*& amount) {
    engine::GameObject* pill = Pill(parent, "PlayerScored", Art::kGold, kMoneyPillSize);
    // The coin is 400 * 0.72 = 288 across and starts 64 from the left, so it ends at 352. The text
    // box below is 880 - 288 - 200 = 392 wide and ends 80 from the right, so it starts at 408,
    // clear of the coin.
    const float coin = kMoneyPillSize.y * 0.72f;
    Art::Coin(
        Art::Rect(pill, "Coin", {0.0f, 0.5f}, {kMoneyPillSize.y * 0.16f, 0.0f}, {coin, coin}).gameObject());
    engine::RectTransform& rect =
        Art::Rect(pill, "Text", {1.0f, 0.5f}, {-kMoneyPillSize.y * 0.2f, 0.0f},
                  {kMoneyPillSize.x - coin - kMoneyPillSize.y * 0.5f, kMoneyPillSize.y});
    amount = Art::Label(rect.gameObject(), "+1", Art::kTitleFont, 300.0f, Art::kWhite);
    amount->SetBestFit(true, 120.0f);
    amount->SetOutline(Art::kGoldShadow, 14.0f);
    return pill;
}

// Makes both kinds of label. For money, the ring and arrow references stay null and m_lift stays
// 0, which is why the other methods test those references before use.
ScoreFeedback* Build(engine::GameObject* parent, bool money) {
    const glm::vec2 size = money ? kMoneyPillSize : kPillSize;
    engine::RectTransform& root = Art::Rect(parent, "ScoreFeedback", {0.0f, 0.0f}, {0.0f, 0.0f}, size);
    // With the pivot in the middle, the position the caller sets is that of the label's centre.
    root.SetPivot({0.5f, 0.5f});
    engine::GameObject* object = &root.gameObject();
    // Scale, rise and fade act on this container, not on the root, so the root stays on the bag's
    // point while the pill moves.
    engine::RectTransform& container = Art::Rect(object, "Container", {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    auto* group = container.gameObject().AddComponent<engine::CanvasGroup>();

    engine::Text* playerText = nullptr;
    engine::GameObject* player = nullptr;
    if (money) {
        player = MoneyPill(&container.gameObject(), playerText);
    } else {
        player = Pill(&container.gameObject(), "PlayerScored", Art::kPlayerBlue);
        playerText = PillText(player, "+1", Art::kWhite);
    }
    // The opponent's team colour, as its bags and card wear it.
    engine::GameObject* opponent =
        Pill(&container.gameObject(), "OpponentScored", Vantor::BagTemplates::OpponentBagColor());
    engine::GameObject* miss = Pill(&container.gameObject(), "NoZone", Art::kMuted);
    engine::GameObject* zero = Pill(&container.gameObject(), "ZeroZone", Art::kPanel);
    auto* opponentText = PillText(opponent, "+1", Art::kWhite);
    PillText(miss, "MISS", Art::kWhite);
    PillText(zero, "+0", Art::kInk);

    auto* feedback = object->AddComponent<ScoreFeedback>();
    if (!money) {
        // The ring on the bag's place, outside the rising container: it stays on the bag.
        engine::RectTransform& marker =
            Art::Rect(object, "RestMarker", {0.5f, 0.5f}, {0.0f, 0.0f}, kMarkerSize);
        marker.SetPivot({0.5f, 0.5f});
        Art::Ring(marker.gameObject(), 0.78f, Art::kWhite)->SetRaycastTarget(false);
        marker.SetAsFirstSibling();
        feedback->m_restMarker = &marker.gameObject();
        // A diamond half hidden under the pill's edge reads as an arrow head.
        engine::RectTransform& arrow =
            Art::Rect(&container.gameObject(), "Arrow", {0.5f, 0.5f}, {0.0f, 0.0f}, {kArrowSize, kArrowSize});
        arrow.SetPivot({0.5f, 0.5f});
        Art::Rounded(arrow.gameObject(), 10.0f, Art::kMuted);
        // First in the container, so the pills draw over its inner half. Being inside the
        // container, it also scales, rises and fades with them.
        arrow.SetAsFirstSibling();
        arrow.gameObject().SetActive(false);
        feedback->m_arrow = &arrow;
        // The pill's centre starts 150 above the bag's point, so its bottom edge is 75 above it,
        // while the ring reaches up only 32.
        feedback->m_lift = ScoreFeedback::kLabelLift;
    }
    feedback->m_container = &container;
    feedback->m_canvasGroup = group;
    // The order must match TypeIndex, because ShowOnly compares the array position with the enum
    // value.
    feedback->m_typeGOs = {player, opponent, miss, zero};
    feedback->m_scoreTMPs = {playerText, opponentText};
    // With this curve the pill covers three quarters of its way early: 0.35 s into the one-second
    // rise it is 120 units up, and the last 40 take the remaining 0.65 s.
    feedback->m_yMove = 160.0f;
    feedback->m_yCurve = engine::AnimationCurve::FromPoints({{0.0f, 0.0f}, {0.35f, 0.75f}, {1.0f, 1.0f}},
                                                            engine::AnimationCurve::Interpolation::Smooth);
    return feedback;
}

}  // namespace

ScoreFeedback* ScoreFeedback::CreateAuthored(engine::GameObject* parent) {
    return Build(parent, false);
}

ScoreFeedback* ScoreFeedback::CreateAuthoredMoney(engine::GameObject* parent) {
    return Build(parent, true);
}

// All four pills are active after Build, so they would overlap until this has run once.
void ScoreFeedback::ShowOnly(std::size_t type) {
    for (std::size_t i = 0; i < m_typeGOs.size(); ++i)
        if (engine::GameObject* object = m_typeGOs[i].Get()) object->SetActive(i == type);
}

// The event is raised before the label changes. Any player index other than 0 gets the opponent's
// pill, but the number is written only for 0 and 1, the two entries of m_scoreTMPs.
void ScoreFeedback::ShowScoreFeedback(std::int32_t score, std::int32_t playerId) {
    OnScoreFeedbackShown.Invoke(score, playerId);
    // This test must precede the general positive case, which would show a side's pill. The
    // ZeroZone pill keeps its fixed "+0"; the number written below goes to a label that is hidden
    // then.
    if (score == 4)
        ShowOnly(ZeroZone);
    else if (score <= 0)
        ShowOnly(NoZone);
    else
        ShowOnly(playerId == 0 ? PlayerScored : OpponentScored);
    if (playerId == 0 || playerId == 1)
        if (engine::Text* text = m_scoreTMPs[static_cast<std::size_t>(playerId)].Get())
            text->SetText("+" + std::to_string(score));
    // The ring must have its colour before Rise runs, since Rise reads that colour to build the
    // target of the ring's fade.
    if (engine::GameObject* marker = m_restMarker.Get())
        if (auto* ring = marker->GetComponent<engine::UIImage>())
            ring->SetColor(
                score <= 0   ? Art::kWhite
                : score == 4 ? Art::kPanel
                             : (playerId == 0 ? Art::kPlayerBlue : Vantor::BagTemplates::OpponentBagColor()));

    if (engine::RectTransform* container = m_container.Get()) {
        container->SetLocalScale(glm::vec2(0.0f));
        m_scale = engine::UiTweens::Scale(*container, 1.0f, 0.3f);
    }
    // The rise ends after 1 s, the fade starts at 1.5 s and the label is gone at 2 s.
    Rise(1.5f, m_lift);
}

void ScoreFeedback::ShowBonusMoneyFeedback(std::int32_t score) {
    ShowOnly(PlayerScored);
    if (engine::Text* text = m_scoreTMPs[0].Get()) text->SetText("+" + std::to_string(score));
    if (engine::RectTransform* container = m_container.Get()) {
        container->SetLocalScale(glm::vec2(0.0f));
        // Only amounts above 30 get the larger scale: 30 shows the 880 by 400 pill at 264 by 120,
        // and 31 shows it at 440 by 200.
        m_scale = engine::UiTweens::Scale(*container, score > 30 ? 0.5f : 0.3f, 0.2f);
    }
    // The bonus course places its labels itself: no lift, no ring, no arrow.
    if (engine::GameObject* marker = m_restMarker.Get()) marker->SetActive(false);
    if (engine::RectTransform* arrow = m_arrow.Get()) arrow->gameObject().SetActive(false);
    Rise(1.0f, 0.0f);
}

// The lift, travel and ring are switched off before the early returns, so a direction of nearly
// zero length still holds the label in place, just without turning the arrow on.
void ScoreFeedback::PointTowards(glm::vec2 direction) {
    m_lift = 0.0f;
    m_yMove = 0.0f;  // held at the edge, where it was put
    if (engine::GameObject* marker = m_restMarker.Get()) marker->SetActive(false);
    engine::RectTransform* arrow = m_arrow.Get();
    if (!arrow) return;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length < 1e-4f) return;
    const glm::vec2 unit = direction / length;
    // Where the ray from the pill's centre leaves the pill's box.
    const glm::vec2 half = kPillSize * 0.5f;
    // The nearer of the two box sides decides. For direction (3, 4) the unit vector is (0.6, 0.8),
    // giving 150 / 0.6 = 250 and 75 / 0.8 = 93.75, so the ray leaves through the top at 93.75. An
    // axis with almost no component gets 1e9, which avoids dividing by zero and lets the other
    // axis win.
    const float reach = std::min(std::abs(unit.x) > 1e-4f ? half.x / std::abs(unit.x) : 1e9f,
                                 std::abs(unit.y) > 1e-4f ? half.y / std::abs(unit.y) : 1e9f);
    arrow->SetAnchoredPosition(unit * (reach + kArrowSize * 0.12f));
    // The extra 0.785398 is 45 degrees in radians: it turns the square so that a corner, not a
    // side, faces the bag.
    arrow->SetLocalRotation(std::atan2(unit.y, unit.x) + 0.785398f);
    arrow->gameObject().SetActive(true);
}

void ScoreFeedback::Rise(float fadeDelay, float lift) {
    if (engine::RectTransform* container = m_container.Get()) {
        container->SetAnchoredPosition({0.0f, lift});
        // The tween runs linearly because m_yCurve already shapes the movement. The lift is fixed
        // at the start, while m_yMove is read again at each step.
        m_rise = engine::Tweens::Value(container, 0.0f, 1.0f, 1.0f, [this, container, lift](float t) {
                     container->SetAnchoredPosition({0.0f, lift + m_yMove * m_yCurve.Evaluate(t)});
                 }).SetEase(engine::Ease::Linear);
    }
    if (engine::CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetAlpha(1.0f);
        // The end of this fade is what destroys the label, so without a canvas group the branch
        // below has to do it at once.
        m_fade = engine::UiTweens::Fade(*group, 0.0f, 0.5f)
                     .SetDelay(fadeDelay)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([this] { OnComplete(); });
        if (engine::GameObject* marker = m_restMarker.Get())
            if (auto* ring = marker->GetComponent<engine::UIImage>()) {
                glm::vec4 clear = ring->color();
                clear.a = 0.0f;
                // The ring lies outside the container's canvas group and needs a fade of its own,
                // with the same delay and duration so that both vanish together. Only the alpha
                // differs in the target, so the hue stays.
                m_markerFade = engine::UiTweens::Color(*ring, clear, 0.5f).SetDelay(fadeDelay);
            }
    } else {
        OnComplete();
    }
}

// The component sits on the root, so the ring goes along with the container. Pointers to the label
// must not be used after this.
void ScoreFeedback::OnComplete() {
    engine::Runtime::Current().Destroy(&gameObject());
}

}  // namespace Vantor::Scene::MainScene::UI
