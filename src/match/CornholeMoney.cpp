/*
 * Turns two signals into effects: a bag entering the trigger is looked up and paid through Pay,
 * while the landing of any bag restarts the scale pulse. Awake has to store the base scale before
 * the first Pulse, because every pulse resets the part to it and derives its peak from it.
 */
#include "match/CornholeMoney.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "match/CollectibleMoney.h"
#include "match/Cornbag.h"

namespace Vantor {
namespace {

// The bag a collider belongs to, or null.
Cornbag* BagOf(engine::Collider& other) {
    if (!CollectibleMoney::IsBag(other)) return nullptr;
    if (Cornbag* bag = other.gameObject().GetComponent<Cornbag>()) return bag;
    // A collider on a child object may hold no Cornbag itself, so the lookup goes on to the object
    // of its rigid body.
    engine::Rigidbody* body = other.attachedRigidbody();
    return body ? body->gameObject().GetComponent<Cornbag>() : nullptr;
}

}  // namespace

void CornholeMoney::Awake() {
    if (engine::GameObject* part = m_tfmToTween.Get()) m_baseTFMScale = part->transform().localScale();
    m_landing = Cornbag::OnCornbagLanded.Subscribe(
        [this](Cornbag* bag, bool isPlayer, float delay) { LaunchBounceTFM(bag, isPlayer, delay); });
    Pulse();
}

void CornholeMoney::OnDestroy() {
    // The landing callback captures this, so the subscription must end before the component is
    // gone.
    m_landing.Reset();
    m_scaleTween.Kill();
}

void CornholeMoney::LaunchBounceTFM(Cornbag* /*cornbag*/, bool /*isPlayer*/, float /*delay*/) {
    Pulse();
}

void CornholeMoney::Pulse() {
    engine::GameObject* part = m_tfmToTween.Get();
    if (!part) return;
    // One pulse at a time: a new one starts from the base size.
    m_scaleTween.Kill();
    engine::Transform& t = part->transform();
    t.SetLocalScale(m_baseTFMScale);
    m_scaleTween = engine::Tweens::NewSequence(part)
                       .AppendInterval(kPulseStepSeconds)
                       .Append(engine::Tweens::Scale(t, m_baseTFMScale * kPulseScale, kPulseStepSeconds))
                       .Append(engine::Tweens::Scale(t, m_baseTFMScale, kPulseStepSeconds));
}

void CornholeMoney::OnTriggerEnter(engine::Collider& other) {
    if (Cornbag* bag = BagOf(other)) Pay(*bag);
}

bool CornholeMoney::Pay(Cornbag& bag) {
    if (bag.isTriggered) return false;
    // Set before the event goes out, so a subscriber that leads back here with the same bag gets
    // false.
    bag.isTriggered = true;
    if (engine::ParticleSystem* burst = m_particleSystem.Get()) burst->Play();
    engine::Collider* trigger = m_collider.Get();
    // Without a collider reference the payout shows at this object's own position.
    const glm::vec3 where = trigger ? trigger->bounds().center() : transform().position();
    OnMoneyEarned.Invoke(m_value, where);
    return true;
}

}  // namespace Vantor
