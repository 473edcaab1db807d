#pragma once
// A one-line text entry.
//
// A click (or selecting it through the EventSystem) focuses the field: it
// starts SDL text input (the on-screen keyboard on phones) and reads
// SDL_TEXTINPUT and SDL_KEYDOWN events from PlatformEvents. Backspace removes
// the last character, Return or keypad Enter ends the edit. Focus also ends
// when another object is selected or the field is disabled. Ending an edit
// stops text input and fires onEndEdit with the text. Every change of the
// text fires onValueChanged. characterLimit (0 = none) counts characters
// (Unicode code points), not bytes. Headless runs feed text and keys through
// the Feed functions, which take the same path as the events.
//
// The field shows its text through textComponent (followed by a blinking
// caret, caretGlyph, while focused, when caretEnabled), and shows the placeholder
// object exactly while the text is empty. Main thread only.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

union SDL_Event;

namespace engine {

class InputField : public Selectable, public PointerClickHandler, public SelectHandler {
  public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return m_text; }
    // Replaces the text (cut to the limit); fires onValueChanged when it changes.
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
    int characterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit);

    void SetTextComponent(Text* text) { m_textComponent = text; }
    Text* textComponent() const { return m_textComponent.Get(); }
    void SetPlaceholder(GameObject* placeholder) { m_placeholder = placeholder; }

    bool caretEnabled = true;
    float caretBlinkPeriod = 1.0f;  // seconds for one on/off cycle, unscaled
    // Drawn after the text while the caret shows. A field of capitals wants a
    // glyph that cannot pass for an "I" (a thin box-drawing bar, say).
    std::string caretGlyph = "|";

    bool isFocused() const { return m_focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // Headless input, as if typed on the focused field (ignored when not focused).
    void FeedText(std::string_view utf8);
    void FeedBackspace();
    void FeedSubmit();

    void OnPointerClick(const PointerEventData& event) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Set(std::string_view text, bool notify);
    void HandleEvent(const SDL_Event& event);
    void RefreshDisplay();

    std::string m_text;
    int m_characterLimit = 0;
    bool m_focused = false;
    float m_focusTime = 0.0f;
    Ref<Text> m_textComponent;
    Ref<GameObject> m_placeholder;
    Subscription m_events;
};

}  // namespace engine
