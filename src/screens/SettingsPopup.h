#pragma once
// The settings popup, opened from the menu's settings button: the player's
// name (always editable here, unlike on the menu's card), the home flag, the
// sound and vibration switches, the privacy (consent) button and the close
// button.
//
// Name: the name button focuses the field, clears it and colours it
// m_nameColorOnEdit; every change rewrites the field through the name rule
// (base/PlayerName.h) so typing shows capitals and stops at the length cap;
// ending the edit saves a non-empty cleaned name, refreshes the menu's player
// card, puts the saved name back into the field and colours it white. Opening
// the popup runs the same end step on the saved name, so an old lower-case
// name is stored back in capitals.
//
// Flag: the small flag of the chosen federation (fully transparent with none
// chosen); its button opens SelectFlagPopup, which replaces this popup.
// Sound and vibration: each tap flips the preference (sound through
// GameDatas::isSoundActive, which sets the mixer's "Master" at once; vibration
// through isVibrationActive and the haptics switch), shows "SOUND : ON/OFF",
// "VIBRATION : ON/OFF" with the matching icon, and asks for a save, so the
// choice is on disk within the save delay and survives the next launch.
// The consent button does nothing.
//
// Editor fields are set by BuildSettingsPopup (screens/SettingsScreens.h)
// before the creation hook runs. Needs the ApplicationManager. Main thread only.
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/UIImage.h"
#include "ui/AClosablePopup.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace Vantor::UI {
class PushButton;
}

namespace Vantor::Scene::MainScene::UI {

class SettingsPopup : public Vantor::UI::AClosablePopup {
  public:
    // ---- editor fields ----
    engine::Ref<Vantor::UI::PushButton> m_inputNameBtn;
    engine::Ref<engine::InputField> m_inputNameField;
    glm::vec4 m_nameColorOnEdit{1.0f, 0.77f, 0.24f, 1.0f};
    engine::Ref<Vantor::UI::PushButton> m_flagChoiceBtn;
    engine::Ref<engine::UIImage> m_miniFlagImg;
    engine::Ref<Vantor::UI::PushButton> m_soundBtn;
    engine::Ref<engine::Text> m_soundText;
    engine::Ref<engine::UIImage> m_soundImg;
    engine::Sprite m_soundON;
    engine::Sprite m_soundOFF;
    engine::Ref<Vantor::UI::PushButton> m_vibrationBtn;
    engine::Ref<engine::Text> m_vibrationText;
    engine::Ref<engine::UIImage> m_vibrationImg;
    engine::Sprite m_vibrationON;
    engine::Sprite m_vibrationOFF;
    engine::Ref<Vantor::UI::PushButton> m_editGDPR;

    // ---- name field callbacks ----
    void SetName(const std::string& text);   // end of editing
    void EditName(const std::string& text);  // every change

    // ---- button handlers ----
    void OnClickInput();
    void OnClickFlag();
    void OnClickSound();
    void OnClickVibration();
    void OnEditGDPR();

    void SetupSoundText();
    void SetupVibrationText();
    void SetupMiniFlag();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void SetNameColor(const glm::vec4& color);
    void RefreshMenuCard();

    engine::Subscription m_nameEnd;
    engine::Subscription m_nameChange;
    engine::Subscription m_clicks[5];
};

}  // namespace Vantor::Scene::MainScene::UI
