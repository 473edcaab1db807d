/*
 * Edits one line of text while focused and mirrors it into a label and a placeholder. Typed text
 * and backspaces end in Set, which filters, limits, stores, redraws and notifies. Focus and the
 * EventSystem selection are kept in step: each side can trigger the other, and m_focused stops the
 * echo.
 */
#include "engine/ui/InputField.h"

#include <SDL_events.h>
#include <SDL_keyboard.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextRenderer.h"
#include "engine/window/PlatformEvents.h"

namespace engine {

void InputField::SetCharacterLimit(int limit) {
    m_characterLimit = std::max(0, limit);
    // Applies the new limit to the present text, which may shorten it and fire onValueChanged.
    Set(m_text, true);
}

void InputField::Set(std::string_view text, bool notify) {
    // Keep one line of printable characters, within the limit.
    std::vector<char32_t> cps = TextRenderer::DecodeUtf8(text);
    std::erase_if(cps, [](char32_t c) { return c < 0x20 || c == 0x7F; });
    // The limit cuts whole code points, so with a limit of 2 "añb" becomes "añ", which is three
    // bytes.
    if (m_characterLimit > 0 && cps.size() > static_cast<std::size_t>(m_characterLimit))
        cps.resize(static_cast<std::size_t>(m_characterLimit));
    std::string value = TextRenderer::EncodeUtf8(cps, 0, cps.size());
    // Text that filters down to the current value causes no redraw and no event.
    if (value == m_text) return;
    m_text = std::move(value);
    RefreshDisplay();
    if (notify) onValueChanged.Invoke(m_text);
}

void InputField::ActivateInputField() {
    if (m_focused || !isActiveAndEnabled() || !IsInteractable()) return;
    // Set before SetSelected, whose OnSelect calls back into this method and must return at the
    // guard above.
    m_focused = true;
    m_focusTime = Time::unscaledTime();
    m_events = PlatformEvents::onEvent().Subscribe([this](const SDL_Event& e) { HandleEvent(e); });
    SDL_StartTextInput();
    if (EventSystem::selected() != &gameObject()) EventSystem::SetSelected(&gameObject());
    RefreshDisplay();
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared first, so the OnDeselect caused below returns at once and onEndEdit fires once per
    // edit.
    m_focused = false;
    m_events.Reset();
    SDL_StopTextInput();
    if (EventSystem::selected() == &gameObject()) EventSystem::SetSelected(nullptr);
    RefreshDisplay();
    onEndEdit.Invoke(m_text);
}

void InputField::FeedText(std::string_view utf8) {
    if (!m_focused) return;
    std::vector<char32_t> cps = TextRenderer::DecodeUtf8(m_text);
    for (char32_t c : TextRenderer::DecodeUtf8(utf8)) {
        if (c < 0x20 || c == 0x7F) continue;
        if (m_characterLimit > 0 && cps.size() >= static_cast<std::size_t>(m_characterLimit)) break;
        cps.push_back(c);
    }
    Set(TextRenderer::EncodeUtf8(cps, 0, cps.size()), true);
}

// Removes one code point, however many bytes it takes.
void InputField::FeedBackspace() {
    if (!m_focused || m_text.empty()) return;
    std::vector<char32_t> cps = TextRenderer::DecodeUtf8(m_text);
    cps.pop_back();
    Set(TextRenderer::EncodeUtf8(cps, 0, cps.size()), true);
}

void InputField::FeedSubmit() {
    if (m_focused) DeactivateInputField();
}

void InputField::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_TEXTINPUT) {
        FeedText(e.text.text);
    } else if (e.type == SDL_KEYDOWN) {
        const SDL_Keycode key = e.key.keysym.sym;
        if (key == SDLK_BACKSPACE)
            FeedBackspace();
        else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_RETURN2)
            FeedSubmit();
    }
}

void InputField::OnPointerClick(const PointerEventData& /*event*/) {
    ActivateInputField();
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    RefreshDisplay();
}

void InputField::OnDisable() {
    // Ends the edit while disabling, so the event subscription does not outlive the focus.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    // Interactability can be lost without a notice here, so it is checked on each update.
    if (m_focused && !IsInteractable()) DeactivateInputField();
    RefreshDisplay();
}

void InputField::RefreshDisplay() {
    if (GameObject* placeholder = m_placeholder.Get()) placeholder->SetActive(m_text.empty());
    Text* label = m_textComponent.Get();
    if (!label) return;
    bool caret = false;
    if (m_focused && caretEnabled) {
        const float period = caretBlinkPeriod > 0.0f ? caretBlinkPeriod : 1.0f;
        // Counting from the focus time makes the caret start visible. With a period of 1, it shows
        // 2.3 seconds after focusing (0.3 is below 0.5) and is hidden at 2.7.
        caret = std::fmod(Time::unscaledTime() - m_focusTime, period) < period * 0.5f;
    }
    // The caret goes into the label only, never into m_text. The comparison below avoids setting
    // an unchanged label on every update.
    const std::string shown = caret ? m_text + caretGlyph : m_text;
    if (label->text() != shown) label->SetText(shown);
}

}  // namespace engine
