#include "screens/TurningItemView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIImage.h"
#include "match/ItemModels.h"
#include "match/ItemPictures.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

// Angles sampled around the turn when framing: the view must hold the model
// whichever side faces the camera.
constexpr int kFramingSamples = 12;
constexpr float kFramingMargin = 0.07f;

// Where the camera looks from (towards the model): a bag from above at a
// slant, a board from its front end, a figure from the front, a little above.
glm::vec3 ViewDirection(UnlockableContentType type) {
    switch (type) {
        case UnlockableContentType::BOARD:
            return {0.0f, -0.7f, 1.0f};
        case UnlockableContentType::CHARACTER:
            return {0.0f, -0.2f, 1.0f};
        case UnlockableContentType::BAG:
        default:
            return {0.0f, -0.9f, 0.75f};
    }
}

glm::quat Turn(float angle) {
    return glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f));
}

struct Bounds {
    glm::vec3 low{std::numeric_limits<float>::max()};
    glm::vec3 high{std::numeric_limits<float>::lowest()};
    bool empty() const { return low.x > high.x; }
    glm::vec3 centre() const { return (low + high) * 0.5f; }
};

Bounds WorldBounds(const engine::GameObject& root) {
    Bounds bounds;
    engine::ForEachSnapshotMesh(root, [&bounds](const engine::MeshRenderer& renderer) {
        const glm::mat4 model = renderer.transform().localToWorldMatrix();
        for (const engine::MeshVertex& vertex : renderer.mesh->vertices) {
            const glm::vec3 p(model * glm::vec4(vertex.position, 1.0f));
            bounds.low = glm::min(bounds.low, p);
            bounds.high = glm::max(bounds.high, p);
        }
    });
    return bounds;
}

// The largest distance of a mesh vertex from the origin.
float Radius(const engine::GameObject& root) {
    float radius = 0.0f;
    engine::ForEachSnapshotMesh(root, [&radius](const engine::MeshRenderer& renderer) {
        const glm::mat4 model = renderer.transform().localToWorldMatrix();
        for (const engine::MeshVertex& vertex : renderer.mesh->vertices)
            radius = std::max(radius, glm::length(glm::vec3(model * glm::vec4(vertex.position, 1.0f))));
    });
    return radius;
}

}  // namespace

void TurningItemView::Show(const UnlockableContentScriptable& item) {
    Release();
    m_item = item;
    m_pending = true;
}

void TurningItemView::Clear() {
    Release();
    m_item.reset();
    m_pending = false;
}

void TurningItemView::OnEnable() {
    // Built in this frame's late pass, so an opening followed at once by a new
    // item builds only that item.
    if (m_item && !isTurning()) m_pending = true;
}

void TurningItemView::OnDisable() {
    Release();
}

void TurningItemView::OnDestroy() {
    Release();
}

void TurningItemView::ShowFallback() {
    engine::UIImage* picture = image.Get();
    if (picture == nullptr || !m_item) return;
    const engine::Sprite still = ItemPictures::PictureOf(*m_item);
    picture->SetSprite(still);
    picture->SetColor(still.empty() ? m_item->color : glm::vec4(1.0f));
}

void TurningItemView::Present() {
    if (!m_item) return;
    // Headless, or a throw effect (a burst has no meshes to turn): the still
    // picture, or the item's colour when there is none.
    if (!engine::SnapshotRenderer::Current() || !engine::Runtime::HasCurrent() ||
        m_item->contentType == UnlockableContentType::FX) {
        ShowFallback();
        return;
    }

    // Inactive from the start: the model's renderers never enable, so the
    // main frame never draws it.
    engine::GameObject* stage = engine::GameObject::Create("TurningItemStage");
    stage->SetActive(false);
    engine::GameObject* turntable = engine::GameObject::Create("Turntable", stage);
    engine::GameObject* model = ItemModels::Build(*m_item, turntable);
    const Bounds bounds = WorldBounds(*stage);
    if (model == nullptr || bounds.empty()) {
        engine::Runtime::Current().Destroy(stage);
        ShowFallback();
        return;
    }
    // Centre the model on the turntable's axis so it turns in place.
    model->transform().SetLocalPosition(model->transform().localPosition() - bounds.centre());

    // One camera distance for the whole turn: the farthest any angle needs.
    const glm::vec3 direction = glm::normalize(ViewDirection(m_item->contentType));
    float distance = 0.0f;
    engine::SnapshotView view;
    for (int sample = 0; sample < kFramingSamples; ++sample) {
        turntable->transform().SetLocalRotation(
            Turn(glm::two_pi<float>() * static_cast<float>(sample) / kFramingSamples));
        const engine::SnapshotView framed = engine::SnapshotView::Framing(*stage, direction, kFramingMargin);
        distance = std::max(distance, glm::length(framed.eye - framed.target));
        view = framed;
    }
    const float radius = Radius(*stage);
    view.target = glm::vec3(0.0f);
    view.eye = -direction * distance;
    view.nearClipPlane = std::max(distance - radius, 0.01f);
    view.farClipPlane = distance + radius;

    m_request = {};
    m_request.width = kPictureSize;
    m_request.height = kPictureSize;
    m_request.view = view;
    m_request.background = glm::vec4(0.0f);
    m_angle = 0.0f;
    m_sinceRedraw = 0.0f;
    m_redraws = 0;
    turntable->transform().SetLocalRotation(Turn(m_angle));

    m_texture = engine::RenderToTexture(*stage, m_request);
    if (m_texture == 0) {
        engine::Runtime::Current().Destroy(stage);
        ShowFallback();
        return;
    }
    m_store = &engine::TextureStore::Current();
    m_stage = stage;
    m_turntable = turntable;
    if (engine::UIImage* picture = image.Get()) {
        engine::Sprite sprite = engine::Sprite::FromTexture(m_texture);
        sprite.size = {static_cast<float>(kPictureSize), static_cast<float>(kPictureSize)};
        picture->SetSprite(sprite);
        picture->SetColor(glm::vec4(1.0f));
    }
}

void TurningItemView::LateUpdate() {
    if (m_pending) {
        m_pending = false;
        Present();
        return;
    }
    engine::GameObject* turntable = m_turntable.Get();
    if (!isTurning() || turntable == nullptr) return;
    const float delta = engine::Time::unscaledDeltaTime();
    m_angle = std::fmod(m_angle + kTurnSpeed * delta, glm::two_pi<float>());
    m_sinceRedraw += delta;
    if (m_sinceRedraw < 1.0f / kRedrawRate) return;
    m_sinceRedraw = std::fmod(m_sinceRedraw, 1.0f / kRedrawRate);
    turntable->transform().SetLocalRotation(Turn(m_angle));
    if (&engine::TextureStore::Current() != m_store ||
        !engine::RenderIntoTexture(*m_stage.Get(), m_request, m_texture)) {
        // The renderer or the texture went away: show what a headless run shows.
        Release();
        ShowFallback();
        return;
    }
    ++m_redraws;
}

void TurningItemView::Release() {
    if (engine::GameObject* stage = m_stage.Get(); stage != nullptr && engine::Runtime::HasCurrent())
        engine::Runtime::Current().Destroy(stage);
    m_stage.Reset();
    m_turntable.Reset();
    if (m_texture != 0) {
        engine::TextureStore& store = engine::TextureStore::Current();
        if (&store == m_store && store.width(m_texture) == kPictureSize &&
            store.height(m_texture) == kPictureSize)
            store.Release(m_texture);
        m_texture = 0;
        m_store = nullptr;
        if (engine::UIImage* picture = image.Get()) picture->SetSprite({});
    }
}

}  // namespace Vantor::Scene::MainScene::UI
