#pragma once
// Builder of the debug cheat menu (CheatMenu), called by the main scene's UI
// builder only when the run was started with --cheats; nothing of it exists
// otherwise. It builds, under `parent` (the UI canvas, last so it draws over
// every screen):
//   the show button: a small dark "CHEATS" pill in the bottom-left corner,
//     clear of the menu's card and of the menu's and the match's buttons;
//   the menu body (hidden until the pill is pressed): a veil and a white card
//     with "CHEATS", the close button in its corner, and labelled sections:
//     DISPLAY (the four visibility switches), UNLOCK (tournaments, all items),
//     MONEY (+500, +100K, reset), ENVIRONMENT (arrows round the picked name,
//     LOAD) and CAMERA (three offset sliders, -5 … 5, with their labels).
// The match display's cards and level label are the HUD the menu hides, and
// its "PERFECT" banner the score banner it scales (none given: those two
// switches only change their flag and label). The five environments are the
// game's own, each with its default sky. Object names are in CheatNames.
// Works before the UI manager exists. Main thread only.

namespace engine {
class GameObject;
}

namespace Vantor {
class CheatMenu;
}

namespace Vantor::Scene::MainScene::UI {

class GamePanel;

namespace CheatNames {
inline constexpr const char* kRoot = "CheatMenu";
inline constexpr const char* kMenu = "CheatMenuBody";
inline constexpr const char* kShow = "Cheats_ShowBtn";
inline constexpr const char* kQuit = "Cheats_CloseBtn";
inline constexpr const char* kHud = "Cheats_HudBtn";
inline constexpr const char* kTurnBanner = "Cheats_TurnBannerBtn";
inline constexpr const char* kScoreBanner = "Cheats_ScoreBannerBtn";
inline constexpr const char* kCharacter = "Cheats_CharacterBtn";
inline constexpr const char* kUnlockTournament = "Cheats_UnlockTournamentBtn";
inline constexpr const char* kUnlockAll = "Cheats_UnlockAllBtn";
inline constexpr const char* kSmallMoney = "Cheats_SmallMoneyBtn";
inline constexpr const char* kBigMoney = "Cheats_BigMoneyBtn";
inline constexpr const char* kResetMoney = "Cheats_ResetMoneyBtn";
inline constexpr const char* kEnvironmentLeft = "Cheats_EnvironmentLeftBtn";
inline constexpr const char* kEnvironmentRight = "Cheats_EnvironmentRightBtn";
inline constexpr const char* kLoadEnvironment = "Cheats_LoadEnvironmentBtn";
inline constexpr const char* kSliderX = "Cheats_CamSliderX";
inline constexpr const char* kSliderY = "Cheats_CamSliderY";
inline constexpr const char* kSliderZ = "Cheats_CamSliderZ";
}  // namespace CheatNames

CheatMenu* BuildCheatMenu(engine::GameObject* parent, GamePanel* matchDisplay);

}  // namespace Vantor::Scene::MainScene::UI
