/*
 * Keeps one chosen federation index in step with the saved data and the widgets. Opening the popup
 * reads the saved index, checks it against the loaded federation list and redraws. A tap takes the
 * same check, then saves the index, moves the mark to the tapped button, redraws and bounces the
 * emblem. Confirming only runs the callback and closes, since the tap has already stored the
 * choice.
 */
#include "screens/SelectFlagPopup.h"

#include <string>

#include "base/GameAssets.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UIImage.h"
#include "screens/TerritorySelector.h"
#include "ui/FlagPictures.h"
#include "ui/PushButton.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

constexpr float kBouncePunch = 0.15f;
constexpr float kBounceDuration = 0.4f;
constexpr int kBounceVibrato = 3;
constexpr float kBounceElasticity = 0.3f;

// The federation at `index`, or null when there is none (no assets, −1, or
// an index past the list: a saved choice from a longer list).
const FederationInfo* Federation(std::int32_t index) {
    // The manager is asked for its assets only once it is initialised. The result points into the
    // federation list itself, so use it at once and do not store it.
    if (index < 0 || !ApplicationManager::isInitialized()) return nullptr;
    const auto& list = ApplicationManager::assets().federationInfos;
    return static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

void SelectFlagPopup::Awake() {
    AClosablePopup::Awake();
    // The action belongs to the TerritorySelector class, not to one button, so this handler can be
    // called while the popup is hidden; OnClickTerritory checks for that.
    m_territoryClick = TerritorySelector::onClickTerritoryAction.Subscribe(
        [this](std::int32_t index) { OnClickTerritory(index); });
    if (Vantor::UI::PushButton* confirm = m_confirmBtn.Get())
        m_confirmClick = confirm->onClick.Subscribe([this] { OnClickConfirm(); });
}

void SelectFlagPopup::OnDestroy() {
    // Both handlers capture `this`, so they are dropped before the base class tears the popup
    // down.
    m_territoryClick.Reset();
    m_confirmClick.Reset();
    AClosablePopup::OnDestroy();
}

void SelectFlagPopup::OnEnable() {
    AClosablePopup::OnEnable();
    const std::int32_t saved =
        ApplicationManager::isInitialized() ? ApplicationManager::datas().selectedFederationIndex() : -1;
    // Every mark is cleared first, because the saved index may have changed since the last opening
    // and m_selected alone would not tell which button is still marked.
    for (std::size_t i = 0; i < m_btns.size(); ++i) MarkButton(static_cast<std::int32_t>(i), false);
    // With 10 federations a saved 12 becomes −1 here; the saved value itself is left as it is.
    m_selected = Federation(saved) ? saved : -1;
    ShowChoice(m_selected);
    if (m_selected != -1) MarkButton(m_selected, true);
}

void SelectFlagPopup::OnDisable() {
    AClosablePopup::OnDisable();
    // Closing in the middle of a bounce would otherwise leave the emblem at an odd scale for the
    // next opening.
    m_bounceTween.Kill();
    if (engine::CanvasGroup* group = m_federationInfoCanvasGr.Get())
        engine::RectTransform::Of(group->gameObject()).SetLocalScale(glm::vec2(1.0f));
}

void SelectFlagPopup::MarkButton(std::int32_t index, bool selected) {
    // Ignoring −1 lets OnClickTerritory unmark the previous choice without testing whether there
    // was one.
    if (index < 0 || static_cast<std::size_t>(index) >= m_btns.size()) return;
    if (TerritorySelector* button = m_btns[static_cast<std::size_t>(index)].Get())
        button->SetSelected(selected);
}

void SelectFlagPopup::ShowChoice(std::int32_t index) {
    const FederationInfo* info = Federation(index);
    if (engine::CanvasGroup* group = m_federationInfoCanvasGr.Get()) group->SetAlpha(info ? 1.0f : 0.0f);
    if (Vantor::UI::PushButton* confirm = m_confirmBtn.Get())
        confirm->gameObject().SetActive(info != nullptr);
    if (engine::GameObject* hint = m_hint.Get()) hint->SetActive(info == nullptr);
    // The old sprite and name stay in their widgets, unseen because the group's alpha is 0.
    if (info == nullptr) return;
    if (engine::UIImage* image = m_federationImg.Get())
        image->SetSprite(Vantor::UI::FlagPictures::Emblem(*info));
    if (engine::Text* name = m_federationNameTxt.Get())
        name->SetText(engine::TextRenderer::ToUpper(info->name));
}

void SelectFlagPopup::OnClickTerritory(std::int32_t index) {
    if (!gameObject().activeInHierarchy()) return;
    if (Federation(index) == nullptr) {
        engine::Log::Warning("SelectFlagPopup - no federation " + std::to_string(index) +
                             "; the tap is ignored");
        return;
    }
    // The old button must be unmarked before m_selected is overwritten. A second tap on the same
    // flag unmarks and marks it again, so it ends up marked.
    MarkButton(m_selected, false);
    m_selected = index;
    ApplicationManager::datas().selectedFederationIndex(index);
    MarkButton(index, true);
    ShowChoice(index);
    if (engine::CanvasGroup* group = m_federationInfoCanvasGr.Get()) {
        engine::RectTransform& rect = engine::RectTransform::Of(group->gameObject());
        // A tap within 0.4 s of the last one finds the bounce still running. Stopping it and going
        // back to scale 1 gives each bounce the same start, so the scale cannot drift.
        m_bounceTween.Kill();
        rect.SetLocalScale(glm::vec2(1.0f));
        m_bounceTween = engine::UiTweens::PunchScale(rect, glm::vec2(kBouncePunch), kBounceDuration,
                                                     kBounceVibrato, kBounceElasticity);
    }
}

void SelectFlagPopup::OnClickConfirm() {
    if (!gameObject().activeInHierarchy() || m_selected == -1) return;
    if (onConfirmed) onConfirmed();
    Close();
}

}  // namespace Vantor::Scene::MainScene::UI
