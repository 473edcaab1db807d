/*
 * Builds and drives a row of page dots. BuildPagePoints gives the manager a factory, which
 * SetPageCount calls until there are enough dots. SetPageIndex then tells each dot whether it is
 * current, and the dot scales its inner circle to match. SetPageIndex reaches only dots that
 * already exist, so the count has to be set first.
 */
#include "screens/PagePoints.h"

#include <cstddef>
#include <utility>

#include "engine/tween/UiTweens.h"
#include "engine/ui/UIImage.h"
#include "ui/UiKit.h"

void PagePoint::IsCurrent(bool value) {
    m_isCurrent = value;
    // The old tween must stop before a new one or a snap, or both would drive the same scale. The
    // flag is stored first, so SnapInner uses the new state.
    m_tweener.Pause();
    if (!m_inner) return;
    if (!gameObject().activeInHierarchy()) {
        SnapInner();
        return;
    }
    m_tweener = engine::UiTweens::Scale(*m_inner, m_isCurrent ? 1.0f : 0.0f, kScaleDuration);
}

// A tween stopped halfway, say at scale 0.4, would leave the dot there, so it jumps to its end
// state.
void PagePoint::OnDisable() {
    m_tweener.Pause();
    SnapInner();
}

void PagePoint::SnapInner() {
    if (m_inner) m_inner->SetLocalScale(glm::vec2(m_isCurrent ? 1.0f : 0.0f));
}

void PagePointManager::SetPageCount(std::int32_t pageCount) {
    while (static_cast<std::int32_t>(m_points.size()) < pageCount) {
        // Both breaks are needed: when no dot can be made, the size never reaches pageCount and
        // the loop would not end.
        if (!m_pointPrefab) break;
        PagePoint* point = m_pointPrefab(&gameObject());
        if (!point) break;
        m_points.push_back(point);
    }
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        PagePoint* point = m_points[i].Get();
        if (!point) continue;
        const bool shown = static_cast<std::int32_t>(i) < pageCount;
        if (shown && spacing > 0.0f && point->m_rectTransform) {
            // Centres the shown dots: 3 pages at spacing 72 start at -72 and give -72, 0 and 72.
            const float first = -0.5f * spacing * static_cast<float>(pageCount - 1);
            point->m_rectTransform->SetAnchoredPosition({first + spacing * static_cast<float>(i), 0.0f});
        }
        point->gameObject().SetActive(shown);
    }
}

void PagePointManager::SetPageIndex(std::int32_t pageIndex) {
    for (std::size_t i = 0; i < m_points.size(); ++i)
        if (PagePoint* point = m_points[i].Get()) point->IsCurrent(static_cast<std::int32_t>(i) == pageIndex);
}

namespace Kit = Vantor::UI::Kit;

PagePoint* BuildPagePoint(engine::GameObject* parent, float diameter) {
    engine::GameObject* object =
        Kit::MakeRect(parent, "PagePoint", Kit::Anchor::Center, {0.0f, 0.0f}, {diameter, diameter});
    Kit::AddRounded(*object, Kit::Hex(0xFFFFFF, 0.55f), diameter * 0.5f)->SetRaycastTarget(false);
    const float innerSize = diameter * 0.7f;
    engine::GameObject* inner =
        Kit::MakeRect(object, "Inner", Kit::Anchor::Center, {0.0f, 0.0f}, {innerSize, innerSize});
    Kit::AddRounded(*inner, Kit::Palette::Gold, innerSize * 0.5f)->SetRaycastTarget(false);
    auto& innerRect = engine::RectTransform::Of(*inner);
    innerRect.SetPivot({0.5f, 0.5f});
    // Scale 0 matches the initial m_isCurrent of false.
    innerRect.SetLocalScale(glm::vec2(0.0f));
    auto* point = object->AddComponent<PagePoint>();
    point->m_rectTransform = &engine::RectTransform::Of(*object);
    point->m_inner = &innerRect;
    return point;
}

PagePointManager* BuildPagePoints(engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                                  float width, float diameter, float spacing) {
    engine::GameObject* object =
        Kit::MakeRect(parent, "PagePoints", anchor, position, {width, diameter + 8.0f});
    auto* manager = object->AddComponent<PagePointManager>();
    manager->spacing = spacing;
    manager->m_pointPrefab = [diameter](engine::GameObject* row) { return BuildPagePoint(row, diameter); };
    return manager;
}
