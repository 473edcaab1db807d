/*
 * Takes a coin from its idle rocking to its payout. Awake starts an endless tween on the model; a
 * bag entering the trigger leads OnTriggerEnter to the virtual Collect, which swaps that tween for
 * a one-shot sequence and raises OnMoneyEarned at once, without waiting for the sequence to end. A
 * coin without a model still pays.
 */
#include "match/CollectibleMoney.h"

#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "match/Cornbag.h"

namespace Vantor {
namespace {

constexpr float kRockAngle = 0.4f;  // radians each side of facing the thrower
constexpr float kRockSeconds = 1.1f;
constexpr float kPopScale = 1.35f;
constexpr float kPopSeconds = 0.12f;
// What the pop leaves of the collect look: 0.45 - 0.12 = 0.33 s, so pop and shrink together fill
// kCollectDuration.
constexpr float kShrinkSeconds = CollectibleMoney::kCollectDuration - kPopSeconds;

}  // namespace

bool CollectibleMoney::IsBag(const engine::Collider& other) {
    if (other.gameObject().CompareTag(Cornbag::kTag)) return true;
    const engine::Rigidbody* body = other.attachedRigidbody();
    return body && body->gameObject().CompareTag(Cornbag::kTag);
}

void CollectibleMoney::Awake() {
    engine::GameObject* mesh = m_mesh.Get();
    if (!mesh) return;
    // Rocks from one side to the other and back, the face towards the thrower.
    engine::Transform& t = mesh->transform();
    // Starts at one extreme, so the yoyo swings evenly between -0.4 and +0.4 rad, 2.2 s there and
    // back.
    t.SetLocalRotation(glm::angleAxis(-kRockAngle, glm::vec3(0.0f, 1.0f, 0.0f)));
    m_idle =
        engine::Tweens::LocalRotate(t, glm::angleAxis(kRockAngle, glm::vec3(0.0f, 1.0f, 0.0f)), kRockSeconds)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
}

void CollectibleMoney::OnTriggerEnter(engine::Collider& other) {
    if (m_collected || !IsBag(other)) return;
    Collect();
}

void CollectibleMoney::Collect() {
    // Set before anything else, so a further contact is turned away in OnTriggerEnter even while
    // listeners run.
    m_collected = true;
    if (engine::Collider* trigger = m_collider.Get()) trigger->SetEnabled(false);
    // The idle loop never ends by itself and would go on writing the rotation that the spin below
    // drives.
    m_idle.Kill();
    if (engine::GameObject* mesh = m_mesh.Get()) {
        engine::Transform& t = mesh->transform();
        const glm::vec3 size = t.localScale();
        engine::Ref<engine::GameObject> model = mesh;
        engine::Tweens::NewSequence(mesh)
            .Insert(0.0f,
                    engine::Tweens::Scale(t, size * kPopScale, kPopSeconds).SetEase(engine::Ease::OutQuad))
            .Insert(0.0f, engine::Tweens::LocalRotateBy(t, {0.0f, 4.0f * std::numbers::pi_v<float>, 0.0f},
                                                        kCollectDuration)
                              .SetEase(engine::Ease::OutQuad))
            .Insert(kPopSeconds,
                    engine::Tweens::Scale(t, glm::vec3(0.0f), kShrinkSeconds).SetEase(engine::Ease::InBack))
            .AppendCallback([model] {
                // The sequence outlives this call, so the model is held by a Ref and looked up
                // again here.
                if (engine::GameObject* gone = model.Get()) gone->SetActive(false);
            });
    }
    if (engine::ParticleSystem* burst = m_particleSystem.Get()) burst->Play();
    OnMoneyEarned.Invoke(m_value, transform().position());
}

void CollectibleMoneyBig::Collect() {
    if (engine::ParticleSystem* shine = m_shinePS.Get()) shine->Stop();
    CollectibleMoney::Collect();
}

}  // namespace Vantor
