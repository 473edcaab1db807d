/*
 * Connects the settings widgets to the saved player data. Each opening repaints the switches, the
 * small flag and the name from that data. The switch handlers write the new value first, ask for a
 * save and then redraw from what was stored, so the display follows the data and not the tap. Name
 * edits take two paths: each change is only cleaned in the field, while the end of the edit stores
 * the name and updates the menu. Without an initialised ApplicationManager the data steps are
 * skipped.
 */
#include "screens/SettingsPopup.h"

#include <string>

#include "base/GameAssets.h"
#include "base/PlayerName.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/feedback/Haptics.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "screens/MainPanel.h"
#include "screens/SelectFlagPopup.h"
#include "ui/AUIManager.h"
#include "ui/FlagPictures.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

namespace Kit = Vantor::UI::Kit;

constexpr glm::vec4 kNameColor{1.0f, 1.0f, 1.0f, 1.0f};
// The switch buttons: the player's blue while on, a quiet slate while off (the
// kit's grey is kept for buttons that cannot be pressed).
constexpr glm::vec4 kSwitchOn = Kit::Palette::PlayerBlue;
constexpr glm::vec4 kSwitchOff = Kit::Hex(0x5B6472);

// Reads the config, so callers check that the ApplicationManager is initialised first.
int NameCap() {
    return ApplicationManager::config().game.playerNameMaxLength;
}

// Draws one switch in the given state, for example "SOUND : OFF" with the off icon on slate. Each
// widget may be null and is then skipped. The icon's object is activated too, so an icon that was
// built inactive still appears.
void ShowSwitch(Vantor::UI::PushButton* button, engine::Text* text, engine::UIImage* image, const char* label,
                bool on, const engine::Sprite& onIcon, const engine::Sprite& offIcon) {
    if (text) text->SetText(std::string(label) + " : " + (on ? "ON" : "OFF"));
    if (image) {
        image->SetSprite(on ? onIcon : offIcon);
        image->gameObject().SetActive(true);
    }
    if (button) Kit::SetButtonColor(*button, on ? kSwitchOn : kSwitchOff);
}

}  // namespace

void SettingsPopup::Awake() {
    AClosablePopup::Awake();
    if (engine::InputField* field = m_inputNameField.Get()) {
        m_nameEnd = field->onEndEdit.Subscribe([this](const std::string& text) { SetName(text); });
        m_nameChange = field->onValueChanged.Subscribe([this](const std::string& text) { EditName(text); });
    }
    RefreshMenuCard();
    // A row's position in this table is also its slot in m_clicks. The array has five entries, so
    // a sixth row needs a larger array in the header.
    const std::pair<engine::Ref<Vantor::UI::PushButton>*, void (SettingsPopup::*)()> handlers[] = {
        {&m_inputNameBtn, &SettingsPopup::OnClickInput}, {&m_flagChoiceBtn, &SettingsPopup::OnClickFlag},
        {&m_soundBtn, &SettingsPopup::OnClickSound},     {&m_vibrationBtn, &SettingsPopup::OnClickVibration},
        {&m_editGDPR, &SettingsPopup::OnEditGDPR},
    };
    std::size_t slot = 0;
    for (const auto& [button, handler] : handlers) {
        // `handler` refers to an entry of the local table, which is gone once Awake returns; `h`
        // keeps its own copy of the member pointer for later clicks.
        if (Vantor::UI::PushButton* b = button->Get())
            m_clicks[slot] = b->onClick.Subscribe([this, h = handler] { (this->*h)(); });
        // The slot advances even when a button is missing, so the other rows keep their places.
        ++slot;
    }
}

void SettingsPopup::OnDestroy() {
    m_nameEnd.Reset();
    m_nameChange.Reset();
    for (auto& click : m_clicks) click.Reset();
    AClosablePopup::OnDestroy();
}

void SettingsPopup::OnEnable() {
    AClosablePopup::OnEnable();
    if (!ApplicationManager::isInitialized()) return;
    SetupSoundText();
    SetupVibrationText();
    SetupMiniFlag();
    SetName(ApplicationManager::datas().playerName());
}

// ---- name ------------------------------------------------------------------------

void SettingsPopup::SetName(const std::string& text) {
    // An empty or unchanged name is not stored and causes no save. The field is then filled from
    // the stored name, so ending an edit with nothing usable brings the old name back. Storing
    // comes before the refresh so that the menu card and the field both get the new name.
    if (!ApplicationManager::isInitialized()) return;
    GameDatas& datas = ApplicationManager::datas();
    const std::string name = PlayerName::Clean(text, NameCap());
    if (!name.empty() && name != datas.playerName()) {
        datas.playerName(name);
        ApplicationManager::SaveGameDatas();
    }
    RefreshMenuCard();
    // Written without notification, so that putting the name back does not count as another edit
    // and call EditName.
    if (engine::InputField* field = m_inputNameField.Get()) field->SetTextWithoutNotify(datas.playerName());
    SetNameColor(kNameColor);
}

void SettingsPopup::OnClickInput() {
    engine::InputField* field = m_inputNameField.Get();
    if (!field) return;
    field->ActivateInputField();
    // Only the field is emptied; the saved name stays until SetName receives a usable one. The
    // edit colour also lasts until SetName sets white again.
    field->SetText("");
    SetNameColor(m_nameColorOnEdit);
}

void SettingsPopup::EditName(const std::string& text) {
    engine::InputField* field = m_inputNameField.Get();
    if (!field || !ApplicationManager::isInitialized()) return;
    // Cleans in the in-progress mode, unlike SetName, because the player is still typing. The
    // field is rewritten only if cleaning changed something, and without notification, since this
    // method is itself the change handler and would be called again.
    const std::string shown = PlayerName::Clean(text, NameCap(), PlayerName::Editing::InProgress);
    if (shown != field->text()) field->SetTextWithoutNotify(shown);
}

void SettingsPopup::SetNameColor(const glm::vec4& color) {
    if (engine::InputField* field = m_inputNameField.Get())
        if (engine::Text* label = field->textComponent()) label->SetColor(color);
}

void SettingsPopup::RefreshMenuCard() {
    // Does nothing when there is no UI manager or it has no MainPanel.
    if (Vantor::UI::AUIManager* ui = UIManager())
        if (MainPanel* menu = ui->GetPanel<MainPanel>()) menu->RefreshNameUI();
}

// ---- flag ------------------------------------------------------------------------

void SettingsPopup::SetupMiniFlag() {
    engine::UIImage* image = m_miniFlagImg.Get();
    if (!image || !ApplicationManager::isInitialized()) return;
    const std::int32_t selected = ApplicationManager::datas().selectedFederationIndex();
    const auto& federations = ApplicationManager::assets().federationInfos;
    // The negative test comes before the cast, which would turn −1 into a huge unsigned number. −1
    // is the ordinary "no choice" and stays silent; any other index outside the list, such as 12
    // with 10 federations, is logged. Both leave the slot transparent and the saved index
    // unchanged.
    if (selected < 0 || static_cast<std::size_t>(selected) >= federations.size()) {
        if (selected != -1)
            engine::Log::Warning("SettingsPopup - no federation " + std::to_string(selected) +
                                 "; the flag slot stays empty");
        image->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        return;
    }
    image->SetSprite(Vantor::UI::FlagPictures::MiniFlag(federations[static_cast<std::size_t>(selected)]));
    // The slot may still be transparent from its construction or from an earlier call without a
    // flag, so the colour has to be restored along with the sprite.
    image->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
}

void SettingsPopup::OnClickFlag() {
    // One popup at a time: the flag choice takes this popup's place.
    if (Vantor::UI::AUIManager* ui = UIManager()) ui->OpenPopup<SelectFlagPopup>();
}

// ---- switches ----------------------------------------------------------------------

void SettingsPopup::SetupSoundText() {
    if (!ApplicationManager::isInitialized()) return;
    ShowSwitch(m_soundBtn.Get(), m_soundText.Get(), m_soundImg.Get(), "SOUND",
               ApplicationManager::datas().isSoundActive(), m_soundON, m_soundOFF);
}

void SettingsPopup::SetupVibrationText() {
    if (!ApplicationManager::isInitialized()) return;
    ShowSwitch(m_vibrationBtn.Get(), m_vibrationText.Get(), m_vibrationImg.Get(), "VIBRATION",
               ApplicationManager::datas().isVibrationActive(), m_vibrationON, m_vibrationOFF);
}

void SettingsPopup::OnClickSound() {
    if (!ApplicationManager::isInitialized()) return;
    GameDatas& datas = ApplicationManager::datas();
    datas.isSoundActive(!datas.isSoundActive());  // the setter sets the mixer's "Master" at once
    ApplicationManager::SaveGameDatas();
    SetupSoundText();
}

void SettingsPopup::OnClickVibration() {
    if (!ApplicationManager::isInitialized()) return;
    GameDatas& datas = ApplicationManager::datas();
    // Computed once, so that the stored preference and the haptics switch receive the same value.
    const bool active = !datas.isVibrationActive();
    datas.isVibrationActive(active);
    engine::Haptics::SetHapticsActive(active);
    ApplicationManager::SaveGameDatas();
    SetupVibrationText();
}

void SettingsPopup::OnEditGDPR() {}

}  // namespace Vantor::Scene::MainScene::UI
