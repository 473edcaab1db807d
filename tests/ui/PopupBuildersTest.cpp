// The framework's own popups as the scene builder makes them, driven through
// the UI manager and real taps.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "ui/AUIManager.h"
#include "ui/InformationPopup.h"
#include "ui/ProcessingPopup.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"
#include "ui/UiScreens.h"

namespace {

using namespace Vantor::UI;

// An empty panel that gives OpenPanel<Home> a type to look up and the button below a parent.
class Home : public AUIPanel {};
// Adds only the inherited constructors, so that AddComponent can build it from a Screens value.
class SceneUIManager : public AUIManager {
  public:
    using AUIManager::AUIManager;
};

class PopupBuilders : public ::testing::Test {
  protected:
    // Places a button on the home panel with both popups built over it. belowClicks then tells
    // whether a tap reached the panel or was stopped on the way.
    void SetUp() override {
        // The event system is used through static calls, so it is reset here and again in TearDown
        // to keep one test's pointer state out of the next.
        engine::EventSystem::Reset();
        canvasObject = engine::GameObject::Create("UICanvas");
        canvasObject->AddComponent<engine::Canvas>();
        home = engine::GameObject::Create("Home", canvasObject)->AddComponent<Home>();
        below = Kit::MakeButton(&home->gameObject(), "StartGameButton", "Start", Kit::Anchor::Center,
                                {0.0f, 0.0f});
        token = below->onClick.Subscribe([this] { ++belowClicks; });
        // Built before the manager exists, as the scene builder does.
        information = BuildInformationPopup(canvasObject);
        processing = BuildProcessingPopup(canvasObject);
        AUIManager::Screens screens;
        // The processing popup has a slot of its own instead of a place in the popups list,
        // matching its separate OpenProcessingPopup call.
        screens.panels = {home};
        screens.popups = {information};
        screens.processingPopup = processing;
        manager = canvasObject->AddComponent<SceneUIManager>(screens);
        manager->OpenPanel<Home>();
        runtime.RunFrames(1);
    }
    void TearDown() override { engine::EventSystem::Reset(); }

    static glm::vec2 CentreOf(engine::GameObject& object) {
        return engine::RectTransform::Of(object).screenCenter();
    }
    // Tests the root first, then each child's subtree in order, so with duplicate names the first
    // match in depth-first order wins. Returns null when no name matches.
    static engine::GameObject* Find(engine::GameObject* root, const std::string& name) {
        if (root->name() == name) return root;
        for (engine::GameObject* child : root->children())
            if (engine::GameObject* found = Find(child, name)) return found;
        return nullptr;
    }

    // Declared before the token, so it is destroyed after it. The raw pointers below are only
    // borrowed; the fixture deletes none of them.
    engine::Runtime runtime;
    engine::GameObject* canvasObject = nullptr;
    Home* home = nullptr;
    PushButton* below = nullptr;
    engine::Subscription token;
    int belowClicks = 0;
    InformationPopup* information = nullptr;
    ProcessingPopup* processing = nullptr;
    SceneUIManager* manager = nullptr;
};

TEST_F(PopupBuilders, InformationPopupShowsItsTextsBlocksThePanelAndClosesByItsButton) {
    EXPECT_FALSE(information->gameObject().activeSelf());
    InformationPopup* shown = manager->OpenPopup<InformationPopup>();
    // OpenPopup hands back the very object listed in Screens, not a fresh one, which is why the
    // texts can be read through information.
    ASSERT_EQ(shown, information);
    shown->SetTitle("No video");
    shown->SetMessage("Try again later.");
    EXPECT_EQ(information->m_title->text(), "No video");
    EXPECT_EQ(information->m_message->text(), "Try again later.");
    runtime.RunSeconds(0.5);

    // The tap is aimed at the button's own centre, and the same tap counts once the popup is
    // closed. That shows the zero comes from the popup and not from a poor aim.
    engine::EventSystem::Tap(CentreOf(below->gameObject()));  // under the veil
    EXPECT_EQ(belowClicks, 0);

    engine::GameObject* close = Find(&information->gameObject(), "InformationCloseButton");
    ASSERT_NE(close, nullptr);
    engine::EventSystem::Tap(CentreOf(*close));
    EXPECT_FALSE(information->gameObject().activeSelf());
    engine::EventSystem::Tap(CentreOf(below->gameObject()));
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(PopupBuilders, WaitOverlayCarriesTheMessageBlocksTapsAndGoesOnBack) {
    EXPECT_FALSE(processing->gameObject().activeSelf());
    manager->OpenProcessingPopup("Loading ad");
    EXPECT_EQ(processing->m_message->text(), "Loading ad");
    ASSERT_NE(processing->m_processIndicator.Get(), nullptr);
    runtime.RunSeconds(0.5);
    const float turned = engine::RectTransform::Of(*processing->m_processIndicator).localRotation();
    EXPECT_NE(turned, 0.0f);  // the indicator spins by itself

    // Same proof as for the information popup: blocked here, then counted after Back, with the
    // total going from 0 to 1.
    engine::EventSystem::Tap(CentreOf(below->gameObject()));
    EXPECT_EQ(belowClicks, 0);
    manager->Back();
    EXPECT_FALSE(processing->gameObject().activeSelf());
    EXPECT_EQ(manager->currentPanel(), home);  // only the overlay went
    engine::EventSystem::Tap(CentreOf(below->gameObject()));
    EXPECT_EQ(belowClicks, 1);
}

}  // namespace
