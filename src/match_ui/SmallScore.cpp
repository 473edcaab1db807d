/*
 * Builds a round score marker from stacked discs, a ring and a label, and animates the label and
 * the ring apart from each other. The score and the focus each have their own tween, so a change
 * of turn does not cut off a score's punch. The plain fields hold the result even when the label
 * is missing.
 */
#include "match_ui/SmallScore.h"

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match_ui/MatchArt.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

constexpr float kUnfocusedRingScale = 2.0f;
constexpr float kRimWidth = 0.06f;  // of the marker's size
constexpr float kRimShade = 0.78f;

}  // namespace

SmallScore* SmallScore::CreateAuthored(engine::GameObject* parent, float size) {
    engine::RectTransform& root = Art::Rect(parent, "SmallScore", {0.5f, 0.5f}, {0.0f, 0.0f}, {size, size});
    engine::GameObject& object = root.gameObject();
    // An opaque face inside a darker rim: the marker reads the same over the
    // card, the sky or the board.
    constexpr glm::vec4 kFace = Art::Hex(0xEEF1F5);
    Art::Disc(object, Vantor::UI::Kit::Darker(kFace, kRimShade));
    engine::RectTransform& face = Art::Fill(&object, "Face");
    // Shrinks the stretched face by the rim on both sides: a size of 100 gives -12, so the face is
    // 88 wide with a rim of 6 all round.
    face.SetSizeDelta(glm::vec2(-2.0f * size * kRimWidth));
    Art::Disc(face.gameObject(), kFace);
    // The ring grown to scale 2 lies wholly outside the marker's square: the mask hides it.
    object.AddComponent<engine::RectMask>();

    engine::RectTransform& ring = Art::Rect(&object, "InnerStroke", {0.5f, 0.5f}, {0.0f, 0.0f}, {size, size});
    auto* stroke =
        Art::Ring(ring.gameObject(), 0.8f, {kRingColor[0], kRingColor[1], kRingColor[2], kRingColor[3]});
    ring.SetLocalScale(glm::vec2(kUnfocusedRingScale));

    engine::RectTransform& label = Art::Fill(&object, "Score");
    auto* text = Art::Label(label.gameObject(), "-", Art::kNumberFont, size * 0.62f, Art::kInk);

    auto* marker = object.AddComponent<SmallScore>();
    marker->m_scoreTxt = text;
    marker->m_innerStrokeImg = stroke;
    return marker;
}

void SmallScore::ResetInfo() {
    score = 0;
    isScored = false;
    // Stopping the punch can leave the text part-way scaled, hence the scale of 1 set below.
    m_scoreTween.Kill();
    if (engine::Text* text = m_scoreTxt.Get()) {
        text->SetText("-");
        text->rectTransform().SetLocalScale(glm::vec2(1.0f));
    }
    // Only the colour is restored; the ring's scale, and so the focus, stays as SetFocus left it.
    if (engine::UIImage* ring = m_innerStrokeImg.Get())
        ring->SetColor({kRingColor[0], kRingColor[1], kRingColor[2], kRingColor[3]});
}

void SmallScore::SetScore(std::int32_t s) {
    score = s;
    isScored = true;
    engine::Text* text = m_scoreTxt.Get();
    if (!text) return;
    text->SetText(std::to_string(s));
    m_scoreTween.Kill();
    engine::RectTransform& rect = text->rectTransform();
    // The punch swings around the scale it starts from, so a score set during an earlier punch
    // must begin from 1 or the text would settle at the wrong size.
    rect.SetLocalScale(glm::vec2(1.0f));
    m_scoreTween = engine::UiTweens::PunchScale(rect, glm::vec2(0.1f), 0.3f, 0, 0.0f);
}

void SmallScore::SetFocus(bool hasFocus) {
    engine::UIImage* ring = m_innerStrokeImg.Get();
    if (!ring) return;
    // The new tween starts from the ring's present scale, so a focus lost half-way, at 1.5, grows
    // from there to 2 without a jump.
    m_focusTween.Kill();
    m_focusTween = engine::UiTweens::Scale(ring->rectTransform(), hasFocus ? 1.0f : kUnfocusedRingScale, 0.5f)
                       .SetEase(engine::Ease::Linear);
}

}  // namespace Vantor::Scene::MainScene::UI
