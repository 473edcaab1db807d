/*
 * Fills and sizes the parts that the result popups have in common. ShowClassicScores and
 * ShowTournamentScores each switch one header on and the other off, then write both rows through
 * SetScoresAndNameTxt; the tournament one also adds the opponent's emblem and name. The level is
 * looked up through GameManager at each call and nothing of it is kept here. Unset editor fields
 * are skipped, and an absent manager or level yields false or null instead of failing.
 */
#include "screens/ResultPopup.h"

#include <string>

#include <glm/vec4.hpp>

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UIImage.h"
#include "flow/GameManager.h"
#include "match/Level.h"
#include "match/TournamentLevel.h"
#include "screens/ResultScreens.h"
#include "ui/FlagPictures.h"

namespace Vantor::Scene::MainScene::UI {

bool ResultPopup::CanClick() const {
    // A missing canvas group counts as not clickable, so presses are then ignored.
    const engine::CanvasGroup* group = m_btnContainerCanvasGr.Get();
    return group != nullptr && group->interactable();
}

void ResultPopup::SetCanClick(bool value) {
    if (engine::CanvasGroup* group = m_btnContainerCanvasGr.Get()) group->SetInteractable(value);
}

void ResultPopup::SetScoresAndNameTxt(const ScoreTexts& playerTxts, const ScoreTexts& enemyTxts,
                                      const std::vector<std::int32_t>& playerScores,
                                      const std::vector<std::int32_t>& enemyScores) {
    // Slot 0 takes the name, slots 1 to 4 the first four scores and slot 5 the total. Scores 3, 1,
    // 0, 5, 2 show as 3, 1, 0, 5 with a total of 11, since the fifth is summed but has no slot.
    // Slots beyond a shorter list are not written.
    auto fill = [](const ScoreTexts& texts, const std::string& name,
                   const std::vector<std::int32_t>& scores) {
        if (engine::Text* t = texts[0].Get()) t->SetText(name);
        // Summed in 64 bits, so adding 32-bit scores does not overflow.
        std::int64_t total = 0;
        for (std::size_t k = 0; k < scores.size(); ++k) {
            total += scores[k];
            if (k + 1 < 5)
                if (engine::Text* t = texts[k + 1].Get()) t->SetText(std::to_string(scores[k]));
        }
        if (engine::Text* t = texts[5].Get()) t->SetText(std::to_string(total));
    };
    // Without the application manager there is no saved name to read; the name is left empty and
    // the scores are still filled.
    const bool live = ApplicationManager::isInitialized();
    fill(playerTxts, live ? ApplicationManager::datas().playerName() : std::string(), playerScores);
    fill(enemyTxts, OpponentNameUpper(), enemyScores);
}

bool ResultPopup::IsTournament() {
    const GameManager* manager = GameManager::Instance();
    const Level* level = manager != nullptr ? manager->CurrentLevel() : nullptr;
    return level != nullptr && level->levelType() == LevelType::TournamentLevel;
}

void ResultPopup::ApplyBagSlots() {
    // Falls back to four bags, which shows every slot, when there is no configuration to read.
    const std::int32_t bags =
        ApplicationManager::isInitialized() ? ApplicationManager::config().game.throwCount() : 4;
    const glm::vec4 shown{1.0f, 1.0f, 1.0f, 1.0f};
    const glm::vec4 hidden{0.0f, 0.0f, 0.0f, 0.0f};
    // Covers both headers' rows, so it does not matter which one is shown later. Slots 0 and 5,
    // the name and the total, are left out because they do not depend on the throw count.
    for (const ScoreTexts* row : {&m_playerScoreTexts, &m_enemyScoreTexts, &m_tournamentPlayerScoreTexts,
                                  &m_tournamentEnemyScoreTexts})
        for (std::size_t n = 1; n <= 4; ++n)
            if (engine::Text* text = (*row)[n].Get()) {
                // With three throws, slots 1 to 3 are shown and slot 4 is hidden.
                const bool used = static_cast<std::int32_t>(n) <= bags;
                // Hides by transparency and keeps the object active, so SetScoresAndNameTxt can go
                // on writing to the slot unseen. A used slot is set to opaque white, replacing
                // whatever colour the text had.
                text->SetColor(used ? shown : hidden);
                // The chip behind a score is the text's parent; an unused slot hides it too.
                if (engine::GameObject* chip = text->gameObject().parent()) {
                    if (engine::UIImage* image = chip->GetComponent<engine::UIImage>())
                        image->SetAlpha(used ? 1.0f : 0.0f);
                }
            }
}

void ResultPopup::FitCard(bool tournament, float middleHeight, float buttonsHeight) {
    // Only the height changes; the width is read back from the card and kept.
    if (engine::RectTransform* card = m_popupCard.Get())
        card->SetSizeDelta(
            {card->sizeDelta().x, ResultCard::Height(tournament, middleHeight, buttonsHeight)});
}

void ResultPopup::ShowClassicScores(const std::vector<std::int32_t>& playerScores,
                                    const std::vector<std::int32_t>& enemyScores) {
    // Both containers are set on each call, so the header of an earlier showing cannot stay
    // visible beside this one.
    if (engine::GameObject* classic = m_topClassicContainer.Get()) classic->SetActive(true);
    if (engine::GameObject* tournament = m_topTournamentContainer.Get()) tournament->SetActive(false);
    SetScoresAndNameTxt(m_playerScoreTexts, m_enemyScoreTexts, playerScores, enemyScores);
}

const TournamentLevel* ResultPopup::CurrentTournament() {
    const GameManager* manager = GameManager::Instance();
    return manager != nullptr ? manager->CurrentLevel<TournamentLevel>() : nullptr;
}

const FederationInfo* ResultPopup::TournamentOpponent() {
    const TournamentLevel* level = CurrentTournament();
    // Null both when no tournament match is running and when the level finds no record, so callers
    // need a single check.
    return level != nullptr ? level->OpponentInfo() : nullptr;
}

void ResultPopup::ShowTournamentScores(const char* popupName, const std::vector<std::int32_t>& playerScores,
                                       const std::vector<std::int32_t>& enemyScores) {
    if (engine::GameObject* classic = m_topClassicContainer.Get()) classic->SetActive(false);
    if (engine::GameObject* tournament = m_topTournamentContainer.Get()) tournament->SetActive(true);
    SetScoresAndNameTxt(m_tournamentPlayerScoreTexts, m_tournamentEnemyScoreTexts, playerScores, enemyScores);
    const FederationInfo* opponent = TournamentOpponent();
    // A missing record costs only the emblem and the name; the scores above are already filled.
    if (opponent == nullptr)
        engine::Log::Warning(std::string(popupName) +
                             " - the tournament's opponent has no record: no emblem");
    if (engine::UIImage* emblem = m_tournamentFedImg.Get()) {
        emblem->SetSprite(opponent != nullptr ? Vantor::UI::FlagPictures::Emblem(*opponent)
                                              : engine::Sprite{});
        // White leaves the emblem's own colours unchanged, while zero alpha keeps an image without
        // a sprite from showing.
        emblem->SetColor(opponent != nullptr ? glm::vec4(1.0f) : glm::vec4(0.0f));
    }
    // Written even without a record, so the name from an earlier match is cleared.
    if (engine::Text* name = m_tournamentFedNameText.Get())
        name->SetText(opponent != nullptr ? engine::TextRenderer::ToUpper(opponent->name) : std::string());
}

}  // namespace Vantor::Scene::MainScene::UI
