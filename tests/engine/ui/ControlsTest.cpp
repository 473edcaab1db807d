/*
 * Checks the input field, slider and toggle by driving them as a user would, with taps, pointer
 * moves and platform events, and also through their direct setters. Change notices are collected
 * in vectors, so the tests can check their number and order as well as the final state. The input
 * field tests share a fixture that wires up a label and a placeholder. Typing has an effect only
 * between gaining focus and ending the edit, so each typing test focuses the field first or checks
 * that the text is dropped.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/window/PlatformEvents.h"
#include "support/UiTestSupport.h"

using engine::EventSystem;
using engine::GameObject;
using engine::InputField;
using uitest::UiFixture;

namespace {

SDL_Event TextEvent(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and one byte is held back, so the text is always terminated;
    // anything longer than the buffer is cut.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
}

SDL_Event KeyEvent(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

}  // namespace

// Builds a field with its label and placeholder, and records both kinds of notice: values for each
// change of the text, edits for each finished edit.
class NameField : public UiFixture {
  protected:
    void SetUp() override {
        // The base set-up has to run first, since ImageBox builds on it.
        UiFixture::SetUp();
        GameObject* o = ImageBox("NameField", nullptr, {621, 1500}, {800, 140});
        field = o->AddComponent<InputField>();
        label = GameObject::Create("Text", o)->AddComponent<engine::Text>();
        placeholder = GameObject::Create("Placeholder", o);
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        // With the caret off, the label shows exactly the text. The blink test turns it on again.
        field->caretEnabled = false;
        changes = field->onValueChanged.Subscribe([this](const std::string& s) { values.push_back(s); });
        ends = field->onEndEdit.Subscribe([this](const std::string& s) { edits.push_back(s); });
    }
    InputField* field = nullptr;
    engine::Text* label = nullptr;
    GameObject* placeholder = nullptr;
    std::vector<std::string> values, edits;
    // Held as members so that the subscriptions last for the whole test.
    engine::Subscription changes, ends;
};

TEST_F(NameField, TypingNeedsFocusAndEndsOnReturn) {
    // Without focus the text is dropped, and the placeholder stays visible.
    field->FeedText("ignored");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->activeSelf());

    // The tap must focus the field, select its object in the event system and start SDL's text
    // input.
    Tap(CenterOf(field->gameObject()));
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(EventSystem::selected(), &field->gameObject());
    EXPECT_TRUE(SDL_IsTextInputActive());

    field->FeedText("Bo");
    field->FeedText("b");
    EXPECT_EQ(field->text(), "Bob");
    EXPECT_EQ(label->text(), "Bob");
    EXPECT_FALSE(placeholder->activeSelf());
    // One notice per piece fed, each with the whole text so far.
    EXPECT_EQ(values, (std::vector<std::string>{"Bo", "Bob"}));

    field->FeedSubmit();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(edits, (std::vector<std::string>{"Bob"}));
    field->FeedSubmit();  // a second Return ends nothing
    EXPECT_EQ(edits.size(), 1u);
}

TEST_F(NameField, PlatformEventsTypeAndEraseWholeCharacters) {
    field->ActivateInputField();
    auto& events = engine::PlatformEvents::onEvent();
    events.Invoke(TextEvent("Zo"));
    events.Invoke(TextEvent("\xc3\xab"));      // ë, two bytes
    events.Invoke(TextEvent("\xe2\x98\x83"));  // ☃, three bytes
    EXPECT_EQ(field->text(), "Zo\xc3\xab\xe2\x98\x83");
    // Backspace removes one whole character: first the three bytes of the snowman, then the two of
    // ë. Removing single bytes would leave broken UTF-8 behind.
    events.Invoke(KeyEvent(SDLK_BACKSPACE));
    EXPECT_EQ(field->text(), "Zo\xc3\xab");
    events.Invoke(KeyEvent(SDLK_BACKSPACE));
    EXPECT_EQ(field->text(), "Zo");
    events.Invoke(KeyEvent(SDLK_RETURN));
    EXPECT_EQ(edits, (std::vector<std::string>{"Zo"}));
    // Not focused any more: events are no longer read.
    events.Invoke(TextEvent("x"));
    EXPECT_EQ(field->text(), "Zo");
}

namespace {

// One row: pieces of text fed one after another, and what the field must hold at the end. A limit
// of 0 means no limit.
struct LimitCase {
    int limit;
    std::vector<const char*> typed;
    const char* expected;
};

}  // namespace

class NameFieldLimit : public NameField, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(NameFieldLimit, CountsCharactersNotBytes) {
    const LimitCase& c = GetParam();
    field->SetCharacterLimit(c.limit);
    field->ActivateInputField();
    // With limit 5, "abc" leaves room for two, so "defg" adds only "de". With limit 3, three é are
    // kept although they take six bytes.
    for (const char* s : c.typed) field->FeedText(s);
    EXPECT_EQ(field->text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, NameFieldLimit,
    ::testing::Values(LimitCase{5, {"abc", "defg"}, "abcde"},
                      LimitCase{3, {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"}, "\xc3\xa9\xc3\xa9\xc3\xa9"},
                      LimitCase{0, {"a long name without any limit"}, "a long name without any limit"},
                      LimitCase{4, {"ab\ncd\t"}, "abcd"},  // control characters are dropped
                      LimitCase{2, {"x", "y", "z"}, "xy"}));

TEST_F(NameField, SelectingSomethingElseEndsTheEdit) {
    engine::Button* other = MakeButton("Other", {621, 600});
    Tap(CenterOf(field->gameObject()));
    field->FeedText("Ann");
    // Tapping the button moves the selection away, which ends the edit with the text typed so far.
    Tap(CenterOf(other->gameObject()));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(edits, (std::vector<std::string>{"Ann"}));

    // Disabling while focused also ends it.
    field->ActivateInputField();
    field->gameObject().SetActive(false);
    // Disabling the object reports the second edit and also stops SDL's text input.
    EXPECT_EQ(edits.size(), 2u);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(NameField, SetTextNotifiesUnlessAskedNotTo) {
    field->SetCharacterLimit(4);
    field->SetText("Robert");
    // The limit also applies to text set from code, and the notice carries the shortened text.
    EXPECT_EQ(field->text(), "Robe");
    field->SetTextWithoutNotify("Al");
    // Still a single notice: the silent call changed the text and the label, but told nobody.
    EXPECT_EQ(values, (std::vector<std::string>{"Robe"}));
    EXPECT_EQ(label->text(), "Al");
    field->SetText("Al");  // no change, no notice
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(NameField, CaretBlinksWhileFocused) {
    field->caretEnabled = true;
    field->caretBlinkPeriod = 1.0f;
    field->SetText("Al");
    field->ActivateInputField();
    EXPECT_EQ(label->text(), "Al|");
    std::vector<std::string> shown;
    for (int frame = 0; frame < 70; ++frame) {  // a little over one simulated second
        runtime->Frame(1.0 / 60);
        // Only changes are recorded, so seventy frames shrink to the order of states: caret shown,
        // hidden, shown again after one full period.
        if (shown.empty() || shown.back() != label->text()) shown.push_back(label->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Al|", "Al", "Al|"}));
    field->FeedSubmit();
    EXPECT_EQ(label->text(), "Al");
    EXPECT_EQ(edits, (std::vector<std::string>{"Al"}));  // the caret is never part of the text
}

class Controls : public UiFixture {};

TEST_F(Controls, SliderFollowsThePointerAlongItsTrack) {
    GameObject* o = ImageBox("Slider", nullptr, {621, 1000}, {1000, 80});
    auto* slider = o->AddComponent<engine::Slider>();
    GameObject* fillArea = GameObject::Create("Fill Area", o);
    engine::RectTransform::Of(*fillArea).Stretch();
    GameObject* fill = GameObject::Create("Fill", fillArea);
    auto& fillRect = engine::RectTransform::Of(*fill);
    fillRect.Stretch();
    slider->SetFillRect(&fillRect);
    slider->SetRange(-5, 5);
    std::vector<float> seen;
    auto token = slider->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    EXPECT_FLOAT_EQ(slider->value(), 0);  // inside the new range: kept

    // Press at a quarter of the track, drag to three quarters, then beyond the end.
    EventSystem::PointerDown(0, Screen({121 + 250, 1000}));
    EXPECT_NEAR(slider->value(), -2.5f, 1e-3f);
    EXPECT_NEAR(fillRect.anchorMax().x, 0.25f, 1e-4f);
    EventSystem::PointerMove(0, Screen({121 + 750, 1000}));
    EXPECT_NEAR(slider->value(), 2.5f, 1e-3f);
    // This point is beyond the end and well above the track: the drag goes on outside the slider,
    // and the value is held at the maximum.
    EventSystem::PointerMove(0, Screen({1240, 1200}));
    EXPECT_FLOAT_EQ(slider->value(), 5);
    EventSystem::PointerUp(0, Screen({1240, 1200}));
    // One notice for the press and one for each move; the release changes nothing and adds none.
    EXPECT_EQ(seen.size(), 3u);

    slider->SetWholeNumbers(true);
    // 0.33 of the range is −5 + 3.3 = −1.7 before rounding.
    slider->SetNormalizedValue(0.33f);
    EXPECT_FLOAT_EQ(slider->value(), -2);  // -1.7 rounds to -2
    slider->SetDirection(engine::Slider::Direction::RightToLeft);
    EventSystem::PointerDown(0, Screen({121 + 100, 1000}));
    // Measured from the right, 100 of 1000 units from the left edge is 0.9, so −5 + 9 = 4. The
    // fill now grows from the right, so its left anchor moves to 0.1.
    EXPECT_FLOAT_EQ(slider->value(), 4);
    EXPECT_NEAR(fillRect.anchorMin().x, 0.1f, 1e-4f);
    EventSystem::PointerUp(0, Screen({121 + 100, 1000}));

    slider->SetInteractable(false);
    // A press in the middle would give 0 if the slider still reacted.
    EventSystem::PointerDown(0, Screen({621, 1000}));
    EXPECT_FLOAT_EQ(slider->value(), 4);
}

TEST_F(Controls, ToggleFlipsOnClickAndShowsItsCheck) {
    GameObject* o = ImageBox("Toggle", nullptr, {621, 1000}, {120, 120});
    auto* toggle = o->AddComponent<engine::Toggle>();
    GameObject* check = ImageBox("Check", o, {60, 60}, {80, 80});
    toggle->SetCheck(check);
    // The toggle starts off, so handing it the check hides the check at once.
    EXPECT_FALSE(check->activeSelf());
    std::vector<bool> seen;
    auto token = toggle->onValueChanged.Subscribe([&](bool on) { seen.push_back(on); });
    Tap(CenterOf(*o));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->activeSelf());
    Tap(CenterOf(*check));  // the check is part of the toggle
    EXPECT_FALSE(toggle->isOn());
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->activeSelf());
    // Two entries for the two taps: the silent setter updates the check without a notice.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}
