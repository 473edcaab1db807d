#pragma once
// The debug cheat menu, for testing and capturing footage. It exists only in a
// run started with --cheats (AppEnvironment::cheats): the main scene's UI
// builder then creates it with BuildCheatMenu (screens/CheatScreens.h); in any
// other run nothing of it is created. Hidden behind its small "CHEATS" show
// button until that is pressed; the close button hides it again.
//
// What the buttons do, each through the game's own calls:
//   display   the four switches flip their flag and label ("HUD : Visible" /
//             "HUD : Hidden", ...): the HUD shows or hides hudGO (the match
//             display's cards and level label), the score banner scales
//             cornHoleScoreBannerGO to 1 or 0, the turn banner changes only its
//             flag and label, and the character switch shows or hides the
//             spectator standing next to the board (the scene object named
//             kCharacterName, looked up on first use; none: nothing changes,
//             not even the label);
//   progress  the saved rank becomes kUnlockTournamentRank (the tournaments
//             unlock), or every item of every kind is unlocked
//             (GameManager::UnlockAllContent); both mark the save dirty and
//             ask for the save;
//   money     ApplicationManager::AddSoftCurrency(500 or 100000), or
//             RemoveSoftCurrency of the whole balance (0 stays 0 and still
//             sends the spend event), so the money bar animates each change;
//   scenery   the arrows pick among environmentsArray (wrapping at both ends)
//             and show its name; LOAD destroys the scene object tagged
//             kEnvironmentTag and builds the picked environment under the
//             current level (no level: a warning and nothing changes);
//   camera    three sliders whose labels read "X Cam Offset : " ... with the
//             value rounded to one decimal (ties to even) and a "+" above 0.
//
// Editor fields are set by the builder before the object first becomes
// active; the creation hook then wires the buttons. Instance() is the last
// menu created (null once it is destroyed). Needs the ApplicationManager and,
// for the item and level cheats, the GameManager. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "base/LevelTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Vantor::UI {
class PushButton;
}

namespace Vantor {

class CheatMenu : public engine::Component {
  public:
    static constexpr std::uint64_t kSmallMoney = 500;
    static constexpr std::uint64_t kBigMoney = 100000;
    static constexpr std::uint64_t kUnlockTournamentRank = 10;
    // The object name of the spectator prop the character switch shows and hides.
    static constexpr const char* kCharacterName = "BeerGuy";

    // The last menu created, or null.
    static CheatMenu* Instance() { return s_instance; }

    // ---- editor fields ----
    engine::Ref<engine::GameObject> m_menuGO;
    engine::Ref<Vantor::UI::PushButton> m_hudBtn, m_turnBannerBtn, m_cornHoleScoreBannerBtn,
        m_characterNextToBoardBtn, m_unlockTournamentBtn, m_unlockAllSkinBtn, m_smallMoneyBtn, m_BigMoneyBtn,
        m_resetMoneyBtn, m_environmentLeftArrowBtn, m_environmentRightArrowBtn, m_loadEnvironmentbtn,
        m_showBtn, m_quitBtn;
    engine::Ref<engine::Text> m_environmentToLoad;
    engine::Ref<engine::Slider> camSliderX, camSliderY, camSliderZ;
    engine::Ref<engine::Text> m_camSliderXText, m_camSliderYText, m_camSliderZText;
    engine::Ref<engine::GameObject> hudGO;
    engine::Ref<engine::RectTransform> cornHoleScoreBannerGO;
    engine::Ref<engine::GameObject> characterGO;  // found on first use
    std::vector<LevelTemplate> environmentsArray;

    // ---- state ----
    bool isHUDVisible = true;
    bool isTurnBannerVisible = true;
    bool isCornHoleScoreBannerVisible = true;
    bool isCharacterNextToBoardVisible = true;
    std::int32_t environmentToLoadIndex = 0;

    // The label of a camera slider: `prefix` and the value rounded to one
    // decimal (ties to even), "+" in front of a value above 0 ("X Cam Offset : +1.5").
    static std::string CamOffsetLabel(const std::string& prefix, float value);
    // The three slider values (x, y, z).
    glm::vec3 cameraOffset() const;
    bool isMenuShown() const;

    // ---- button handlers ----
    void OnClickHud();
    void OnClickTurnBanner();
    void OnClickCornHoleScoreBanner();
    void OnClickCharacterNextToBoard();
    void OnClickUnlockTournament();
    void OnClickUnlockAllSkin();
    void OnClickSmallMoney();
    void OnClickBigMoney();
    void OnClickResetMoney();
    void OnClickEnvironmentLeftArrow();
    void OnClickEnvironmentRightArrow();
    void OnClickLoadEnvironment();
    void OnClickShow();
    void OnClickQuit();

    void RefreshLabels();
    void ShowEnvironmentName();

    void Awake() override;
    void OnDestroy() override;

  private:
    void Wire(const engine::Ref<Vantor::UI::PushButton>& button, void (CheatMenu::*handler)());
    void SelectEnvironment(std::int32_t step);

    static inline CheatMenu* s_instance = nullptr;  // cleared when it is destroyed
};

}  // namespace Vantor
