#include "match/ItemPictures.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/mesh/Shapes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Snapshot.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/SpriteCache.h"
#include "match/ItemModels.h"

namespace Vantor {

namespace {

using Cache = engine::SpriteCache<std::string>;

// Created on first use, so no cache exists until a picture is asked for, found or counted.
Cache& Pictures() {
    static Cache cache(ItemPictures::kMaxCachedPictures);
    return cache;
}

void AppendColor(std::string& key, const glm::vec4& c) {
    char text[48];
    // Four decimals tell colours apart finely enough for a picture; two that round alike share
    // one. Components from 0 to 1 need 28 characters, well within the buffer, and snprintf cuts
    // off longer text.
    std::snprintf(text, sizeof text, "|%.4f,%.4f,%.4f,%.4f", static_cast<double>(c.r),
                  static_cast<double>(c.g), static_cast<double>(c.b), static_cast<double>(c.a));
    key += text;
}

// Everything the model's look depends on.
std::string LookKey(const UnlockableContentScriptable& item) {
    // Any new item field that changes a model must be added to this key, or items differing only
    // in that field would share a picture.
    std::string key =
        std::to_string(static_cast<int>(item.contentType)) + "|" + item.contentToLoad + "|" + item.pattern;
    AppendColor(key, item.color);
    // The markers record which optional colour is present. Without them, an item with only a
    // second colour and one with only an accent of the same value would get equal keys.
    key += item.secondColor ? "|2" : "|-";
    if (item.secondColor) AppendColor(key, *item.secondColor);
    key += item.accentColor ? "|3" : "|-";
    if (item.accentColor) AppendColor(key, *item.accentColor);
    return key;
}

// Where the picture's camera looks from (towards the model) for each kind:
// a bag lying flat from above at a slant, a board in three-quarter view from
// its front end, a figure and a burst from the front, slightly above.
glm::vec3 ViewDirection(UnlockableContentType type) {
    switch (type) {
        case UnlockableContentType::BOARD:
            return {-0.55f, -0.75f, 0.9f};
        case UnlockableContentType::CHARACTER:
            return {-0.25f, -0.2f, 1.0f};
        case UnlockableContentType::FX:
            return {0.0f, -0.25f, 1.0f};
        case UnlockableContentType::BAG:
        default:
            return {-0.3f, -1.0f, 0.55f};
    }
}

bool HasMeshes(const engine::GameObject& root) {
    bool found = false;
    engine::ForEachSnapshotMesh(root, [&found](const engine::MeshRenderer&) { found = true; });
    return found;
}

// A still of a burst: beads on three rings around a bright core, in the
// item's colour and its second colour (or a lighter tint).
void BuildBurstStill(const UnlockableContentScriptable& item, engine::GameObject* parent) {
    const glm::vec4 first = item.color;
    // Without a second colour the item's colour is moved 55% of the way to white, so neighbouring
    // beads still differ.
    const glm::vec4 second = item.secondColor.value_or(glm::mix(item.color, glm::vec4(1.0f), 0.55f));
    // One sphere mesh serves the core and all 30 beads; scale and material make the difference.
    auto bead = std::make_shared<engine::Mesh>(engine::shapes::Sphere(1.0f, 16, 8));
    auto* still = engine::GameObject::Create("BurstStill", parent);
    auto* core = engine::GameObject::Create("Core", still);
    core->AddComponent<engine::MeshRenderer>(bead, engine::Material{second});
    core->transform().SetLocalScale(glm::vec3(0.1f));
    struct Ring {
        int count;
        float radius, size, turn;
    };
    // `turn` is measured in bead steps: 0.3 on the ring of ten rotates it by 0.3 * 36 = 10.8
    // degrees, so beads on different rings do not line up in spokes.
    constexpr Ring kRings[] = {{6, 0.22f, 0.055f, 0.0f}, {10, 0.4f, 0.045f, 0.3f}, {14, 0.56f, 0.032f, 0.1f}};
    // Runs on across rings to alternate the two colours. Each ring has an even count, so its last
    // and first beads differ too.
    int index = 0;
    for (const Ring& ring : kRings) {
        for (int i = 0; i < ring.count; ++i, ++index) {
            const float angle =
                glm::two_pi<float>() * (static_cast<float>(i) + ring.turn) / static_cast<float>(ring.count);
            auto* part = engine::GameObject::Create("Bead", still);
            part->AddComponent<engine::MeshRenderer>(bead, engine::Material{index % 2 == 0 ? first : second});
            // The sine moves beads up to 0.05 towards or away from the viewer, three waves per
            // turn, so the rings are not flat.
            part->transform().SetLocalPosition({ring.radius * std::cos(angle), ring.radius * std::sin(angle),
                                                0.05f * std::sin(3.0f * angle)});
            part->transform().SetLocalScale(glm::vec3(ring.size));
        }
    }
}

engine::Image Render(const UnlockableContentScriptable& item) {
    // Inactive from the start: the model's renderers never enable, so the
    // main scene's frame never draws it.
    engine::GameObject* stage = engine::GameObject::Create("ItemPictureStage");
    // Must come before the model is built, since renderers added under an active stage would
    // enable.
    stage->SetActive(false);
    engine::GameObject* model = ItemModels::Build(item, stage);
    // Checks the built model rather than the content type, so anything that comes out without a
    // mesh gets the bead still.
    if (!HasMeshes(*stage)) BuildBurstStill(item, stage);
    (void)model;

    engine::SnapshotRequest request;
    request.width = ItemPictures::kPictureSize;
    request.height = ItemPictures::kPictureSize;
    // The view is framed on the finished stage, so the model or its still must already be in
    // place.
    request.view = engine::SnapshotView::Framing(*stage, ViewDirection(item.contentType), 0.06f);
    // Zero alpha leaves the area around the item transparent.
    request.background = glm::vec4(0.0f);
    engine::Image image = engine::RenderToImage(*stage, request);
    // The image holds the result by now, so the stage and everything under it can go.
    engine::Runtime::Current().Destroy(stage);
    return image;
}

}  // namespace

engine::Sprite ItemPictures::PictureOf(const UnlockableContentScriptable& item) {
    // Without a renderer or runtime the empty sprite is returned but not cached, so a later call
    // can still make the picture.
    if (!engine::SnapshotRenderer::Current() || !engine::Runtime::HasCurrent()) return {};
    const std::string key = LookKey(item);
    if (std::optional<engine::Sprite> kept = Pictures().Find(key)) return *kept;
    const engine::Image image = Render(item);
    // An empty image is not uploaded; the sprite then carries texture 0 and size zero.
    engine::Sprite sprite =
        engine::Sprite::FromTexture(image.empty() ? 0 : engine::TextureStore::Current().Create(image));
    sprite.size = {static_cast<float>(image.width), static_cast<float>(image.height)};
    Pictures().Put(key, sprite);
    return sprite;
}

void ItemPictures::Clear() {
    Pictures().Clear();
}

std::size_t ItemPictures::CachedCount() {
    return Pictures().size();
}

}  // namespace Vantor
