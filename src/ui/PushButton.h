#pragma once
// The button of the game's screens, built on engine::Button.
//
// On top of the engine button it adds its own onClick, raised with the click
// sound, a selection haptic, a press animation and the analytics design event
// "<object name> clicked"; a rewarded-video offer mode (m_adButton) in which
// the button is usable only while a video can be watched and follows the
// availability notices by itself; idle shine and bounce effects; repeat on
// hold; a veil shown while not interactable; and text, icon and colour helpers.
//
// Two interactable flags: m_isInteractable is what the owner asks for
// (SetIsInteractable), the engine button's own flag (interactable(), also
// isInteractable()) is what the player gets: the request, and for an offer
// button a video ready. Selectable::IsInteractable() further includes the
// canvas groups above.
//
// Editor fields are public and set by the screen builder. m_adButton is read
// by the creation hook to subscribe to the availability notices, so set it
// before the button's object first becomes active (build it inactive, add the
// button, set the fields, activate). A button that enters offer mode later is
// re-checked on each enable and each UpdateInteractableState(), but gets no
// notices; a button that leaves offer mode keeps exactly the subscription it
// made (ended at destruction).
//
// Also here: ShopButton (announces its id when its push button is clicked)
// and ForceCheckRVForBonusLevel (re-evaluates its push button every frame).
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace Vantor::UI {

class PushButton : public engine::Button {
  public:
    ~PushButton() override;

    // ---- editor fields ----
    engine::Ref<engine::RectTransform> m_animationTransform;  // scaled by press and bounce
    engine::Ref<engine::CanvasGroup> m_fadeGroup;             // faded by Hide / Show
    engine::Ref<engine::GameObject> m_blackVeilGameObject;    // active while not interactable; may be empty
    std::vector<engine::Ref<engine::Text>> m_texts;
    std::vector<engine::Ref<engine::UIImage>> m_icons;

    bool m_isShining = false;
    engine::Ref<engine::UIImage> m_shineImage;  // may be empty
    float m_shineStartDelay = 0.5f;
    float m_shinePauseDuration = 2.0f;
    float m_shineDuration = 2.0f;

    bool m_isBouncing = false;
    float m_bounceStartDelay = 0.5f;
    float m_bouncePauseDuration = 2.0f;
    float m_bounceDuration = 0.4f;

    bool m_bounceOnClick = false;
    bool m_repeatOnHold = false;
    float m_holdFrequency = 0.1f;  // seconds between repeated clicks
    float m_holdDelay = 0.5f;      // hold time before the repeats start

    bool m_adButton = false;  // rewarded-video offer mode

    // The button's own click listeners (hides engine::Button::onClick, which
    // this button listens to itself).
    engine::Event<> onClick;

    // ---- interactability ----
    bool isInteractable() const { return interactable(); }
    void SetIsInteractable(bool value);
    // Recomputes the effective flag: the request, and for an offer button a
    // video ready; then shows or hides the veil and the idle effects.
    void UpdateInteractableState();
    bool requestedInteractable() const { return m_isInteractable; }
    bool isAdAvailable() const { return m_isAdAvailable; }
    bool isHolding() const { return m_isHolding; }
    bool subscribedToAdAvailability() const { return m_availability.active(); }

    // ---- looks ----
    // Reads the first label / icon (there must be one); writes every one.
    std::string text() const;
    void SetText(const std::string& value);
    glm::vec4 textColor() const;
    void SetTextColor(const glm::vec4& color);
    engine::Sprite icon() const;
    // Each icon's object is active exactly when the sprite is not empty.
    void SetIcon(const engine::Sprite& sprite);
    glm::vec4 iconColor() const;
    void SetIconColor(const glm::vec4& color);

    // ---- clicks ----
    void ResetOnClick() { onClick.Clear(); }
    // Raises onClick alone: no sound, animation, analytics or haptics.
    void InvokeOnClick() { onClick.Invoke(); }
    // A full click: animation, sound, listeners, analytics event, haptic.
    virtual void OnClick();

    // ---- fades ----
    // Not interactable, m_fadeGroup fades out (in-sine) and lets touches through.
    void Hide(float fadeTime);
    // Interactable again, m_fadeGroup fades in (in-sine) and catches touches.
    void Show(float fadeTime);
    // Fades the group-alpha element of the button's own object, if it has one.
    void Fade(float fadeValue, float time);

    // ---- idle effects ----
    void StartShining();
    void StopShining();
    void StartBouncing();
    void StopBouncing();

    // ---- engine hooks ----
    void Awake() override;
    void OnEnable() override;
    void Start() override {}
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;

  protected:
    void DoStateTransition(State state, bool instant) override { Button::DoStateTransition(state, instant); }

  private:
    void OnInteractableChange(bool value);
    void OnRewardedVideoAvailabilityChange(bool value);
    void ActivateShining();
    void ActivateBouncing();
    void EndHold() { m_isHolding = false; }
    static bool VideoAvailable();

    float m_holdTimer = 0.0f;
    float m_holdFrequencyTimer = 0.0f;
    bool m_isHolding = false;
    bool m_isClicked = false;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    engine::Sequence m_shineSequence, m_shineStartDelaySequence, m_bounceSequence, m_bounceSequenceOnPointer,
        m_bounceSequenceOnClick, m_bounceStartDelaySequence;
    bool m_isInteractable = true;
    bool m_isAdAvailable = false;

    engine::Subscription m_engineClick;
    engine::Subscription m_availability;  // held only when subscribed at creation
};

// A shop button: announces its id through the static onClick when its push
// button is clicked. The level and level text are display data.
class ShopButton : public engine::Component {
  public:
    static inline engine::Event<const std::string&> onClick;

    engine::Ref<PushButton> button;
    engine::Ref<engine::Text> m_levelText;
    std::string id;
    std::int32_t m_level = 0;

    void Start() override;
    void OnDestroy() override { m_click.Reset(); }

  private:
    void OnButtonClick();
    engine::Subscription m_click;
};

// Re-evaluates the push button on its own object or a parent every frame
// while active, so an offer button reflects availability without waiting for
// a notice.
class ForceCheckRVForBonusLevel : public engine::Component {
  public:
    void Awake() override;
    void Update() override;
    PushButton* button() const { return m_button.Get(); }

  private:
    engine::Ref<PushButton> m_button;
};

}  // namespace Vantor::UI
