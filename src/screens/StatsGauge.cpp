/*
 * Draws one mission row from the numbers and the item its caller passes in, and passes presses of
 * the claim button on as an event. UpdateGauge picks one of three looks and ShowReward fills the
 * picture; neither keeps the values, so the caller must call them again after a change.
 */
#include "screens/StatsGauge.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Culture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match/ItemPictures.h"
#include "ui/PushButton.h"
#include "util/NumberHelpers.h"
#include "util/ObjectUtilities.h"

namespace {

using Vantor::Utils::SetActive;

std::string PlainText(float value) {
    return Vantor::Helpers::CurrentNumberCulture().FormatShortest(value);
}

}  // namespace

void StatsGauge::Awake() {
    if (Vantor::UI::PushButton* claim = m_RVbtn.Get())
        m_claimClick = claim->onClick.Subscribe([this] { onClickRVBtn(); });
}

void StatsGauge::OnDestroy() {
    m_claimClick.Reset();
}

void StatsGauge::onClickRVBtn() {
    onClickRvUnlock.Invoke();
}

void StatsGauge::UpdateGauge(float current, float max, bool asTargetGiftAvailable) {
    for (const engine::Ref<engine::GameObject>& badge : m_RVIconGOs) SetActive(badge, false);
    engine::Text* value = m_valueTxt.Get();
    engine::RectTransform* bar = m_gaugeRect.Get();
    // Each of the three paths sets the lock, the all-done mark and the full look explicitly,
    // because the row is reused and would otherwise keep parts of its previous state.
    if (!asTargetGiftAvailable) {
        if (value) value->SetText(PlainText(current));
        SetActive(m_lockGO, false);
        SetActive(m_allDoneGO, true);
        SetActive(m_fullGaugeGO, false);
        if (bar) bar->SetLocalScale({0.0f, 1.0f});
        return;
    }
    SetActive(m_allDoneGO, false);
    if (value) value->SetText(PlainText(current) + "/" + PlainText(max));
    // Reaching the goal exactly counts: 50/50 takes this path, 49/50 goes on to the lock and the
    // bar. With 30 of 120 the bar's horizontal scale becomes 0.25.
    if (max <= current) {
        SetActive(m_fullGaugeGO, true);
        SetActive(m_lockGO, false);
        return;
    }
    SetActive(m_lockGO, true);
    SetActive(m_fullGaugeGO, false);
    // current < max here; the clamp keeps a negative or empty goal from drawing outside the track.
    const float progress = max > 0.0f ? std::clamp(current / max, 0.0f, 1.0f) : 0.0f;
    if (bar) bar->SetLocalScale({progress, 1.0f});
}

void StatsGauge::ShowReward(const Vantor::UnlockableContentScriptable* item) {
    engine::UIImage* image = rewardImage.Get();
    engine::UIImage* swatch = rewardSwatch.Get();
    if (item == nullptr) {
        if (image) image->gameObject().SetActive(false);
        if (swatch) swatch->gameObject().SetActive(false);
        return;
    }
    const engine::Sprite picture = Vantor::ItemPictures::PictureOf(*item);
    // Picture and swatch test the same sprite in opposite senses, so one shows while the other
    // hides.
    if (image) {
        image->SetSprite(picture);
        image->gameObject().SetActive(!picture.empty());
    }
    if (swatch) {
        swatch->SetColor(item->color);
        swatch->gameObject().SetActive(picture.empty());
    }
}
