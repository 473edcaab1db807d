/*
 * Turns the current swipe preview into an arc of dots with a landing ring, and a rejected swipe
 * into a short floating hint. CreateAuthored builds the hidden objects and hands them to the
 * component, which from then on only moves, recolours and switches them. The arc is worked out
 * afresh from the bag in each LateUpdate and keeps no state of its own. The hint starts from the
 * rejection event and then runs on a countdown, m_hintLeft, which the same LateUpdate drains.
 * Disabling the component clears both.
 */
#include "match_ui/AimFeedback.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "flow/GameManager.h"
#include "match/Level.h"
#include "match/PlayerCornbagScript.h"
#include "match/Thrower.h"
#include "match_ui/GamePanel.h"
#include "match_ui/MatchArt.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

using Verdict = Vantor::PlayerCornbagScript::SwipeVerdict;

// The lane's tuning (see BagTemplates.h): straight classic swipes of these
// forward lengths (reference pixels) reach the board's front and back edges.
constexpr float kFrontEdgeSwipe = 460.0f;
// Has to stay above kFrontEdgeSwipe: the gap between the two forces is the divisor that turns
// force into metres.
constexpr float kBackEdgeSwipe = 550.0f;
constexpr float kFrontEdgeDistance = 8.2f;  // m from the throwing line
constexpr float kBoardLength = 1.22f;       // m
constexpr float kHandAhead = 0.5f;          // the bag waits this far ahead of the line
constexpr float kLandingDrop = 0.85f;       // m below the held bag: about the board's face
constexpr float kArcStartAbove = 170.0f;    // canvas units above the bag where the dots begin
constexpr float kArcBow = 0.12f;            // the arc's bow, a share of its length
// Both edge swipes are evaluated with this same duration, so only their lengths make their forces
// differ.
constexpr float kReferenceSwipeTime = 0.2f;

constexpr float kNearDot = 46.0f;  // canvas units, the dot nearest the bag
constexpr float kFarDot = 22.0f;
constexpr float kTargetSize = 120.0f;
constexpr glm::vec4 kPill{0.07f, 0.10f, 0.17f, 0.70f};
constexpr glm::vec4 kDotThrow{1.0f, 1.0f, 1.0f, 0.85f};
constexpr glm::vec4 kDotShort{0.85f, 0.88f, 0.92f, 0.40f};
constexpr glm::vec2 kHintSize{700.0f, 150.0f};
constexpr float kHintAbove = 220.0f;  // over the finger, so the finger does not hide it

// Anchored at the parent's bottom-left corner with the pivot in the middle, so an anchored
// position is the canvas point of the element's centre. UpdateArc and ShowHint write canvas
// coordinates straight into it.
engine::RectTransform& Centred(engine::GameObject* parent, const char* name, glm::vec2 size) {
    engine::RectTransform& rect = Art::Rect(parent, name, {0.0f, 0.0f}, {0.0f, 0.0f}, size);
    rect.SetPivot({0.5f, 0.5f});
    return rect;
}

// Where the swipe would bring the bag down, relative to the held bag (world
// metres: x sideways, z down the lane).
glm::vec2 LandingOffset(const Vantor::PlayerCornbagScript& bag,
                        const Vantor::PlayerCornbagScript::SwipePreview& preview, float elapsed) {
    const Vantor::CornbagForceFactors factors = bag.forceFactors();
    // The live swipe uses the control type in force, while the two edge swipes below pass 0,
    // because the edge lengths were tuned for classic throws.
    const std::int32_t control = Vantor::Cornbag::ControlType();
    const glm::vec3 force = Vantor::Cornbag::ThrowForce(preview.direction, elapsed, control, factors);
    const float front =
        Vantor::Cornbag::ThrowForce({0.0f, kFrontEdgeSwipe / Vantor::Cornbag::kReferenceHeight},
                                    kReferenceSwipeTime, 0, factors)
            .z;
    const float back = Vantor::Cornbag::ThrowForce({0.0f, kBackEdgeSwipe / Vantor::Cornbag::kReferenceHeight},
                                                   kReferenceSwipeTime, 0, factors)
                           .z;
    // Equal edge forces would divide by zero here, and a force with no forward part would do so in
    // the drift. Both cases fall back to a point one metre straight ahead.
    if (back <= front || force.z <= 0.0f) return {0.0f, 1.0f};
    // Linear between the edges and extended beyond them. A forward force halfway between front and
    // back gives 8.2 + 0.5 × 1.22 = 8.81 m from the line, which is 8.31 m from the held bag once
    // kHandAhead is taken off.
    const float fromLine = kFrontEdgeDistance + (force.z - front) / (back - front) * kBoardLength;
    const float along = std::clamp(fromLine - kHandAhead, 1.0f, 16.0f);
    // The drift is scaled by the clamped distance, so the direction survives the clamp: a sideways
    // force a tenth of the forward one, at 8 m, lands 0.8 m to the side.
    return {along * force.x / force.z, along};
}

}  // namespace

std::string AimFeedback::HintFor(Verdict verdict) {
    switch (verdict) {
        case Verdict::TooShort:
            return "Swipe longer";
        case Verdict::TooSlow:
            return "Faster";
        case Verdict::NotUpward:
            return "Swipe up";
        case Verdict::Throw:
            break;
    }
    // Reached for Throw, and the empty text makes ShowHint return without showing anything.
    return {};
}

// The cast yields null for a bag of another type, which is how the opponent's turn is filtered
// out. The input switch is not tested here; UpdateArc checks it before calling.
Vantor::PlayerCornbagScript* AimFeedback::CurrentPlayerBag() {
    Vantor::GameManager* manager = Vantor::GameManager::Instance();
    Vantor::Level* level = manager ? manager->CurrentLevel() : nullptr;
    if (!level) return nullptr;
    auto* bag = dynamic_cast<Vantor::PlayerCornbagScript*>(level->m_actualCornbag.Get());
    if (!bag || bag->m_throwed || !bag->enabled() || !bag->gameObject().activeInHierarchy()) return nullptr;
    return bag;
}

AimFeedback* AimFeedback::CreateAuthored(engine::GameObject* parent) {
    engine::GameObject* root = &Art::Fill(parent, "AimFeedback").gameObject();

    engine::GameObject* arc = &Art::Fill(root, kArcName).gameObject();
    // The component sits on the root, not on the arc or the hint, since it has to switch those two
    // on and off itself.
    auto* feedback = root->AddComponent<AimFeedback>();
    for (std::size_t i = 0; i < kDotCount; ++i) {
        engine::RectTransform& dot = Centred(arc, "Dot", glm::vec2(kNearDot));
        dot.gameObject().SetName("Dot" + std::to_string(i));
        Art::Disc(dot.gameObject(), kDotThrow)->SetRaycastTarget(false);
        feedback->m_dots[i] = &dot;
    }
    engine::RectTransform& target = Centred(arc, "Target", glm::vec2(kTargetSize));
    Art::Ring(target.gameObject(), 0.62f, Art::kGold)->SetRaycastTarget(false);
    arc->SetActive(false);

    engine::RectTransform& hint = Centred(root, kHintName, kHintSize);
    // A corner radius of half the height, 75 of 150, makes the ends full half circles.
    Art::Rounded(hint.gameObject(), kHintSize.y * 0.5f, kPill)->SetRaycastTarget(false);
    auto* group = hint.gameObject().AddComponent<engine::CanvasGroup>();
    engine::RectTransform& textRect = Art::Fill(&hint.gameObject(), "Text");
    // The text stretches with the pill, so the negative delta is an inset: 700 × 150 leaves 640 ×
    // 130 for the words.
    textRect.SetSizeDelta({-60.0f, -20.0f});
    engine::Text* text = Art::Label(textRect.gameObject(), "", Art::kTitleFont, 84.0f, Art::kWhite);
    text->SetBestFit(true, 48.0f);
    text->SetOutline(Art::kInk, 5.0f);
    text->SetRaycastTarget(false);
    hint.gameObject().SetActive(false);

    feedback->m_arc = arc;
    feedback->m_target = &target;
    feedback->m_hint = &hint;
    feedback->m_hintText = text;
    feedback->m_hintGroup = group;
    return feedback;
}

void AimFeedback::Awake() {
    Track(Vantor::PlayerCornbagScript::OnSwipeRejected.Subscribe(
        [this](Verdict verdict, glm::vec2 at) { ShowHint(verdict, at); }));
}

void AimFeedback::OnDisable() {
    // The countdown is cleared along with the objects, so a hint cut short does not resume when
    // the component is enabled again.
    SetArcShown(false);
    m_hintLeft = 0.0f;
    if (engine::RectTransform* hint = m_hint.Get()) hint->gameObject().SetActive(false);
}

void AimFeedback::LateUpdate() {
    UpdateArc();
    UpdateHint();
}

bool AimFeedback::isArcShown() const {
    const engine::GameObject* arc = m_arc.Get();
    return arc && arc->activeInHierarchy();
}

bool AimFeedback::isHintShown() const {
    const engine::RectTransform* hint = m_hint.Get();
    return hint && hint->gameObject().activeInHierarchy();
}

std::string AimFeedback::shownHint() const {
    const engine::Text* text = m_hintText.Get();
    return isHintShown() && text ? text->text() : std::string();
}

void AimFeedback::SetArcShown(bool shown) {
    // SetActive is called only on a change, as UpdateArc asks for a state every frame.
    if (engine::GameObject* arc = m_arc.Get())
        if (arc->activeSelf() != shown) arc->SetActive(shown);
}

void AimFeedback::ShowHint(Verdict verdict, glm::vec2 screenPoint) {
    const std::string text = HintFor(verdict);
    engine::RectTransform* hint = m_hint.Get();
    engine::Text* label = m_hintText.Get();
    // The subscription outlives a disable, so a rejection can arrive while the display is hidden;
    // it is dropped here.
    if (text.empty() || !hint || !label || !gameObject().activeInHierarchy()) return;
    label->SetText(text);
    // Over the finger, kept whole inside the safe area.
    const glm::vec2 canvas =
        engine::Canvas::MappingFor(engine::Canvas::kReferenceResolution).ToCanvas(screenPoint);
    const glm::vec2 reference = engine::Canvas::kReferenceResolution;
    const glm::vec2 half = kHintSize * 0.5f;
    const float side = Vantor::UI::Kit::Layout::MarginSide;
    // The limits apply to the pill's centre, hence the added half size (350 × 75). A touch at
    // height 500 puts the centre at 720; high touches stop at 0.7 × 2688 = 1881.6, which leaves
    // room for the upward drift.
    m_hintAnchor = {std::clamp(canvas.x, side + half.x, reference.x - side - half.x),
                    std::clamp(canvas.y + kHintAbove, Vantor::UI::Kit::Layout::MarginBottom + half.y,
                               reference.y * 0.7f)};
    hint->SetAnchoredPosition(m_hintAnchor);
    hint->gameObject().SetActive(true);
    if (engine::CanvasGroup* group = m_hintGroup.Get()) group->SetAlpha(1.0f);
    // A second rejection while a hint shows replaces its text and place and restarts the full
    // time.
    m_hintLeft = kHintDuration;
}

void AimFeedback::UpdateHint() {
    engine::RectTransform* hint = m_hint.Get();
    if (!hint || m_hintLeft <= 0.0f) return;
    m_hintLeft -= engine::Time::deltaTime();
    if (m_hintLeft <= 0.0f) {
        m_hintLeft = 0.0f;
        hint->gameObject().SetActive(false);
        return;
    }
    // Goes from 0 to 1 over the hint's life. With 0.175 s left it is 0.825, so the hint has risen
    // 49.5 units, and its alpha is 0.175 / 0.35 = 0.5.
    const float shown = 1.0f - m_hintLeft / kHintDuration;
    hint->SetAnchoredPosition(m_hintAnchor + glm::vec2(0.0f, kHintRise * shown));
    if (engine::CanvasGroup* group = m_hintGroup.Get())
        group->SetAlpha(std::min(1.0f, m_hintLeft / kHintFade));
}

// Where the dots start: the bag in the player's hand while the arm holds it
// (the bag's own body waits lower, out of the long lens), else the bag.
glm::vec3 AimFeedback::ArcStart(const Vantor::PlayerCornbagScript& bag) {
    const engine::GameObject* spawn = bag.gameObject().parent();
    const Vantor::Thrower* arm = spawn ? spawn->GetComponent<Vantor::Thrower>() : nullptr;
    // The arm's held bag counts only if the arm is holding this very bag; otherwise the dots would
    // start from another bag's place.
    const engine::GameObject* inHand = arm && arm->bag() == &bag ? arm->heldBag() : nullptr;
    if (inHand && inHand->activeInHierarchy()) return inHand->transform().position();
    return bag.transform().position();
}

void AimFeedback::UpdateArc() {
    Vantor::GameManager* manager = Vantor::GameManager::Instance();
    Vantor::PlayerCornbagScript* bag = manager && manager->canInput ? CurrentPlayerBag() : nullptr;
    const std::optional<Vantor::PlayerCornbagScript::SwipePreview> preview =
        bag ? bag->CurrentPreview() : std::nullopt;
    // A swipe that is too short or too slow still has a forward direction worth drawing; one that
    // is not upward has none, so the arc goes away.
    if (!preview || preview->verdict == Verdict::NotUpward) {
        SetArcShown(false);
        return;
    }
    // The landing offset is measured from the bag's own body, even when the dots start from the
    // copy in the hand.
    const glm::vec3 held = bag->transform().position();
    const glm::vec2 landing = LandingOffset(*bag, *preview, bag->swipeElapsed());
    const std::optional<glm::vec2> from = GamePanel::WorldToCanvas(ArcStart(*bag));
    const std::optional<glm::vec2> to =
        GamePanel::WorldToCanvas(held + glm::vec3(landing.x, -kLandingDrop, landing.y));
    // Either end may have no canvas point, and a curve needs both.
    if (!from || !to) {
        SetArcShown(false);
        return;
    }
    // Drawn on the screen rather than in the world, so the dots stay evenly
    // spaced: from just above the bag to where it would come down, bowed
    // upwards like a toss.
    const glm::vec2 p0 = *from + glm::vec2(0.0f, kArcStartAbove);
    const glm::vec2 p2 = *to;
    // Control point of a quadratic curve, raised above the midpoint. For ends 1000 units apart it
    // is lifted 120, and the curve itself bows by half of that, 60.
    const glm::vec2 p1 = (p0 + p2) * 0.5f + glm::vec2(0.0f, kArcBow * glm::length(p2 - p0));
    const bool throws = preview->verdict == Verdict::Throw;
    const glm::vec4 colour = throws ? kDotThrow : kDotShort;
    for (std::size_t i = 0; i < kDotCount; ++i) {
        engine::RectTransform* dot = m_dots[i].Get();
        if (!dot) continue;
        // Runs from 0 to 0.9, so the last dot stops short of the landing point, where the ring is
        // drawn. Its size there is 46 - 24 × 0.9 = 24.4.
        const float t = static_cast<float>(i) / static_cast<float>(kDotCount);
        const float u = 1.0f - t;
        dot->SetAnchoredPosition(u * u * p0 + 2.0f * u * t * p1 + t * t * p2);
        dot->SetSizeDelta(glm::vec2(kNearDot + (kFarDot - kNearDot) * t));
        if (auto* image = dot->gameObject().GetComponent<engine::UIImage>()) image->SetColor(colour);
    }
    if (engine::RectTransform* target = m_target.Get()) {
        // The ring is a child of the arc, so it shows only when the arc does too, and only for a
        // swipe that would throw.
        target->gameObject().SetActive(throws);
        target->SetAnchoredPosition(p2);
    }
    SetArcShown(true);
}

}  // namespace Vantor::Scene::MainScene::UI
