/*
 * Flips the saved vibration preference on a tap and mirrors it in the picture. The component keeps
 * no copy of the value: ShowState reads it back at start and after each flip.
 */
#include "screens/VibrateButton.h"

#include "core/ApplicationManager.h"
#include "engine/core/Log.h"
#include "engine/feedback/Haptics.h"
#include "ui/PushButton.h"

namespace Vantor::Scene::MainScene::UI {

void VibrateButton::Awake() {
    if (Vantor::UI::PushButton* button = m_pushButton.Get())
        m_click = button->onClick.Subscribe([this] { OnVibrateButtonClick(); });
}

void VibrateButton::Start() {
    ShowState();
}

void VibrateButton::OnDestroy() {
    m_click.Reset();
}

void VibrateButton::ShowState() {
    // Without saved data the picture is left as it is.
    if (!ApplicationManager::isInitialized()) return;
    if (engine::UIImage* image = m_image.Get())
        image->SetSprite(ApplicationManager::datas().isVibrationActive() ? m_vibration : m_noVibration);
}

void VibrateButton::OnVibrateButtonClick() {
    if (!ApplicationManager::isInitialized()) {
        engine::Log::Warning("VibrateButton - no saved data to switch; the tap is ignored");
        return;
    }
    GameDatas& datas = ApplicationManager::datas();
    const bool active = !datas.isVibrationActive();
    datas.isVibrationActive(active);
    // Set before the impact plays; the other way round, the impact would follow the old setting.
    engine::Haptics::SetHapticsActive(active);
    engine::Haptics::Play(engine::HapticPreset::MediumImpact);
    ApplicationManager::SaveGameDatas();
    ShowState();
}

}  // namespace Vantor::Scene::MainScene::UI
