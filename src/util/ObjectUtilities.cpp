/*
 * Carries out small actions when an object is enabled, clicked or reached by an animation. Timed
 * actions run as coroutines started on enable, while the indexed ones check their index and parts
 * before acting. Most state belongs to a single object; the link opener is the exception, shared
 * by all link components.
 */
#include "util/ObjectUtilities.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Links.h"
#include "engine/ui/Text.h"
#include "engine/window/Screen.h"
#include "services/KVMediation.h"

namespace Vantor::Utils {

void AutoDestroy::OnEnable() {
    // Any non-zero timer starts the wait; with 0 only DestroyOnFinishAE removes the object.
    if (timer != 0.0f) StartCoroutine(DestroyLater());
}

engine::Coroutine AutoDestroy::DestroyLater() {
    co_await engine::Seconds(timer);
    engine::Runtime::Current().Destroy(&gameObject());
}

void AutoDestroy::DestroyOnFinishAE() {
    engine::Runtime::Current().Destroy(&gameObject());
}

void TextResizer::Resize() const {
    // A height of 0 counts as ratio 0, which avoids the division and picks the small size. 1080 ×
    // 1920 gives about 0.56 and the small size; 1920 × 1080 gives about 1.78 and the big one.
    const float ratio = engine::Screen::height() == 0 ? 0.0f
                                                      : static_cast<float>(engine::Screen::width()) /
                                                            static_cast<float>(engine::Screen::height());
    const float size = ratio < 1.5f ? smallSize : bigSize;
    for (const auto& text : texts)
        if (engine::Text* t = text.Get()) t->SetFontSize(size);
}

engine::GameObject* SpawnParticlesAnimationTrigger::PlayParticles(int index) {
    if (index < 0 || index >= static_cast<int>(m_particles.size())) return nullptr;
    const ParticleEntry& entry = m_particles[static_cast<std::size_t>(index)];
    engine::GameObject* node = entry.position.Get();
    // Checked before anything is built, so a missing node leaves no stray copy, and an empty
    // template, which would throw when called, is not called.
    if (!entry.particles || !node) return nullptr;
    engine::GameObject* copy = entry.particles(nullptr);
    if (!copy) return nullptr;
    // The copy is built without a parent and placed once; it does not follow the node afterwards,
    // and no handle to it is kept here.
    copy->transform().SetPosition(node->transform().position());
    copy->transform().SetRotation(node->transform().rotation());
    return copy;
}

void AnimationEvent::TriggerAnimationEvent(int index) {
    if (index < 0 || index >= static_cast<int>(animationEventLists.size())) {
        engine::Log::Error("AnimationEvent - no event list " + std::to_string(index) + " on '" +
                           gameObject().name() + "'");
        return;
    }
    // A copy: a call may edit the lists.
    const auto calls = animationEventLists[static_cast<std::size_t>(index)];
    // Edits made by a call take effect at the next trigger. Empty entries are skipped because
    // calling one would throw.
    for (const auto& call : calls)
        if (call) call();
}

void OnEnableDisableHelper::OnEnable() {
    StartCoroutine(NotifyEnabled());
}

engine::Coroutine OnEnableDisableHelper::NotifyEnabled() {
    // Disabling within this wait gives a disable notice with no enable notice before it.
    co_await engine::Seconds(kEnableDelay);
    onEnableEvent.Invoke();
}

void EasyHyperText::SetOpener(Opener opener) {
    // Applies to every link component at once; an empty opener brings back the platform's own.
    s_opener = std::move(opener);
}

void EasyHyperText::Start() {
    if (Mode != 0)
        engine::Log::Warning("EasyHyperText - '" + gameObject().name() +
                             "': links on scene objects are not supported, use a UI element");
}

void EasyHyperText::OnPointerClick(const engine::PointerEventData& /*event*/) {
    if (Mode != 0) return;
    if (!s_opener) {
        engine::OpenLink(hyperlinkString);  // logs why when it does not open it
        return;
    }
    // A replaced opener gets only the links the platform would open.
    if (const auto refused = engine::LinkRefusal(hyperlinkString)) {
        engine::Log::Warning("EasyHyperText - " + *refused);
        return;
    }
    if (!s_opener(hyperlinkString)) engine::Log::Warning("EasyHyperText - could not open " + hyperlinkString);
}

void BlockingBtn::OnEnable() {
    // The subscription lasts only while the blocker is enabled. Hiding the object runs OnDisable,
    // which resets m_closed while the event is still firing.
    m_closed = Kelvo::KVMediation::Callbacks::OnRewardedAdClosed.Subscribe(
        [this](const Kelvo::AdInfo&) { gameObject().SetActive(false); });
}

}  // namespace Vantor::Utils
