#include "match/Cornbag.h"

#include <algorithm>
#include <cmath>

#include "base/SaturatingAdd.h"
#include "core/ApplicationManager.h"
#include "core/Sounds.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/feedback/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "match/BoardBuilder.h"

namespace Vantor {

namespace {

// The tag of a board's root object (BoardBuilder).
constexpr const char* kBoardTag = "Board";
// A bag landing on the board faster than this along it (m/s) slides audibly.
constexpr float kSlideSpeed = 0.6f;

bool SoundActive() {
    return !ApplicationManager::isInitialized() || ApplicationManager::datas().isSoundActive();
}

// The board the object belongs to (itself or an ancestor tagged "Board"), or null.
engine::GameObject* BoardOf(engine::GameObject* object) {
    for (; object; object = object->parent())
        if (object->CompareTag(kBoardTag)) return object;
    return nullptr;
}

// A contact lies on the hole's edge: within kRimReach of the rim circle.
constexpr float kRimReach = 0.045f;

bool TouchesRim(const engine::Collision& collision) {
    engine::GameObject* board = BoardOf(collision.gameObject);
    engine::GameObject* top = board ? board->FindChild("BoardTop") : nullptr;
    engine::GameObject* rim = top ? top->FindChild("HoleRim") : nullptr;
    if (!rim) return false;
    const glm::mat4 toWorld = rim->transform().localToWorldMatrix();
    const float scale = glm::length(glm::vec3(toWorld[0]));
    const float radius = 0.5f * BoardDimensions{}.top.holeDiameter * scale;
    const glm::vec3 centre = rim->transform().position();
    for (const engine::ContactPoint& contact : collision.contacts)
        if (std::abs(glm::length(contact.point - centre) - radius) < kRimReach * scale) return true;
    return false;
}

}  // namespace

// Carries the bag's physics notices and its landing timeout. It stays enabled
// when a thrower disables the bag's component, so a thrown bag keeps scoring.
// It also voices the hole: the knock of a first touch of the hole's edge and
// the drop into the hole, once each per bag.
class CornbagRelay : public engine::Component {
  public:
    explicit CornbagRelay(Cornbag& bag) : m_bag(&bag) {}

    void OnTriggerEnter(engine::Collider& other) override {
        Cornbag* bag = m_bag.Get();
        if (!bag) return;
        if (bag->m_throwed && !m_dropSounded && other.gameObject().CompareTag(kScore3Tag)) {
            m_dropSounded = true;
            if (Sounds* sounds = Sounds::instance; sounds && SoundActive()) sounds->HoleSound();
        }
        bag->HandleTriggerEnter(other);
    }
    void OnTriggerStay(engine::Collider& other) override {
        if (Cornbag* bag = m_bag.Get()) bag->HandleTriggerStay(other);
    }
    void OnCollisionEnter(const engine::Collision& collision) override {
        Cornbag* bag = m_bag.Get();
        if (!bag) return;
        CheckRim(*bag, collision);
        bag->HandleCollisionEnter(collision);
    }
    void OnCollisionStay(const engine::Collision& collision) override {
        if (Cornbag* bag = m_bag.Get()) CheckRim(*bag, collision);
    }

    engine::Coroutine LandingTimeout(float seconds) {
        co_await engine::Seconds(seconds);
        if (Cornbag* bag = m_bag.Get()) bag->OnLandingTimeout();
    }

  private:
    void CheckRim(const Cornbag& bag, const engine::Collision& collision) {
        if (m_rimSounded || m_dropSounded || !bag.m_throwed || !TouchesRim(collision)) return;
        m_rimSounded = true;
        if (Sounds* sounds = Sounds::instance; sounds && SoundActive()) sounds->RimSound();
    }

    engine::Ref<Cornbag> m_bag;
    bool m_rimSounded = false;
    bool m_dropSounded = false;
};

namespace {

// The zone value of a volume's tag, or -1 for a tag that names no zone.
std::int32_t ZoneValue(const engine::GameObject& object) {
    if (object.CompareTag(kScore0Tag)) return Cornbag::kScoreZeroZone;
    if (object.CompareTag(kScore1Tag)) return 1;
    if (object.CompareTag(kScore2Tag)) return 2;
    if (object.CompareTag(kScore3Tag)) return Cornbag::kScoreHole;
    return -1;
}

}  // namespace

glm::vec3 Cornbag::ThrowForce(glm::vec2 swipeDirection, float timeInterval, std::int32_t controlType,
                              const CornbagForceFactors& factors) {
    const float sx = swipeDirection.x;
    const float sy = swipeDirection.y;
    const float t = timeInterval;
    glm::vec3 force{sx * factors.x * kReferenceWidth, 0.0f, 0.0f};
    if (controlType != 0) {
        force.y = sy * factors.y * kReferenceHeight;
        const float d = t - 0.5f >= 0.0f ? 1.0f + std::min(t - 0.5f, 0.5f) : 1.0f;
        force.z = (sy * kReferenceHeight * 1.2f + 1.0f) * factors.z / d;
    } else {
        force.z = factors.z * (1.0f / std::max(t, 1.0f) + sy * factors.zMul * 1.2f);
    }
    return force;
}

std::int32_t Cornbag::ControlType() {
    return ApplicationManager::isInitialized() ? ApplicationManager::config().game.cohortControlType : 0;
}

float Cornbag::LandingDelay() {
    const bool fast =
        ApplicationManager::isInitialized() && ApplicationManager::config().game.cohortOpponentSpeed != 0;
    return fast ? 0.8f : 2.0f;
}

void Cornbag::SetForceFactors(const CornbagForceFactors& factors) {
    m_throwForceX = factors.x;
    m_throwForceY = factors.y;
    m_throwForceZ = factors.z;
    m_throwForceZMul = factors.zMul;
}

void Cornbag::Awake() {
    m_rb = gameObject().GetComponent<engine::Rigidbody>();
    if (!m_relay) m_relay = gameObject().AddComponent<CornbagRelay>(*this);
}

bool Cornbag::ThrowWithInput(glm::vec2 swipeDirection, float timeInterval) {
    ThrowCameraAction.Invoke();
    const glm::vec3 force = ThrowForce(swipeDirection, timeInterval, ControlType(), forceFactors());
    if (engine::Rigidbody* body = m_rb.Get()) {
        body->SetKinematic(false);  // out of the hand
        body->AddForce(force, engine::ForceMode::Force);
    }
    OnCornbagThrowed.Invoke();
    m_throwed = true;
    if (Sounds* sounds = Sounds::instance) {
        sounds->StopAudio();
        if (SoundActive()) sounds->ThrowSound();
    }
    if (engine::Component* relay = m_relay.Get()) {
        auto* carrier = static_cast<CornbagRelay*>(relay);
        carrier->StartCoroutine(carrier->LandingTimeout(m_landingTimeout));
    }
    return true;
}

void Cornbag::HandleTriggerEnter(engine::Collider& other) {
    if (m_throwed && other.gameObject().CompareTag(kGroundTag)) {
        ReportLanding();
        ReportScore(kScoreNone, transform().position());
    }
    CheckRest();
}

void Cornbag::HandleTriggerStay(engine::Collider& /*other*/) {
    CheckRest();
}

void Cornbag::HandleCollisionEnter(const engine::Collision& collision) {
    if (!m_throwed) return;
    const bool otherIsBag = collision.gameObject && collision.gameObject->CompareTag(kTag);
    if (otherIsBag && m_scored) m_scored = false;  // knocked: evaluated again at its next rest
    if (m_hasHitGround) return;
    if (!otherIsBag) {
        StopCameraAction.Invoke(this);
        PlayLandingFx();
    }
    if (isPlayer()) engine::Haptics::Play(engine::HapticPreset::HeavyImpact);
    if (Sounds* sounds = Sounds::instance) {
        sounds->StopAudio();
        if (SoundActive()) {
            // Wood (the board, or a bag lying on it) thuds; anything else is the ground.
            const bool onBoard = otherIsBag || BoardOf(collision.gameObject);
            if (onBoard)
                sounds->HitSound();
            else
                sounds->GrassSound();
            // A bag landing on the board while still moving along it slides.
            const glm::vec3 v = collision.relativeVelocity;
            if (onBoard && glm::length(glm::vec2(v.x, v.z)) > kSlideSpeed) sounds->SlidePlay();
        }
    }
    m_hasHitGround = true;
}

void Cornbag::CheckRest() {
    if (m_scored || !m_throwed) return;
    const engine::Rigidbody* body = m_rb.Get();
    if (!body || glm::length(body->velocity()) >= kRestSpeed) return;
    if (!m_landed) {
        ReportLanding();
        m_landed = true;
    }
    m_scored = true;
    EvaluateZone();
}

void Cornbag::EvaluateZone() {
    const glm::vec3 position = transform().position();
    bool changed = false;
    bool stillInZone = false;  // a volume of the bag's current zone is within reach
    for (engine::Collider* collider :
         engine::PhysicsWorld::Current().OverlapSphere(position, kZoneSearchRadius)) {
        const std::int32_t value = ZoneValue(collider->gameObject());
        if (value < 0) continue;
        if (value == score) {
            stillInZone = true;
            continue;
        }
        score = value;
        changed = true;
        if (value == kScoreHole) {
            engine::Haptics::Play(engine::HapticPreset::Success);
            if (isPlayer() && ApplicationManager::isInitialized()) {
                GameDatas& datas = ApplicationManager::datas();
                datas.cornholeCount(SaturatingAdd(datas.cornholeCount(), 1));  // marks the saved data changed
            }
            PlayLandingFx();
            ReportScore(value, position);
        } else {
            ReportScore(value, position);
            PlayLandingFx();
        }
        break;
    }
    if (changed) return;
    if (score == kScoreNone) {
        ReportScore(kScoreNone, position);
    } else if (scoreOfRest && stillInZone && ValueOf(score, position) != m_reportedValue) {
        ReportScore(score, position);  // the same zone, but the rest there is worth another value
    }
}

std::int32_t Cornbag::ValueOf(std::int32_t zone, glm::vec3 position) const {
    return scoreOfRest ? scoreOfRest(zone, position) : zone;
}

void Cornbag::ReportScore(std::int32_t zone, glm::vec3 position) {
    m_reportedValue = ValueOf(zone, position);
    OnCornBagScoreAction.Invoke(playerIndex(), idCornbag, m_reportedValue, position);
}

void Cornbag::ReportLanding() {
    m_landingReported = true;
    OnCornbagLanded.Invoke(this, isPlayer(), LandingDelay());
}

void Cornbag::OnLandingTimeout() {
    if (m_landingReported) return;
    // The bag never came to rest inside a volume nor reached the floor: end the
    // throw with the zone it lies in now. m_scored stays clear, so a later
    // real rest still evaluates (a differing zone only).
    m_landed = true;
    ReportLanding();
    EvaluateZone();
}

void Cornbag::PlayLandingFx() {
    PlayBagFxAction.Invoke(landingFx, transform().position() + glm::vec3(0.0f, kFxHeight, 0.0f));
}

}  // namespace Vantor
