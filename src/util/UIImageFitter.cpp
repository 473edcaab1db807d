/*
 * Sizes an image to a target ratio by writing only its rectangle's size delta. FitToTarget gets
 * the ratio and the anchor area, lets UpdateRatioMode pick the controlling side, then derives the
 * other side from it. It also records the sizes it saw, which LateUpdate compares each frame to
 * decide whether to fit again.
 */
#include "util/UIImageFitter.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "util/CameraResizers.h"

namespace Vantor {

engine::RectTransform* UIImageFitter::CurrentTransform() {
    if (!m_currentTransform) m_currentTransform = &engine::RectTransform::Of(gameObject());
    return m_currentTransform.Get();
}

engine::UIImage* UIImageFitter::CurrentImage() {
    if (!m_currentImage) m_currentImage = gameObject().GetComponent<engine::UIImage>();
    return m_currentImage.Get();
}

void UIImageFitter::SetTargetType(ETargetType type) {
    if (type == m_targetType) return;
    m_targetType = type;
    FitToTarget();
}

void UIImageFitter::SetCustomSize(glm::vec2 size) {
    m_customSize = size;
    if (m_targetType == ETargetType::Custom) FitToTarget();
}

float UIImageFitter::TargetRatio() {
    glm::vec2 size{0.0f};
    switch (m_targetType) {
        case ETargetType::Sprite:
            if (engine::UIImage* image = CurrentImage(); image && !image->sprite().empty())
                size = image->sprite().size;
            break;
        case ETargetType::Texture:
            if (engine::UIImage* image = CurrentImage(); image && !image->sprite().empty()) {
                const engine::TextureStore& store = engine::TextureStore::Current();
                size = {static_cast<float>(store.width(image->sprite().texture)),
                        static_cast<float>(store.height(image->sprite().texture))};
            }
            break;
        case ETargetType::Custom:
            size = m_customSize;
            break;
    }
    // Written as a negated test so that NaN is rejected along with zero and negative areas. An
    // empty sprite leaves the size at zero and ends here too.
    if (!(size.x * size.y > 0.0f)) return -1.0f;
    return size.x / size.y;
}

bool UIImageFitter::GetAnchorsSize(glm::vec2& size) {
    engine::RectTransform* rect = CurrentTransform();
    const engine::RectTransform* parent = rect->parentRect();
    if (!parent) return false;
    // A 400 × 300 parent with anchors from 0.25 to 0.75 on both axes gives 200 × 150.
    size = parent->size() * (rect->anchorMax() - rect->anchorMin());
    // A zero product passes, because UpdateRatioMode handles an axis whose anchors coincide.
    return size.x * size.y >= 0.0f;
}

void UIImageFitter::UpdateRatioMode(glm::vec2 anchorSize, float anchorRatio) {
    if (anchorSize.x == 0.0f)
        m_ratioMode = ERatioMode::HeightControlsWidth;
    else if (anchorSize.y == 0.0f)
        m_ratioMode = ERatioMode::WidthControlsHeight;
    else if (anchorRatio > anchorSize.x / anchorSize.y)
        m_ratioMode = ERatioMode::WidthControlsHeight;
    else if (anchorRatio < anchorSize.x / anchorSize.y)
        m_ratioMode = ERatioMode::HeightControlsWidth;
}

float UIImageFitter::GetAnchoredDeltaSize(float size, glm::vec2 maxSize, int axis) {
    return size - maxSize[axis];
}

void UIImageFitter::FitToTarget() {
    engine::RectTransform* rect = CurrentTransform();
    const float ratio = TargetRatio();
    glm::vec2 area{0.0f};
    const bool fits = ratio > 0.0f && GetAnchorsSize(area);
    // Recorded before the early return, so a parent of unchanged size does not trigger another
    // attempt every frame.
    if (const engine::RectTransform* parent = rect->parentRect()) m_seenParentSize = parent->size();
    if (!fits) {
        m_seenSize = rect->size();
        return;
    }
    UpdateRatioMode(area, ratio);
    const glm::vec2 current = area + rect->sizeDelta();
    const bool widthControls = m_ratioMode == ERatioMode::WidthControlsHeight;
    const int axis = widthControls ? 0 : 1;
    // Settled means the controlling side already fills the area and the ratio matches within
    // tolerance; the size delta is then left alone.
    const bool settled = current[axis] == area[axis] && current.y != 0.0f &&
                         CameraFit::Approximately(current.x / current.y, ratio);
    if (!settled) {
        if (widthControls)
            rect->SetSizeDelta({0.0f, GetAnchoredDeltaSize(area.x / ratio, area, 1)});
        else
            rect->SetSizeDelta({GetAnchoredDeltaSize(area.y * ratio, area, 0), 0.0f});
    }
    // Read after the write, so the fitter's own change is not taken for a new one in LateUpdate.
    m_seenSize = rect->size();
}

void UIImageFitter::LateUpdate() {
    engine::RectTransform* rect = CurrentTransform();
    const engine::RectTransform* parent = rect->parentRect();
    const glm::vec2 parentSize = parent ? parent->size() : glm::vec2(-1.0f);
    if (rect->size() != m_seenSize || parentSize != m_seenParentSize) FitToTarget();
}

}  // namespace Vantor
