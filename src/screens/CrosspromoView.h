#pragma once
// The menu's cross-promotion card: a small card over the menu promoting the
// studio's other game (its name, a drawn picture, a play button and a close
// button). It listens to Kelvo::KVCrosspromo::Callbacks::OnPlayRequested and
// shows the card (m_card, the menu's CrosspromoGO) on each request while it
// is not already shown. The play button opens the game's store page through
// engine::OpenLink (https only; nothing opens in headless or offscreen runs);
// play or close hides the card and tells the menu it has finished
// (MainPanel::PlayVideoCallback).
//
// The component sits on an object that stays active (so it hears requests
// made while the menu is first opening); the card itself lives under the
// menu and shows only with it. Editor fields are set by the builder
// (screens/PublisherScreens.h). Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Vantor::UI {
class PushButton;
}

namespace Vantor::Scene::MainScene::UI {

class MainPanel;

class CrosspromoView : public engine::Component {
  public:
    static constexpr const char* kPlayButtonName = "CrosspromoPlayButton";
    static constexpr const char* kCloseButtonName = "CrosspromoCloseButton";

    // ---- editor fields ----
    engine::Ref<engine::GameObject> m_card;
    engine::Ref<Vantor::UI::PushButton> m_playBtn;
    engine::Ref<Vantor::UI::PushButton> m_closeBtn;
    engine::Ref<MainPanel> m_mainPanel;
    std::string m_storeLink;

    bool isShown() const;
    // Shows the card (a request while it shows is ignored).
    void Play();
    void OnClickPlay();
    void OnClickClose();

    void Awake() override;
    void OnDestroy() override;

  private:
    void Finish();

    engine::Subscription m_playRequested;
    engine::Subscription m_clicks[2];
};

}  // namespace Vantor::Scene::MainScene::UI
