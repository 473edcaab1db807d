/*
 * Extends the engine button with press animations, sound, haptics, hold-to-repeat, idle effects
 * and a dependency on rewarded videos. An engine click arrives at OnClick, which plays the
 * feedback and raises this class's own onClick; a held press reaches the same method from Update.
 * UpdateInteractableState combines the caller's wish with video availability, and
 * OnInteractableChange then starts or stops the idle effects and the veil. Two small companion
 * components forward clicks with an id and re-check availability every frame.
 */
#include "ui/PushButton.h"

#include <glm/vec2.hpp>

#include "core/ApplicationManager.h"
#include "core/UISounds.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/feedback/Haptics.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "services/KVAnalytics.h"

namespace Vantor::UI {

PushButton::~PushButton() = default;

bool PushButton::VideoAvailable() {
    // Screens built without an application (tools, tests) have no video.
    return ApplicationManager::isInitialized() && ApplicationManager::canWatchRewardedVideo();
}

// ---- interactability ----

void PushButton::SetIsInteractable(bool value) {
    // Holds the caller's wish, not the final state, so an ad button becomes usable by itself once
    // a video arrives.
    m_isInteractable = value;
    UpdateInteractableState();
}

void PushButton::UpdateInteractableState() {
    m_isAdAvailable = VideoAvailable();
    // An ad button wanted on with no video available gives false; a button without m_adButton
    // ignores the video state.
    const bool effective = m_isInteractable && (m_isAdAvailable || !m_adButton);
    SetInteractable(effective);
    engine::Log::Debug(std::string("Hello here is the lady that stops the ads 75") +
                       (effective ? "True" : "False"));
    OnInteractableChange(effective);
}

// Can be called repeatedly with the same value, so the start methods must tolerate repeats.
// Turning off also ends a hold, or Update would go on clicking a disabled button.
void PushButton::OnInteractableChange(bool value) {
    engine::GameObject* veil = m_blackVeilGameObject.Get();
    if (value) {
        if (m_isShining) StartShining();
        if (m_isBouncing) StartBouncing();
        if (veil) veil->SetActive(false);
    } else {
        if (m_isShining) StopShining();
        if (m_isBouncing) StopBouncing();
        if (veil) veil->SetActive(true);
        EndHold();
    }
}

void PushButton::OnRewardedVideoAvailabilityChange(bool /*value*/) {
    UpdateInteractableState();
}

// ---- looks ----

std::string PushButton::text() const {
    // The getters answer from the first label or icon still alive, while the setters write to all
    // of them.
    for (const auto& ref : m_texts)
        if (engine::Text* label = ref.Get()) return label->text();
    return {};
}

void PushButton::SetText(const std::string& value) {
    for (const auto& ref : m_texts)
        if (engine::Text* label = ref.Get()) label->SetText(value);
}

glm::vec4 PushButton::textColor() const {
    for (const auto& ref : m_texts)
        if (engine::Text* label = ref.Get()) return label->color();
    return glm::vec4(1.0f);
}

void PushButton::SetTextColor(const glm::vec4& color) {
    for (const auto& ref : m_texts)
        if (engine::Text* label = ref.Get()) label->SetColor(color);
}

engine::Sprite PushButton::icon() const {
    for (const auto& ref : m_icons)
        if (engine::UIImage* image = ref.Get()) return image->sprite();
    return {};
}

void PushButton::SetIcon(const engine::Sprite& sprite) {
    for (const auto& ref : m_icons)
        if (engine::UIImage* image = ref.Get()) {
            image->SetSprite(sprite);
            // An empty sprite hides the icon's object, and a later non-empty one brings it back.
            image->gameObject().SetActive(!sprite.empty());
        }
}

glm::vec4 PushButton::iconColor() const {
    for (const auto& ref : m_icons)
        if (engine::UIImage* image = ref.Get()) return image->color();
    return glm::vec4(1.0f);
}

void PushButton::SetIconColor(const glm::vec4& color) {
    for (const auto& ref : m_icons)
        if (engine::UIImage* image = ref.Get()) image->SetColor(color);
}

// ---- clicks ----

void PushButton::OnClick() {
    // Tells OnPointerUp that a click has run since the press, which adds the 1.1 overshoot to the
    // release animation. A hold repeat counts as well.
    m_isClicked = true;
    if (engine::RectTransform* rect = m_animationTransform.Get(); rect && m_bounceOnClick) {
        // Ends the previous pop first, so quick clicks or hold repeats do not run two sequences on
        // one scale.
        m_bounceSequenceOnClick.Kill();
        m_bounceSequenceOnClick = engine::Tweens::NewSequence(this);
        // Press feedback runs on real time: buttons answer over a paused match too.
        m_bounceSequenceOnClick.SetUnscaled()
            .Append(engine::UiTweens::Scale(*rect, 1.1f, 0.05f).SetEase(engine::Ease::OutCubic))
            .Append(engine::UiTweens::Scale(*rect, 1.0f, 0.05f).SetEase(engine::Ease::OutBounce));
    }
    UISounds::PlayClickSound();
    if (onClick.HasSubscribers()) onClick.Invoke();
    Kelvo::KVAnalytics::NewDesignEvent(gameObject().name() + " clicked", 0.0f);
    engine::Haptics::Play(engine::HapticPreset::Selection);
}

void PushButton::OnPointerDown(const engine::PointerEventData& event) {
    m_isClicked = false;
    if (IsInteractable()) {
        if (engine::RectTransform* rect = m_animationTransform.Get(); rect && m_bounceOnClick) {
            // The idle punch drives the same scale as the press, so it gives way here; OnPointerUp
            // starts it again after its usual delay.
            if (m_isBouncing) StopBouncing();
            engine::UiTweens::Scale(*rect, 0.85f, 0.1f).SetEase(engine::Ease::OutCubic).SetUnscaled();
        }
        if (m_repeatOnHold) {
            m_isHolding = true;
            m_holdTimer = 0.0f;
            // The first repeat comes as soon as the hold delay has passed.
            m_holdFrequencyTimer = m_holdFrequency;
        }
    }
    Button::OnPointerDown(event);
}

void PushButton::OnPointerUp(const engine::PointerEventData& event) {
    if (m_repeatOnHold) EndHold();
    if (engine::RectTransform* rect = m_animationTransform.Get(); rect && m_bounceOnClick) {
        if (m_isBouncing) StartBouncing();
        m_bounceSequenceOnPointer.Kill();
        m_bounceSequenceOnPointer = engine::Tweens::NewSequence(this);
        m_bounceSequenceOnPointer.SetUnscaled();
        if (m_isClicked)
            m_bounceSequenceOnPointer.Append(
                engine::UiTweens::Scale(*rect, 1.1f, 0.1f).SetEase(engine::Ease::OutCubic));
        m_bounceSequenceOnPointer.Append(
            engine::UiTweens::Scale(*rect, 1.0f, 0.1f).SetEase(engine::Ease::OutBounce));
    }
    m_isClicked = false;
    Button::OnPointerUp(event);
}

// Counts the hold delay first, then the repeat interval. With a delay of 0.5 and a frequency of
// 0.2, the interval timer starts at 0.2, so the first frame at or past 0.5 s exceeds it and
// clicks; the next click needs more than another 0.2 s.
void PushButton::Update() {
    Button::Update();
    if (!m_repeatOnHold || !m_isHolding) return;
    m_holdTimer += engine::Time::deltaTime();
    if (m_holdTimer < m_holdDelay) return;
    m_holdFrequencyTimer += engine::Time::deltaTime();
    if (m_holdFrequencyTimer > m_holdFrequency) {
        // Reset to zero rather than reduced by the interval: a long frame yields one click and the
        // surplus is dropped.
        m_holdFrequencyTimer = 0.0f;
        OnClick();
    }
}

// ---- fades ----

void PushButton::Hide(float fadeTime) {
    // Input is refused at once, while the fade is still running. Without a fade group only the
    // interactable state changes.
    m_isInteractable = false;
    UpdateInteractableState();
    if (engine::CanvasGroup* group = m_fadeGroup.Get()) {
        // Kills the group's running fade, so a Hide soon after a Show does not compete with it for
        // the alpha.
        engine::Tweens::Kill(group);
        engine::UiTweens::Fade(*group, 0.0f, fadeTime).SetEase(engine::Ease::InSine);
        group->SetBlocksRaycasts(false);
    }
}

// Fades in even when no video is available; an ad button is then visible but stays
// non-interactable.
void PushButton::Show(float fadeTime) {
    m_isInteractable = true;
    UpdateInteractableState();
    if (engine::CanvasGroup* group = m_fadeGroup.Get()) {
        engine::Tweens::Kill(group);
        engine::UiTweens::Fade(*group, 1.0f, fadeTime).SetEase(engine::Ease::InSine);
        group->SetBlocksRaycasts(true);
    }
}

// Works on the group found on the button's own object in Awake, not on m_fadeGroup, and leaves
// interactability and raycasts alone.
void PushButton::Fade(float fadeValue, float time) {
    engine::CanvasGroup* group = m_canvasGroup.Get();
    if (!group) return;
    engine::Tweens::Kill(group);
    engine::UiTweens::Fade(*group, fadeValue, time);
}

// ---- idle effects ----

void PushButton::StartShining() {
    // Already sweeping or about to: a repeated "became interactable" (a screen
    // re-checking every frame) must not keep pushing the start back.
    if (m_shineSequence.IsActive() || m_shineStartDelaySequence.IsActive()) return;
    m_shineStartDelaySequence =
        engine::Tweens::DelayedCall(this, m_shineStartDelay, [this] { ActivateShining(); });
}

void PushButton::ActivateShining() {
    engine::UIImage* shine = m_shineImage.Get();
    if (!shine) return;
    // Must come before the position is read: it puts the shine back at its start, from which the
    // sweep's end is derived.
    StopShining();
    engine::RectTransform& rect = shine->rectTransform();
    const float w = rect.size().x;
    const float x = rect.anchoredPosition().x;
    const engine::RectTransform* own = gameObject().GetComponent<engine::RectTransform>();
    const float W = own ? own->size().x : 0.0f;
    m_shineSequence = engine::Tweens::NewSequence(this);
    m_shineSequence
        .Append(
            engine::UiTweens::AnchorPosX(rect, w + x + W, m_shineDuration).SetEase(engine::Ease::InOutQuad))
        .AppendInterval(m_shinePauseDuration)
        .SetLoops(-1, engine::LoopType::Restart);
}

void PushButton::StopShining() {
    // A sweep still waiting for its start delay is dropped as well.
    m_shineStartDelaySequence.Kill();
    engine::UIImage* shine = m_shineImage.Get();
    if (!shine) return;
    m_shineSequence.Kill(true);
    m_shineSequence = {};
    engine::RectTransform& rect = shine->rectTransform();
    const glm::vec2 size = rect.size();
    // Set after the kill, so the shine parks at its start wherever the sweep was interrupted.
    rect.SetAnchoredPosition({-size.x / 2.0f, -size.y / 2.0f});
}

void PushButton::StartBouncing() {
    // The first check covers a running loop, the second the wait before it; together they make a
    // repeated start harmless.
    if (m_bounceSequence.IsActive() || m_bounceStartDelaySequence.IsActive()) return;
    m_bounceStartDelaySequence =
        engine::Tweens::DelayedCall(this, m_bounceStartDelay, [this] { ActivateBouncing(); });
}

void PushButton::ActivateBouncing() {
    // Brings the scale back to 1 first, so the punch starts from the resting size.
    StopBouncing();
    engine::RectTransform* rect = m_animationTransform.Get();
    if (!rect) return;
    m_bounceSequence = engine::Tweens::NewSequence(this);
    m_bounceSequence.Append(engine::UiTweens::PunchScale(*rect, glm::vec2(0.1f), m_bounceDuration, 10, 0.6f))
        .AppendInterval(m_bouncePauseDuration)
        .SetLoops(-1, engine::LoopType::Restart);
}

void PushButton::StopBouncing() {
    m_bounceStartDelaySequence.Kill();
    m_bounceSequence.Kill(true);
    m_bounceSequence = {};
    // A punch stopped midway would otherwise leave the button at an odd size.
    if (engine::RectTransform* rect = m_animationTransform.Get()) rect->SetLocalScale(glm::vec2(1.0f));
}

// ---- engine hooks ----

void PushButton::Awake() {
    Button::Awake();
    // Qualified because PushButton raises an onClick of its own: the engine's event leads to
    // OnClick, which in turn invokes the other one.
    m_engineClick = Button::onClick.Subscribe([this] { OnClick(); });
    if (m_adButton)
        m_availability = ApplicationManager::onRewardedVideoAvailabilityChange.Subscribe(
            [this](bool value) { OnRewardedVideoAvailabilityChange(value); });
    m_canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
}

void PushButton::OnEnable() {
    if (m_adButton) {
        UpdateInteractableState();
        Kelvo::KVAnalytics::NewDesignEvent("Offered Rewarded Video", 0.0f);
    } else {
        // Reapplied although the state may not have changed, because OnDisable stopped the idle
        // effects.
        OnInteractableChange(interactable());
    }
    Button::OnEnable();
}

void PushButton::OnDisable() {
    // The non-interactable case is handled by OnInteractableChange, which ends the effects and the
    // hold when the button turns off.
    if (interactable()) {
        if (m_isShining) StopShining();
        if (m_isBouncing) StopBouncing();
        if (m_repeatOnHold) EndHold();
    }
    Button::OnDisable();
}

void PushButton::OnDestroy() {
    m_engineClick.Reset();
    // Ends exactly the subscription made at creation, whatever m_adButton says now.
    m_availability.Reset();
    Button::OnDestroy();
}

void PushButton::OnApplicationPause(bool paused) {
    // A hold does not outlive a pause, so repeats do not carry on after the return.
    if (paused && m_repeatOnHold) EndHold();
}

// ---- companions ----

void ShopButton::Start() {
    // Translates the button's plain click into one that carries this component's id.
    if (PushButton* push = button.Get()) m_click = push->onClick.Subscribe([this] { OnButtonClick(); });
}

void ShopButton::OnButtonClick() {
    if (onClick.HasSubscribers()) onClick.Invoke(id);
}

void ForceCheckRVForBonusLevel::Awake() {
    // Starts at its own object and climbs the parents, so the nearest PushButton wins. If none is
    // found m_button stays unset and Update does nothing.
    for (engine::GameObject* object = &gameObject(); object; object = object->parent())
        if (auto* push = object->GetComponent<PushButton>()) {
            m_button = push;
            return;
        }
}

void ForceCheckRVForBonusLevel::Update() {
    // Polls every frame, which is why the start methods ignore an effect already running or
    // waiting.
    if (PushButton* push = m_button.Get()) push->UpdateInteractableState();
}

}  // namespace Vantor::UI
