/*
 * Builds one side's score card and keeps its bag markers, total and focus look in step. The
 * markers hold the scores; the card stores no total and sums them again whenever one changes.
 * UsedSlots decides how many markers are visible and counted, and it is read afresh each time
 * because the configuration can change. Init puts the card into its unfocused state, and SetFocus
 * animates between that state and the focused one.
 */
#include "match_ui/PlayerInfo.h"

#include <algorithm>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match/BagTemplates.h"
#include "match_ui/MatchArt.h"
#include "match_ui/SmallScore.h"
#include "ui/UiKit.h"

using Vantor::Scene::MainScene::UI::SmallScore;
namespace Art = Vantor::Scene::MainScene::UI::Art;

namespace {

constexpr float kDuration = 0.5f;
constexpr glm::vec2 kCardSize{520.0f, 300.0f};
constexpr float kMarkerSize = 88.0f;
constexpr float kFocusSlide = 24.0f;  // how far a focused card moves towards the middle
constexpr const char* kOpponentCard = "OpponentInfo";

// Gives a card's header band and outline `accent` (each keeps its own alpha).
void Recolor(engine::GameObject& card, engine::UIImage* stroke, const glm::vec4& accent) {
    // Skips a missing image, so a card without an outline or header is still tinted as far as
    // possible.
    const auto tint = [&accent](engine::UIImage* image) {
        if (image) image->SetColor({accent.r, accent.g, accent.b, image->color().a});
    };
    tint(stroke);
    // The header is not kept in a field, so it is found by the names CreateAuthored gives it.
    if (engine::GameObject* container = card.FindChild("Container"))
        if (engine::GameObject* header = container->FindChild("Header"))
            tint(header->GetComponent<engine::UIImage>());
}

}  // namespace

// The player's card hangs in the top left corner, the opponent's in the top right. The object name
// chosen here matters later: Init recognises the opponent's card by it.
PlayerInfo* PlayerInfo::CreateAuthored(engine::GameObject* parent, bool isPlayer) {
    const glm::vec4 accent = isPlayer ? Art::kPlayerBlue : Vantor::BagTemplates::OpponentBagColor();
    const float side = isPlayer ? 0.0f : 1.0f;
    engine::RectTransform& root =
        Art::Rect(parent, isPlayer ? "PlayerInfo" : kOpponentCard, {side, 1.0f}, {0.0f, 0.0f}, kCardSize);
    engine::GameObject* card = &root.gameObject();
    card->SetActive(false);  // Awake reads the bag count once the slots exist

    engine::RectTransform& container = Art::Fill(card, "Container");
    engine::GameObject* box = &container.gameObject();

    // The drop shadow sits under the card and drops by 30 with the focus.
    auto* shadow = Art::Rounded(Art::Fill(box, "Shadow").gameObject(), 48.0f, {0.0f, 0.0f, 0.0f, 0.0f});
    engine::RectTransform& strokeRect = Art::Fill(box, "OuterStroke");
    // Makes the outline 12 units wider than the card on each side; its corner radius of 60 is the
    // card's 48 plus those 12.
    strokeRect.SetSizeDelta({24.0f, 24.0f});
    auto* stroke = Art::Rounded(strokeRect.gameObject(), 60.0f, accent);
    // Created after the outline, so it covers the outline's middle and leaves a rim.
    auto* back = Art::Rounded(Art::Fill(box, "Back").gameObject(), 48.0f, Art::kPanel);

    // Header band in the side's colour: the name on the left, the total on the right.
    engine::RectTransform& header =
        Art::Rect(box, "Header", {0.5f, 1.0f}, {0.0f, 0.0f}, {kCardSize.x, 130.0f});
    Art::Rounded(header.gameObject(), 48.0f, accent);
    engine::RectTransform& nameRect =
        Art::Rect(&header.gameObject(), "Name", {0.0f, 0.5f}, {36.0f, 0.0f}, {kCardSize.x - 200.0f, 100.0f});
    auto* name = Art::Label(nameRect.gameObject(), "PLAYER", Art::kTitleFont, Art::kLabelSize, Art::kWhite,
                            engine::TextAnchor::MiddleLeft);
    Vantor::UI::Kit::StyleAsName(*name);
    engine::RectTransform& totalRect =
        Art::Rect(&header.gameObject(), "Total", {1.0f, 0.5f}, {-30.0f, -2.0f}, {140.0f, 110.0f});
    auto* total = Art::Label(totalRect.gameObject(), "0", Art::kTitleFont, 96.0f, Art::kWhite,
                             engine::TextAnchor::MiddleRight);

    auto* info = card->AddComponent<PlayerInfo>();
    // Shares the width between two margins of 30 equally among the slots. With 4 slots, for
    // instance, the spacing would be 115 and the centres 87.5, 202.5, 317.5 and 432.5, as far from
    // the left edge as from the right.
    const float spacing = (kCardSize.x - 60.0f) / static_cast<float>(kBagSlots);
    for (std::size_t i = 0; i < kBagSlots; ++i) {
        SmallScore* marker = SmallScore::CreateAuthored(box, kMarkerSize);
        marker->gameObject().SetName("Bag" + std::to_string(i));
        engine::RectTransform::Of(marker->gameObject())
            .Place({0.0f, 0.0f}, {30.0f + spacing * (static_cast<float>(i) + 0.5f), 85.0f},
                   glm::vec2(kMarkerSize));
        engine::RectTransform::Of(marker->gameObject()).SetPivot({0.5f, 0.5f});
        info->m_bagScores[i] = marker;
    }
    info->m_nameTxt = name;
    info->m_scoreTxt = total;
    info->m_containerRect = &container;
    info->m_containerXposes[0] = 0.0f;
    // Both cards move towards the middle of the screen: the player's to the right, the opponent's
    // to the left.
    info->m_containerXposes[1] = isPlayer ? kFocusSlide : -kFocusSlide;
    info->m_backImg = back;
    info->m_shadowImg = shadow;
    info->m_outerStrokeImg = stroke;
    card->SetActive(true);
    return info;
}

// Before the configuration is ready each slot counts as used. The clamp keeps a larger or negative
// throw count within the marker array.
std::int32_t PlayerInfo::UsedSlots() {
    const std::int32_t count = Vantor::ApplicationManager::isInitialized()
                                   ? Vantor::ApplicationManager::config().game.throwCount()
                                   : static_cast<std::int32_t>(kBagSlots);
    return std::clamp(count, 0, static_cast<std::int32_t>(kBagSlots));
}

void PlayerInfo::Awake() {
    ShowUsedSlots();
}

// Shows the first slots and hides the rest, and can bring hidden ones back when the count grows.
void PlayerInfo::ShowUsedSlots() {
    const std::int32_t used = UsedSlots();
    for (std::size_t i = 0; i < kBagSlots; ++i)
        if (SmallScore* slot = m_bagScores[i].Get())
            slot->gameObject().SetActive(static_cast<std::int32_t>(i) < used);
}

// Covers the six tweens of the focus change; the punch of the total has its own tween, which
// SetTotalScore handles.
void PlayerInfo::KillTweens() {
    for (engine::Tween* tween : {&m_containerPosTween, &m_containerAlphaTween, &m_containerShadowAlphaTween,
                                 &m_containerShadowPosTween, &m_strokeSizeTween, &m_strokeAlphaTween}) {
        tween->Pause();
        tween->Kill();
    }
}

// Prepares the card for a new match without any transition, apart from the punch of the total.
void PlayerInfo::Init(const std::string& name) {
    if (engine::Text* text = m_nameTxt.Get()) text->SetText(name);
    // The opponent's card wears the opponent's team colour, chosen against the
    // bag the player has equipped now (it can change between matches).
    if (gameObject().name() == kOpponentCard)
        Recolor(gameObject(), m_outerStrokeImg.Get(), Vantor::BagTemplates::OpponentBagColor());
    // The bag count can change after creation (the remote values come later).
    ShowUsedSlots();
    const std::int32_t used = UsedSlots();
    // The markers are reset before the total is computed, because the total is summed from them.
    for (std::int32_t i = 0; i < used; ++i)
        if (SmallScore* slot = m_bagScores[static_cast<std::size_t>(i)].Get()) slot->ResetInfo();
    SetTotalScore();

    // A focus change still running from before would pull the card away from the values set below.
    KillTweens();
    if (engine::RectTransform* rect = m_containerRect.Get())
        rect->SetAnchoredPosition({m_containerXposes[0], rect->anchoredPosition().y});
    // From here on the values are those SetFocus(false) moves towards: background at 0.5, shadow
    // and outline invisible, outline at 0.7 of its size. They have to change together.
    if (engine::UIImage* back = m_backImg.Get()) back->SetAlpha(0.5f);
    if (engine::UIImage* shadow = m_shadowImg.Get()) {
        shadow->SetAlpha(0.0f);
        engine::RectTransform& rect = shadow->rectTransform();
        rect.SetAnchoredPosition({rect.anchoredPosition().x, 0.0f});
    }
    if (engine::UIImage* stroke = m_outerStrokeImg.Get()) {
        stroke->rectTransform().SetLocalScale(glm::vec2(0.7f));
        stroke->SetAlpha(0.0f);
    }
}

// Accepts any existing slot, even a hidden one, but the total counts only the used slots. A bad
// index stores nothing, yet the total is still refreshed.
void PlayerInfo::SetScore(std::int32_t bagIndex, std::int32_t score) {
    if (SmallScore* slot = GetBag(bagIndex)) slot->SetScore(score);
    SetTotalScore();
}

// Returns 0 for an index outside the used slots, which a caller cannot tell from a bag that scored
// 0.
std::int32_t PlayerInfo::GetScore(std::int32_t bagIndex) const {
    if (bagIndex < 0 || bagIndex >= UsedSlots()) return 0;
    const SmallScore* slot = m_bagScores[static_cast<std::size_t>(bagIndex)].Get();
    return slot ? slot->score : 0;
}

// Checks against all slots rather than the used ones and gives null outside them.
SmallScore* PlayerInfo::GetBag(std::int32_t idBag) const {
    if (idBag < 0 || idBag >= static_cast<std::int32_t>(kBagSlots)) return nullptr;
    return m_bagScores[static_cast<std::size_t>(idBag)].Get();
}

// Markers with 3, 1 and 0 give 4.
std::int32_t PlayerInfo::GetTotalScore() const {
    std::int32_t total = 0;
    for (std::int32_t i = 0; i < UsedSlots(); ++i) total += GetScore(i);
    return total;
}

// Has one entry for each used slot, with 0 for a missing marker, so positions match bag indices.
std::vector<std::int32_t> PlayerInfo::GetAllScores() const {
    std::vector<std::int32_t> scores;
    for (std::int32_t i = 0; i < UsedSlots(); ++i) scores.push_back(GetScore(i));
    return scores;
}

void PlayerInfo::SetTotalScore() {
    engine::Text* text = m_scoreTxt.Get();
    if (!text) return;
    text->SetText(std::to_string(GetTotalScore()));
    m_scoreTween.Pause();
    m_scoreTween.Kill();
    engine::RectTransform& rect = text->rectTransform();
    // The killed punch may have left the text enlarged, and the next one would start from there.
    rect.SetLocalScale(glm::vec2(1.0f));
    m_scoreTween = engine::UiTweens::PunchScale(rect, glm::vec2(0.4f), 0.3f, 0, 0.0f);
}

// The tweens start from wherever the card is now, so a focus that changes halfway turns round
// without a jump.
void PlayerInfo::SetFocus(bool focus) {
    KillTweens();
    using engine::Ease;
    if (engine::RectTransform* rect = m_containerRect.Get())
        m_containerPosTween =
            engine::UiTweens::AnchorPosX(*rect, m_containerXposes[focus ? 1 : 0], kDuration);
    if (engine::UIImage* back = m_backImg.Get())
        m_containerAlphaTween =
            engine::UiTweens::Fade(*back, focus ? 1.0f : 0.5f, kDuration).SetEase(Ease::Linear);
    // The focused card seems to lift: its shadow darkens to 0.2 and drops by 30.
    if (engine::UIImage* shadow = m_shadowImg.Get()) {
        m_containerShadowAlphaTween =
            engine::UiTweens::Fade(*shadow, focus ? 0.2f : 0.0f, kDuration).SetEase(Ease::Linear);
        m_containerShadowPosTween =
            engine::UiTweens::AnchorPosY(shadow->rectTransform(), focus ? -30.0f : 0.0f, kDuration);
    }
    if (engine::UIImage* stroke = m_outerStrokeImg.Get()) {
        m_strokeSizeTween = engine::UiTweens::Scale(stroke->rectTransform(), focus ? 1.0f : 0.7f, kDuration);
        m_strokeAlphaTween = engine::UiTweens::Fade(*stroke, focus ? 1.0f : 0.0f, kDuration);
    }
}

// An index focuses that marker and leaves the others as they are; -1 takes the focus off all used
// markers. To move the focus, a caller therefore clears it with -1 first.
void PlayerInfo::SetCurrentBag(std::int32_t index) {
    if (index != -1) {
        if (SmallScore* slot = GetBag(index)) slot->SetFocus(true);
        return;
    }
    for (std::int32_t i = 0; i < UsedSlots(); ++i)
        if (SmallScore* slot = GetBag(i)) slot->SetFocus(false);
}
