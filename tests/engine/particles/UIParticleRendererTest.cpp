/*
 * Checks one particle system drawn through a UIParticleRenderer on a canvas: its quad must follow
 * the RectTransform, be scaled from canvas units to window pixels, fade with the CanvasGroup and
 * leave the billboard list empty.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticleRenderer.h"
#include "engine/render/DrawLists.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Screen.h"

namespace {

TEST(UIParticleRenderer, DrawsInsideTheCanvasInCanvasUnitsWithGroupAlpha) {
    engine::Runtime runtime;
    engine::Screen::SetSize(414, 896);  // a third of the reference canvas
    engine::GameObject* root = engine::GameObject::Create("canvas");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    engine::GameObject* fx = engine::GameObject::Create("coins", root);
    // Anchored at the canvas centre and moved 300 units to the right, which is 100 pixels at this
    // window size.
    engine::RectTransform::Of(*fx).Place({0.5f, 0.5f}, {300, 0}, {100, 100});
    auto* ps = fx->AddComponent<engine::ParticleSystem>();
    ps->main.startSpeed = 0.0f;
    ps->main.startSize = 30.0f;
    ps->main.startColor = {1, 0.8f, 0.2f, 1};
    ps->shape.type = engine::ParticleSystem::ShapeType::Point;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, 1}};
    fx->AddComponent<engine::UIParticleRenderer>();
    // Adding the renderer is enough to switch the render space; no frame has run yet.
    EXPECT_EQ(ps->main.renderSpace, engine::ParticleSystem::RenderSpace::Overlay);

    engine::DrawLists::Current().Clear();
    runtime.Frame(0.125);
    const auto& vertices = engine::DrawLists::Current().overlay.vertices();
    // A system that also drew itself would add four more vertices.
    ASSERT_EQ(vertices.size(), 4u);  // the renderer's only quad
    // Pivot at canvas (621 + 300, 1344) → window (307, 448); 30 units → 10 px.
    EXPECT_NEAR(vertices[0].position.x, 302.0f, 1e-3f);
    EXPECT_NEAR(vertices[0].position.y, 443.0f, 1e-3f);
    EXPECT_NEAR(vertices[2].position.x, 312.0f, 1e-3f);
    EXPECT_NEAR(vertices[2].position.y, 453.0f, 1e-3f);
    // The group's 0.5 multiplies the particle's alpha of 1, while green keeps its 0.8, so fading
    // does not darken the colour.
    EXPECT_NEAR(vertices[0].color.a, 0.5f, 1e-6f);
    EXPECT_NEAR(vertices[0].color.g, 0.8f, 1e-6f);
    EXPECT_TRUE(engine::DrawLists::Current().billboards.empty());
    engine::DrawLists::Current().Clear();
}

}  // namespace
