/*
 * Turns the clicks and slider moves of a debug panel into changes to the running game: scene
 * objects shown or hidden, the player's record and money, and the environment of the current
 * level. Awake connects every button to a member function through Wire and then brings the labels
 * in line with the fields. For the display toggles the bool fields are the source of truth, and
 * the labels and scene objects follow them. Scene objects and widgets are held as Refs and tested
 * at each use, since any of them may be missing.
 */
#include "screens/CheatMenu.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "core/ApplicationManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "flow/GameManager.h"
#include "match/Environments.h"
#include "match/Level.h"
#include "ui/PushButton.h"

namespace Vantor {
namespace {

// The first live object among the scene's roots and their descendants that
// passes `match`, or null.
engine::GameObject* FindInScene(const std::function<bool(const engine::GameObject&)>& match) {
    // Searches depth first, testing a parent before its children. An object being destroyed cuts
    // off its whole subtree. The lambda is held in a std::function so that it can call itself.
    std::function<engine::GameObject*(engine::GameObject*)> search = [&](engine::GameObject* object) {
        if (object->isDestroying()) return static_cast<engine::GameObject*>(nullptr);
        if (match(*object)) return object;
        for (engine::GameObject* child : object->children())
            if (engine::GameObject* found = search(child)) return found;
        return static_cast<engine::GameObject*>(nullptr);
    };
    for (engine::GameObject* root : engine::Runtime::Current().roots())
        if (engine::GameObject* found = search(root)) return found;
    return nullptr;
}

const char* Visibility(bool visible) {
    return visible ? "Visible" : "Hidden";
}

// Asks for the record to be written within the save delay (the setters have marked it dirty).
void SaveSoon() {
    ApplicationManager::SaveGameDatas();
}

}  // namespace

// ---- labels ------------------------------------------------------------------------

std::string CheatMenu::CamOffsetLabel(const std::string& prefix, float value) {
    // nearbyint rounds ties to even in the default rounding mode.
    const double rounded = std::nearbyint(static_cast<double>(value) * 10.0) / 10.0;
    // The longest float takes 43 characters here: a sign, 39 digits, the point, one decimal and
    // the terminator.
    char digits[48];
    // Minus zero also equals 0.0, so -0.04, which rounds to minus zero, is printed without a minus
    // sign.
    std::snprintf(digits, sizeof digits, "%.1f", rounded == 0.0 ? 0.0 : rounded);
    std::string number = digits;
    // Whole values read without their ".0", as the value itself prints.
    if (number.size() > 2 && number.compare(number.size() - 2, 2, ".0") == 0)
        number.resize(number.size() - 2);
    // snprintf writes the minus itself, so only the plus is added here. For example, 1.25 becomes
    // 12.5, the tie goes to 12, and the label ends in "+1.2"; 2.0 ends in "+2".
    return prefix + (value > 0.0f ? "+" : "") + number;
}

// A missing slider reads as 0, which means no shift on that axis.
glm::vec3 CheatMenu::cameraOffset() const {
    auto read = [](const engine::Ref<engine::Slider>& slider) { return slider ? slider->value() : 0.0f; };
    return {read(camSliderX), read(camSliderY), read(camSliderZ)};
}

bool CheatMenu::isMenuShown() const {
    engine::GameObject* menu = m_menuGO.Get();
    return menu && menu->activeSelf();
}

void CheatMenu::RefreshLabels() {
    // A button that is missing or has no text elements is skipped, so a partly built menu can
    // still refresh the rest.
    auto label = [](const engine::Ref<Vantor::UI::PushButton>& button, const char* name, bool visible) {
        if (Vantor::UI::PushButton* b = button.Get(); b && !b->m_texts.empty())
            b->SetText(std::string(name) + " : " + Visibility(visible));
    };
    label(m_hudBtn, "HUD", isHUDVisible);
    label(m_turnBannerBtn, "TURN BANNER", isTurnBannerVisible);
    label(m_cornHoleScoreBannerBtn, "CORNHOLE SCORE BANNER", isCornHoleScoreBannerVisible);
    label(m_characterNextToBoardBtn, "CHARACTER NEXT TO BOARD", isCharacterNextToBoardVisible);

    // The offsets come from the same function that callers use, so the labels cannot disagree with
    // it except by rounding.
    const glm::vec3 offset = cameraOffset();
    if (engine::Text* x = m_camSliderXText.Get()) x->SetText(CamOffsetLabel("X Cam Offset : ", offset.x));
    if (engine::Text* y = m_camSliderYText.Get()) y->SetText(CamOffsetLabel("Y Cam Offset : ", offset.y));
    if (engine::Text* z = m_camSliderZText.Get()) z->SetText(CamOffsetLabel("Z Cam Offset : ", offset.z));
}

void CheatMenu::ShowEnvironmentName() {
    engine::Text* text = m_environmentToLoad.Get();
    if (!text) return;
    if (environmentsArray.empty()) {
        text->SetText("-");
        return;
    }
    // The index is valid here because the empty list has returned above, and Awake and
    // SelectEnvironment keep it within the list.
    text->SetText(environmentsArray[static_cast<std::size_t>(environmentToLoadIndex)].name);
}

// ---- display -----------------------------------------------------------------------

void CheatMenu::OnClickHud() {
    // The flag flips first, so the label and the object both take the new value. Without a HUD
    // object the label still changes.
    isHUDVisible = !isHUDVisible;
    RefreshLabels();
    if (engine::GameObject* hud = hudGO.Get()) hud->SetActive(isHUDVisible);
}

// No object is switched here: only the flag and its label change.
void CheatMenu::OnClickTurnBanner() {
    isTurnBannerVisible = !isTurnBannerVisible;
    RefreshLabels();
}

void CheatMenu::OnClickCornHoleScoreBanner() {
    isCornHoleScoreBannerVisible = !isCornHoleScoreBannerVisible;
    RefreshLabels();
    // The banner is hidden by scaling it to 0 and not by deactivating it, so the object itself
    // stays active.
    if (engine::RectTransform* banner = cornHoleScoreBannerGO.Get())
        banner->SetLocalScale(glm::vec2(isCornHoleScoreBannerVisible ? 1.0f : 0.0f));
}

void CheatMenu::OnClickCharacterNextToBoard() {
    // The character is searched for only while the Ref is empty, then kept. A character that has
    // been hidden is therefore still at hand for the click that shows it again.
    if (!characterGO)
        characterGO = FindInScene([](const engine::GameObject& o) { return o.name() == kCharacterName; });
    engine::GameObject* character = characterGO.Get();
    // This return comes before the flip, so with no character in the scene the label does not
    // claim a change that did not happen.
    if (!character) return;
    isCharacterNextToBoardVisible = !isCharacterNextToBoardVisible;
    RefreshLabels();
    character->SetActive(isCharacterNextToBoardVisible);
}

// ---- progress and money ------------------------------------------------------------

void CheatMenu::OnClickUnlockTournament() {
    // With an argument playerRank is the setter, and the save has to be requested after it.
    ApplicationManager::datas().playerRank(kUnlockTournamentRank);
    SaveSoon();
}

void CheatMenu::OnClickUnlockAllSkin() {
    GameManager* game = GameManager::Instance();
    if (!game) {
        engine::Log::Warning("CheatMenu: no game manager to unlock the items");
        return;
    }
    game->UnlockAllContent();
    SaveSoon();
}

void CheatMenu::OnClickSmallMoney() {
    // The money handlers go through the application manager and not the record's setters, and
    // request no save here.
    ApplicationManager::AddSoftCurrency(kSmallMoney);
}

void CheatMenu::OnClickBigMoney() {
    ApplicationManager::AddSoftCurrency(kBigMoney);
}

void CheatMenu::OnClickResetMoney() {
    // The whole balance: never more than it, so the spend is always accepted.
    (void)ApplicationManager::RemoveSoftCurrency(ApplicationManager::datas().softCurrency());
}

// ---- environments ------------------------------------------------------------------

void CheatMenu::SelectEnvironment(std::int32_t step) {
    const auto count = static_cast<std::int32_t>(environmentsArray.size());
    // Guards the remainders below against division by zero.
    if (count == 0) return;
    // In C++ the remainder of a negative number is negative or zero, so count is added and the
    // remainder taken again. With 3 environments, going left from 0 gives -1, then 2; going right
    // from 2 gives 3, then 0.
    environmentToLoadIndex = ((environmentToLoadIndex + step) % count + count) % count;
    ShowEnvironmentName();
}

void CheatMenu::OnClickEnvironmentLeftArrow() {
    SelectEnvironment(-1);
}

void CheatMenu::OnClickEnvironmentRightArrow() {
    SelectEnvironment(1);
}

void CheatMenu::OnClickLoadEnvironment() {
    if (environmentsArray.empty()) return;
    GameManager* game = GameManager::Instance();
    Level* level = game ? game->CurrentLevel() : nullptr;
    // This check comes before anything is destroyed, so a failed load leaves the old environment
    // standing.
    if (!level) {
        engine::Log::Warning("CheatMenu: no level to load an environment into");
        return;
    }
    // The old environment is looked up before the new one is built, so the search cannot hit the
    // new one. Since the search skips objects being destroyed, a quick second click does not pick
    // the same one again. If none is found, the new one is simply added.
    if (engine::GameObject* old =
            FindInScene([](const engine::GameObject& o) { return o.CompareTag(kEnvironmentTag); }))
        engine::Runtime::Current().Destroy(old);
    const LevelTemplate& chosen = environmentsArray[static_cast<std::size_t>(environmentToLoadIndex)];
    BuildEnvironment(chosen, &level->gameObject());
    engine::Log::Info("CheatMenu: loaded the environment " + chosen.name);
}

// ---- show and hide -----------------------------------------------------------------

void CheatMenu::OnClickShow() {
    if (engine::GameObject* menu = m_menuGO.Get()) menu->SetActive(true);
}

void CheatMenu::OnClickQuit() {
    // The toggles, the slider values and the chosen environment are left as they are, so the menu
    // reopens in the same state.
    if (engine::GameObject* menu = m_menuGO.Get()) menu->SetActive(false);
}

// ---- lifetime ----------------------------------------------------------------------

void CheatMenu::Wire(const engine::Ref<Vantor::UI::PushButton>& button, void (CheatMenu::*handler)()) {
    // One closure serves every button by taking the handler as a member pointer. A missing button
    // is logged and skipped, so the others are still connected.
    Vantor::UI::PushButton* b = button.Get();
    if (!b) {
        engine::Log::Warning("CheatMenu: a button is missing");
        return;
    }
    engine::Ref<CheatMenu> self(this);
    Track(b->onClick.Subscribe([self, handler] {
        if (CheatMenu* menu = self.Get()) (menu->*handler)();
    }));
}

void CheatMenu::Awake() {
    s_instance = this;
    Wire(m_hudBtn, &CheatMenu::OnClickHud);
    Wire(m_turnBannerBtn, &CheatMenu::OnClickTurnBanner);
    Wire(m_cornHoleScoreBannerBtn, &CheatMenu::OnClickCornHoleScoreBanner);
    Wire(m_characterNextToBoardBtn, &CheatMenu::OnClickCharacterNextToBoard);
    Wire(m_unlockTournamentBtn, &CheatMenu::OnClickUnlockTournament);
    Wire(m_unlockAllSkinBtn, &CheatMenu::OnClickUnlockAllSkin);
    Wire(m_smallMoneyBtn, &CheatMenu::OnClickSmallMoney);
    Wire(m_BigMoneyBtn, &CheatMenu::OnClickBigMoney);
    Wire(m_resetMoneyBtn, &CheatMenu::OnClickResetMoney);
    Wire(m_environmentLeftArrowBtn, &CheatMenu::OnClickEnvironmentLeftArrow);
    Wire(m_environmentRightArrowBtn, &CheatMenu::OnClickEnvironmentRightArrow);
    Wire(m_loadEnvironmentbtn, &CheatMenu::OnClickLoadEnvironment);
    Wire(m_showBtn, &CheatMenu::OnClickShow);
    Wire(m_quitBtn, &CheatMenu::OnClickQuit);
    engine::Ref<CheatMenu> self(this);
    // A missing slider is skipped without a warning. The new value passed to the handler is
    // ignored because RefreshLabels reads all three sliders again.
    for (const engine::Ref<engine::Slider>* slider : {&camSliderX, &camSliderY, &camSliderZ})
        if (engine::Slider* s = slider->Get())
            Track(s->onValueChanged.Subscribe([self](float) {
                if (CheatMenu* menu = self.Get()) menu->RefreshLabels();
            }));
    // An index outside the list goes back to 0 before its first use. With an empty list 0 is out
    // of range too, but ShowEnvironmentName then shows a dash and does not index.
    if (environmentToLoadIndex < 0 ||
        environmentToLoadIndex >= static_cast<std::int32_t>(environmentsArray.size()))
        environmentToLoadIndex = 0;
    ShowEnvironmentName();
    RefreshLabels();
}

void CheatMenu::OnDestroy() {
    // Cleared only if it still points here, so a menu that woke later keeps its place.
    if (s_instance == this) s_instance = nullptr;
}

}  // namespace Vantor
