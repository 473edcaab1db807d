#pragma once
// The row of page dots under the shop's pages. PagePointManager keeps one
// PagePoint per page: SetPageCount makes dots from its template as needed
// (dots are never destroyed, extra ones are only hidden) and SetPageIndex
// marks the current one. A PagePoint's inner dot grows to scale 1 when it
// becomes current and shrinks to 0 otherwise, over 0.5 s while it is shown
// and at once while it is hidden. Both live as long as the shop. Built by
// BuildPagePoints. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

class PagePoint : public engine::Component {
  public:
    static constexpr float kScaleDuration = 0.5f;

    // ---- editor fields ----
    engine::Ref<engine::RectTransform> m_rectTransform;
    engine::Ref<engine::RectTransform> m_inner;  // grows and shrinks
    engine::Tween m_tweener;                     // the running scale tween

    bool IsCurrent() const { return m_isCurrent; }
    void IsCurrent(bool value);

    void OnDisable() override;

  private:
    void SnapInner();

    bool m_isCurrent = false;
};

class PagePointManager : public engine::Component {
  public:
    // ---- editor fields ----
    // Makes one dot under the given parent (the manager's object).
    std::function<PagePoint*(engine::GameObject* parent)> m_pointPrefab;
    std::vector<engine::Ref<PagePoint>> m_points;
    // Canvas units between the centres of shown dots, centred on the manager;
    // 0 leaves the dots where they are.
    float spacing = 0.0f;

    // Enough dots for `pageCount`; the first `pageCount` shown, the rest hidden.
    void SetPageCount(std::int32_t pageCount);
    // IsCurrent = (dot index == pageIndex) for every dot.
    void SetPageIndex(std::int32_t pageIndex);
};

// The style kit's dot: a pale ring-dot with a gold inner dot, `diameter` wide.
PagePoint* BuildPagePoint(engine::GameObject* parent, float diameter = 44.0f);
// A centred row of dots (spacing in canvas units between centres) named
// "PagePoints", placed at `position` from `anchor`; no dots until SetPageCount.
PagePointManager* BuildPagePoints(engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                                  float width, float diameter = 44.0f, float spacing = 72.0f);
