// The autoplay driver's lookup of a button by name: what a tap would press
// now, and of two such buttons the first in the object tree, whatever order
// they were enabled in.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Autoplay.h"
#include "support/UiTestSupport.h"

namespace {

// The two buttons named alike, handed to each case by reference so that it can alter them, or the
// tree around them, before the lookup.
struct Pair {
    engine::Button* first = nullptr;   // earlier in the tree
    engine::Button* second = nullptr;  // later in the tree
    engine::GameObject* blocker = nullptr;
};

// One alteration of the pair and the button that the lookup must find afterwards.
struct LookupCase {
    // Also used as the suffix of the generated test's name, so it has to be unique and made of
    // characters that are legal there.
    const char* name;
    std::function<void(Pair&)> change;
    int expected;  // 1: first, 2: second, 0: none
};

class AutoplayLookup : public uitest::UiFixture, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(AutoplayLookup, FindsWhatATapWouldPress) {
    Pair pair;
    // Upper is created before Lower under the same canvas, which makes its button the earlier one
    // in the tree.
    engine::GameObject* upper = engine::GameObject::Create("Upper", canvasObject);
    engine::RectTransform::Of(*upper).Stretch();
    engine::GameObject* lower = engine::GameObject::Create("Lower", canvasObject);
    engine::RectTransform::Of(*lower).Stretch();
    // Built later-in-tree first, so the list of enabled controls has them the other way round.
    pair.second = MakeButton("Go", {621, 900}, {400, 200}, lower);
    pair.first = MakeButton("Go", {621, 1800}, {400, 200}, upper);
    // A button with another name, so a lookup that ignored names could not pass the cases that
    // expect none.
    MakeButton("Other", {621, 300});
    GetParam().change(pair);

    engine::GameObject* found = Vantor::App::AutoplayDriver::FindTappable("Go");
    // The lookup returns the object carrying the button, so objects are compared, with null for
    // the cases that expect none.
    engine::GameObject* expected = GetParam().expected == 1   ? &pair.first->gameObject()
                                   : GetParam().expected == 2 ? &pair.second->gameObject()
                                                              : nullptr;
    EXPECT_EQ(found, expected);
    // An unknown name gives null even though other buttons can be tapped.
    EXPECT_EQ(Vantor::App::AutoplayDriver::FindTappable("Missing"), nullptr);
}

// The first button wins while it can be tapped; whatever rules it out hands the result to the
// second, and with both ruled out nothing is found.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayLookup,
    ::testing::Values(LookupCase{"BothTappable", [](Pair&) {}, 1},
                      LookupCase{"FirstNotInteractable", [](Pair& p) { p.first->SetInteractable(false); }, 2},
                      LookupCase{"FirstInactive", [](Pair& p) { p.first->gameObject().SetActive(false); }, 2},
                      LookupCase{"FirstDisabled", [](Pair& p) { p.first->SetEnabled(false); }, 2},
                      LookupCase{"FirstReenabled",
                                 [](Pair& p) {
                                     // Being switched off for a moment must not cost the button
                                     // its place: position in the tree decides, not the time of
                                     // enabling.
                                     p.first->SetEnabled(false);
                                     p.first->SetEnabled(true);
                                 },
                                 1},
                      LookupCase{"FirstCovered",
                                 [](Pair& p) {
                                     // A veil over the first one's centre only.
                                     engine::GameObject* veil = engine::GameObject::Create(
                                         "Veil", p.first->gameObject().parent()->parent());
                                     // The veil's parent is two levels above the button and the
                                     // veil is created last, so it comes after Upper and Lower in
                                     // the tree.
                                     auto& rect = engine::RectTransform::Of(*veil);
                                     rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
                                     // The same position as the first button, with a size of 600 ×
                                     // 400 over its 400 × 200. The second button sits 900 units
                                     // away and stays uncovered.
                                     rect.SetAnchoredPosition({621, 1800});
                                     rect.SetSizeDelta({600, 400});
                                     veil->AddComponent<engine::UIImage>();
                                 },
                                 2},
                      LookupCase{"NeitherTappable",
                                 [](Pair& p) {
                                     // Each button is ruled out for a different reason, so neither
                                     // check alone gives the expected null.
                                     p.first->SetInteractable(false);
                                     p.second->gameObject().SetActive(false);
                                 },
                                 0},
                      LookupCase{"Renamed",
                                 [](Pair& p) {
                                     // Both buttons remain tappable here, so only the comparison
                                     // of names can reject them.
                                     p.first->gameObject().SetName("Gone");
                                     p.second->gameObject().SetName("Gone");
                                 },
                                 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
