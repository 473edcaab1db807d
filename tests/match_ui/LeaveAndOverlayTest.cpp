// The quit confirmation in the main scene's UI and the fading overlay.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "match_ui/LeaveGamePopup.h"
#include "match_ui/TutoCanvas.h"
#include "support/HudFixture.h"
#include "ui/PushButton.h"

using hudtest::HudTest;
using namespace Vantor::Scene::MainScene::UI;

namespace {

// The popup the scene's UI holds, or one built on the test canvas.
LeaveGamePopup* FindOrBuildLeavePopup(engine::GameObject* canvas) {
    if (auto* popup = canvas->GetComponentInChildren<LeaveGamePopup>()) return popup;
    return BuildLeaveGamePopup(canvas);
}

// Searches depth first from the root itself, using a stack instead of recursion, and taps the
// screen centre of the first object with that name. The last child pushed is visited first, so of
// two siblings sharing a name the later one gets the tap.
void TapButton(const char* name, engine::GameObject& root) {
    std::vector<engine::GameObject*> stack{&root};
    while (!stack.empty()) {
        engine::GameObject* object = stack.back();
        stack.pop_back();
        if (object->name() == name) {
            engine::EventSystem::Tap(engine::RectTransform::Of(*object).screenCenter());
            return;
        }
        for (engine::GameObject* child : object->children()) stack.push_back(child);
    }
    // This failure is not fatal: the test runs on, and its later checks fail as well because
    // nothing was tapped.
    ADD_FAILURE() << "no button " << name;
}

}  // namespace

TEST_F(HudTest, DecliningTheQuitClosesItOnceAndAcceptingQuits) {
    LeaveGamePopup* popup = FindOrBuildLeavePopup(canvas);
    int declined = 0, confirmed = 0;
    popup->gameObject().SetActive(true);
    auto d = popup->onDecline.Subscribe([&] { ++declined; });
    game.Frames(2);
    TapButton("LeaveGameDeclineButton", popup->gameObject());
    game.Frames(2);
    EXPECT_EQ(declined, 1);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(game.runtime().quitRequested());

    // Declining has just switched the popup off, so it must be active again before its accept
    // button can be tapped.
    popup->gameObject().SetActive(true);
    auto c = popup->onConfirm.Subscribe([&] { ++confirmed; });
    game.Frames(2);
    TapButton("LeaveGameAcceptButton", popup->gameObject());
    game.Frames(1);
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(game.runtime().quitRequested());
}

// Follows one overlay through both fades by its group's alpha: near 0 after the first frame, 1
// after 0.6 s, then back to 0 once StartHide is called.
TEST_F(HudTest, TheOverlayFadesInWhenItStartsAndSwitchesOffAfterFadingOut) {
    auto* object = engine::GameObject::Create("Overlay", canvas);
    engine::RectTransform::Of(*object).Stretch();
    auto* overlay = object->AddComponent<TutoCanvas>();
    game.Frames(1);
    engine::CanvasGroup* group = overlay->m_canvasGroup.Get();
    ASSERT_NE(group, nullptr);
    EXPECT_LT(group->alpha(), 0.2f);
    game.Seconds(0.6);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    overlay->StartHide();
    // Half of the 0.6 s allowed for fading out: the object must still be active here, because
    // switching it off at once would cut the fade short.
    game.Seconds(0.3);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_LT(group->alpha(), 1.0f);
    game.Seconds(0.3);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}
