#pragma once
// Keeps a UI image at its own aspect ratio inside the area spanned by its
// anchors: the image fills the area's width or height, whichever keeps the
// whole picture inside, and the other side follows the ratio (a 100 × 50
// picture in a 300 × 300 area becomes 300 × 150). The ratio comes from the
// image's sprite, its texture, or a custom size. Only the size delta is
// changed; anchors, pivot and position stay the template's.
//
// The fit runs when the fitter is enabled, when the target type changes, on
// SetDirty() and whenever the rectangle or its parent changes size.
// Main thread only.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class UIImage;
}  // namespace engine

namespace Vantor {

class UIImageFitter : public engine::Component {
  public:
    enum class ERatioMode { WidthControlsHeight = 0, HeightControlsWidth = 1 };
    enum class ETargetType { Sprite = 0, Texture = 1, Custom = 2 };

    ETargetType TargetType() const { return m_targetType; }
    void SetTargetType(ETargetType type);
    const glm::vec2& CustomSize() const { return m_customSize; }
    void SetCustomSize(glm::vec2 size);
    ERatioMode RatioMode() const { return m_ratioMode; }
    engine::RectTransform* CurrentTransform();
    engine::UIImage* CurrentImage();
    // Width ÷ height of the target, −1 when there is none or its area is not positive.
    float TargetRatio();

    void SetDirty() { FitToTarget(); }
    void FitToTarget();
    // The area spanned by the anchors inside the parent; false without a UI
    // parent or when the area's product is negative.
    bool GetAnchorsSize(glm::vec2& size);
    void UpdateRatioMode(glm::vec2 anchorSize, float anchorRatio);
    // The size delta along `axis` that gives that axis `size` in an area of `maxSize`.
    static float GetAnchoredDeltaSize(float size, glm::vec2 maxSize, int axis);

    void OnEnable() override { FitToTarget(); }
    void LateUpdate() override;

  private:
    ERatioMode m_ratioMode = ERatioMode::WidthControlsHeight;
    ETargetType m_targetType = ETargetType::Sprite;
    glm::vec2 m_customSize{100.0f, 100.0f};
    engine::Ref<engine::RectTransform> m_currentTransform;
    engine::Ref<engine::UIImage> m_currentImage;
    // What the last fit saw, to notice size changes.
    glm::vec2 m_seenSize{-1.0f}, m_seenParentSize{-1.0f};
};

}  // namespace Vantor
