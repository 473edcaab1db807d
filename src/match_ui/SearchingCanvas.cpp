/*
 * Builds the search overlay as a tree of UI objects and runs the timed switch between its two
 * groups, Searching and Found, which are shown one at a time. Enabling the component resets that
 * state, draws a delay and starts the coroutine. The coroutine waits, swaps the groups, fills the
 * card and only then notifies listeners and the level. The methods that run after creation test
 * each reference before use, so a missing piece skips its own step and the rest goes on.
 */
#include "match_ui/SearchingCanvas.h"

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "flow/GameManager.h"
#include "match/ClassicLevel.h"
#include "match_ui/MatchArt.h"
#include "match_ui/PlayerSumupDisplay.h"
#include "ui/UiKit.h"

namespace Art = Vantor::Scene::MainScene::UI::Art;
using Vantor::Scene::MainScene::UI::PlayerSumupDisplay;

namespace {

// Above the 3D view, under the menu's own screens.
constexpr int kSortOrder = -10;

}  // namespace

SearchingCanvas* SearchingCanvas::CreateAuthored(engine::GameObject* parent, Vantor::ClassicLevel* level) {
    auto* root = engine::GameObject::Create("SearchingCanvas", parent);
    // Switched off before the component is added below, so the search cannot start until the
    // caller activates the root, when the references are all set.
    root->SetActive(false);
    auto* layer = root->AddComponent<engine::Canvas>();
    layer->SetSortOrder(kSortOrder);
    layer->SetRaycasting(false);  // a show-only overlay: touches go to the menu
    engine::RectTransform::Of(*root);

    // The reveal area: over the scene, just under the menu's player card.
    engine::RectTransform& area = Art::Rect(root, "Area", {0.5f, 0.5f}, {0.0f, 260.0f}, {900.0f, 360.0f});

    engine::RectTransform& searching = Art::Fill(&area.gameObject(), "Searching");
    auto* group = searching.gameObject().AddComponent<engine::CanvasGroup>();
    engine::RectTransform& pill =
        Art::Rect(&searching.gameObject(), "Pill", {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 170.0f});
    // 85 is half the pill's height of 170; change the two together.
    Vantor::UI::Kit::AddPill(pill.gameObject(), Vantor::UI::Kit::Palette::PillDark, 85.0f);
    engine::RectTransform& label = Art::Fill(&pill.gameObject(), "Label");
    Art::Label(label.gameObject(), "SEARCHING OPPONENT...", Art::kTitleFont, 64.0f, Art::kWhite);

    engine::RectTransform& found = Art::Fill(&area.gameObject(), "Found");
    engine::RectTransform& versus =
        Art::Rect(&found.gameObject(), "Versus", {0.5f, 1.0f}, {0.0f, 0.0f}, {400.0f, 120.0f});
    auto* vs = Art::Label(versus.gameObject(), "VS", Art::kTitleFont, Art::kTitleSize, Art::kWhite);
    vs->SetOutline(Art::kOpponentRed, 8.0f);
    PlayerSumupDisplay* card = PlayerSumupDisplay::CreateAuthored(&found.gameObject(), false, 760.0f);
    engine::RectTransform::Of(card->gameObject()).SetAnchoredPosition({0.0f, -140.0f});
    // Matches the state OnEnable sets, so the groups never show together.
    found.gameObject().SetActive(false);

    auto* canvas = root->AddComponent<SearchingCanvas>();
    canvas->m_searchingParentGO = &searching.gameObject();
    canvas->m_nameParentGO = &found.gameObject();
    canvas->m_searchingCanvasGr = group;
    canvas->m_oppInfoDisplay = card;
    canvas->m_versusTxt = vs;
    canvas->m_level = level;
    return canvas;
}

Vantor::ClassicLevel* SearchingCanvas::Level() const {
    // A level given at creation wins. The fallback yields null when there is no manager or its
    // current level is not a classic one, so callers must test the result.
    if (Vantor::ClassicLevel* own = m_level.Get()) return own;
    Vantor::GameManager* manager = Vantor::GameManager::Instance();
    return manager ? dynamic_cast<Vantor::ClassicLevel*>(manager->CurrentLevel()) : nullptr;
}

void SearchingCanvas::UpdateInfos(bool isInternational) {
    Vantor::ClassicLevel* level = Level();
    PlayerSumupDisplay* card = m_oppInfoDisplay.Get();
    // Done before the check below, so the outline is set even when there is no level or card to
    // fill.
    if (engine::Text* versus = m_versusTxt.Get()) versus->SetOutline(Art::SideColor(false), 8.0f);
    if (!level || !card) return;
    card->SetNameRankAndFlag(level->opponentName, level->opponentRank, level->opponentFederationNationIndex,
                             false, isInternational);
}

void SearchingCanvas::OnEnable() {
    // A second showing starts from scratch: without these two calls an earlier search could still
    // reveal the opponent early, and two fades would drive one alpha.
    StopCoroutine(m_search);
    alphaTween.Kill();
    m_found = false;
    if (engine::GameObject* searching = m_searchingParentGO.Get()) searching->SetActive(true);
    if (engine::GameObject* name = m_nameParentGO.Get()) name->SetActive(false);
    if (engine::CanvasGroup* group = m_searchingCanvasGr.Get()) {
        // The yoyo swings between the alpha it starts from and 0.5. Started from a leftover 0.7 it
        // would only swing between 0.7 and 0.5.
        group->SetAlpha(1.0f);
        alphaTween = engine::UiTweens::Fade(*group, 0.5f, 0.4f)
                         .SetEase(engine::Ease::Linear)
                         .SetLoops(-1, engine::LoopType::Yoyo);
    }
    // With no configuration the range is 0 to 0, so the search ends on the next frame.
    const glm::vec2 range = Vantor::ApplicationManager::isInitialized()
                                ? Vantor::ApplicationManager::config().game.searchDelayRnd
                                : glm::vec2(0.0f);
    // Set before the coroutine starts, because Search copies it into its own countdown.
    m_searchTime = engine::Random::Range(range.x, range.y);
    m_search = StartCoroutine(Search());
}

void SearchingCanvas::OnDisable() {
    alphaTween.Kill();
}

engine::Coroutine SearchingCanvas::Search() {
    float remaining = m_searchTime;
    // The wait comes before the test, so even a time of 0 yields once. A time of 0.05 with frames
    // of 0.02 s leaves 0.03, 0.01, then -0.01, and the reveal comes on the third frame.
    do {
        co_await engine::NextFrame();
        remaining -= engine::Time::deltaTime();
    } while (remaining > 0.0f);
    alphaTween.Pause();
    if (engine::GameObject* searching = m_searchingParentGO.Get()) searching->SetActive(false);
    if (engine::GameObject* name = m_nameParentGO.Get()) name->SetActive(true);
    // Set before the event, so a listener that asks found() already gets true.
    m_found = true;
    // The card shows the level's opponent even before the menu refreshes it
    // (the menu calls UpdateInfos again with the tournament's flag list).
    UpdateInfos(false);
    OnEnemyFound.Invoke(this);
    // Looked up after the listeners have run, so without a level of its own the canvas uses
    // whichever is current by then.
    if (Vantor::ClassicLevel* level = Level()) level->OnEnemyFound();  // its character appears
}
