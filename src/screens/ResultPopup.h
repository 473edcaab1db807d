#pragma once
// What the win and lose popups share: the card popped in when shown and
// sized for what it shows (ResultCard in screens/ResultScreens.h), the
// classic and tournament headers, both players' rows of scores (name, bags
// 1-4, total; the slots past the configured throw count hidden), and the
// button area whose clickability every press checks.
//
// Editor fields are set by the builders (screens/ResultScreens.h) before the
// creation hook runs. Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "base/GameAssets.h"
#include "engine/core/Object.h"
#include "ui/AClosablePopup.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

namespace Vantor {
class TournamentLevel;
}

namespace Vantor::Scene::MainScene::UI {

class ResultPopup : public Vantor::UI::AClosablePopup {
  public:
    using ScoreTexts = std::array<engine::Ref<engine::Text>, 6>;  // name, bags 1-4, total

    // ---- editor fields ----
    engine::Ref<engine::RectTransform> m_popupCard;  // popped in when shown
    engine::Ref<engine::GameObject> m_topClassicContainer;
    engine::Ref<engine::GameObject> m_topTournamentContainer;
    engine::Ref<engine::UIImage> m_tournamentFedImg;
    engine::Ref<engine::Text> m_tournamentFedNameText;  // the opponent's name beside its emblem; may be empty
    ScoreTexts m_playerScoreTexts, m_enemyScoreTexts;
    ScoreTexts m_tournamentPlayerScoreTexts, m_tournamentEnemyScoreTexts;
    engine::Ref<engine::CanvasGroup> m_btnContainerCanvasGr;

    // The clickability of the button area; every press is ignored while false.
    bool CanClick() const;
    void SetCanClick(bool value);

    // Fills both rows: the player's saved name and the opponent's in capitals,
    // the first four bag scores and the total of all of them.
    static void SetScoresAndNameTxt(const ScoreTexts& playerTxts, const ScoreTexts& enemyTxts,
                                    const std::vector<std::int32_t>& playerScores,
                                    const std::vector<std::int32_t>& enemyScores);

  protected:
    ResultPopup() = default;

    // Whether the current level is a tournament match.
    static bool IsTournament();
    // The current tournament match, or null.
    static const TournamentLevel* CurrentTournament();
    // The record of the current tournament's opponent (nation or federation
    // list of the mode played), or null.
    static const FederationInfo* TournamentOpponent();
    // Shows the bag slots of the configured throw count and hides the others
    // (their score and the chip behind it); in the creation hook.
    void ApplyBagSlots();
    // Sets the card's height for the header shown, a middle section of
    // `middleHeight` (none when 0) and a button area of `buttonsHeight`.
    void FitCard(bool tournament, float middleHeight, float buttonsHeight);
    // The classic header with both rows of scores.
    void ShowClassicScores(const std::vector<std::int32_t>& playerScores,
                           const std::vector<std::int32_t>& enemyScores);
    // The tournament header: the opponent's emblem and name, both rows of
    // scores. A missing record (logged as `popupName`) leaves the emblem empty.
    void ShowTournamentScores(const char* popupName, const std::vector<std::int32_t>& playerScores,
                              const std::vector<std::int32_t>& enemyScores);
};

}  // namespace Vantor::Scene::MainScene::UI
