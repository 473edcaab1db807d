#pragma once
// Builders of the settings screens, called when the main scene's UI canvas is
// assembled (scenes/MainSceneUI.h); they work before the UI manager exists.
//   BuildSettingsPopup: veil, white card with "SETTINGS", the name plate (a
//     dark plate holding the name field and a pencil, the whole plate being
//     the edit button), the flag row (small flag in a ghost frame, "CHANGE
//     FLAG"), the sound and vibration switches with their icons, the privacy
//     button and the close button in the card's corner. Built inactive.
//   BuildVibrateButton: a round stand-alone vibration switch (VibrateButton)
//     under `parent`, placed like the kit's icon buttons (the position is its
//     outer corner at `anchor`).
//   SettingsIcons: the switch and pencil pictures, painted on the CPU (white
//     on transparent, tinted by the image colour) and cached per texture store.
// Object names of the buttons the tests and the analytics see are below.
// Main thread only.
#include <glm/vec2.hpp>

#include "engine/ui/UIImage.h"

namespace engine {
class GameObject;
}

namespace Vantor::Scene::MainScene::UI {

class SettingsPopup;
class VibrateButton;

namespace SettingsNames {
inline constexpr const char* kName = "Settings_NameBtn";
inline constexpr const char* kFlag = "Settings_FlagBtn";
inline constexpr const char* kSound = "Settings_SoundBtn";
inline constexpr const char* kVibration = "Settings_VibrationBtn";
inline constexpr const char* kPrivacy = "Settings_PrivacyBtn";
inline constexpr const char* kClose = "Settings_CloseBtn";
inline constexpr const char* kVibrateButton = "VibrateButton";
}  // namespace SettingsNames

struct SettingsIcons {
    static engine::Sprite SoundOn();
    static engine::Sprite SoundOff();
    static engine::Sprite VibrationOn();
    static engine::Sprite VibrationOff();
    static engine::Sprite Pencil();
};

SettingsPopup* BuildSettingsPopup(engine::GameObject* parent);
VibrateButton* BuildVibrateButton(engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position);

}  // namespace Vantor::Scene::MainScene::UI
