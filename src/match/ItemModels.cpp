/*
 * Turns an item's catalogue data into visible models: Build picks the builder by content type, and
 * that builder creates a base mesh in the item's colour and lays the pattern on it as thin child
 * meshes. Bag patterns are panels shaped to the bag's curved faces, board patterns are flat strips
 * and discs just above the board top. Throw effects take their numbers from a table row chosen by
 * pattern and carry a component that destroys them when finished. The bag and board pattern
 * functions are also callable on their own, so they rely on the given model having the expected
 * size and origin.
 */
#include "match/ItemModels.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Gradient.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "match/BagTemplates.h"
#include "match/CharacterModel.h"

namespace Vantor::ItemModels {
namespace {

using engine::GameObject;

// Seams, panels and stars are computed from these two sizes, while the bag itself is the default
// engine::shapes::Bag(). The sizes must agree, or the prints sink into the fabric or float above
// it.
constexpr float kBagSide = 0.152f;
constexpr float kBagThickness = 0.04f;

// Takes the mesh by value and moves it into its own shared pointer, so every part made here owns a
// separate mesh.
GameObject* MeshPart(const char* name, engine::Mesh mesh, const glm::vec4& color, GameObject* parent) {
    auto* object = GameObject::Create(name, parent);
    object->AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(std::move(mesh)),
                                               engine::Material{color});
    return object;
}

GameObject* Place(GameObject* object, const glm::vec3& position, const glm::vec3& scale = glm::vec3(1.0f)) {
    object->transform().SetLocalPosition(position);
    object->transform().SetLocalScale(scale);
    return object;
}

// Scales the colour channels and leaves alpha alone, so a see-through colour stays equally
// see-through.
glm::vec4 Darker(const glm::vec4& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

glm::vec4 Accent(const UnlockableContentScriptable& item, const glm::vec4& fallback) {
    return item.accentColor.value_or(fallback);
}

// The bag's seams (piping round the rim, stitches on both faces) in a
// darker shade of its fabric; one mesh shared by every bag.
void AddBagSeams(GameObject& bag, const glm::vec4& fabric) {
    // Built on first use and then reused. Sharing works because the shade lives in each renderer's
    // material, not in the mesh.
    static const engine::MeshPtr seams =
        std::make_shared<const engine::Mesh>(engine::shapes::BagSeams(kBagSide, kBagThickness));
    auto* object = GameObject::Create("Seams", &bag);
    object->AddComponent<engine::MeshRenderer>(seams, engine::Material{Darker(fabric, 0.72f)});
}

// A null item gives a plain bag with seams and no pattern, as the opponent's bag needs.
GameObject* BuildBag(const UnlockableContentScriptable* item, const glm::vec4& color, GameObject* parent) {
    GameObject* bag = MeshPart("BagModel", engine::shapes::Bag(), color, parent);
    AddBagSeams(*bag, color);
    if (item) AddBagLook(*bag, *item);
    return bag;
}

GameObject* BuildBoard(const UnlockableContentScriptable& item, GameObject* parent) {
    const engine::shapes::HoleLayout layout{};
    GameObject* top = MeshPart("BoardModel", engine::shapes::BoardSlab(layout, 0.02f), item.color, parent);
    // The frame follows the second colour for the patterns that show it at the board's edge, and
    // the main colour otherwise, darkened either way so the top stands out.
    const glm::vec4 frameColor = item.pattern == "twoTone" || item.pattern == "border"
                                     ? Darker(SecondColor(item), 0.8f)
                                     : Darker(item.color, 0.62f);
    // The box is 0.08 high and centred at -0.062, so it spans -0.102 to -0.022 and stays below the
    // painted face at y = 0. Being 0.03 wider and longer than the top, it shows 0.015 on each
    // side.
    Place(MeshPart("Frame", engine::shapes::Box({layout.width + 0.03f, 0.08f, layout.length + 0.03f}),
                   frameColor, top),
          {0.0f, -0.062f, 0.0f});
    AddBoardLook(*top, item, layout);
    return top;
}

// Removes a one-shot effect once its particles are gone.
class RemoveWhenDone : public engine::Component {
  public:
    void Update() override {
        auto* particles = gameObject().GetComponent<engine::ParticleSystem>();
        // The first Update only sets the flag: the burst may not have emitted yet, and a system
        // without particles would look finished and be removed before it was seen.
        if (particles && m_started && !particles->IsAlive())
            engine::Runtime::Current().Destroy(&gameObject());
        m_started = true;
    }

  private:
    bool m_started = false;
};

// One row of burst settings. Speeds, sizes and lifetimes are ranges; `gravity` is the vertical
// acceleration, so a positive value makes particles rise.
struct BurstLook {
    std::string_view pattern;
    int count;
    float speedMin, speedMax, sizeMin, sizeMax, gravity;
    bool additive;
    bool rainbow;  // random hues instead of the item's colours
    engine::ParticleSystem::ShapeType shape;
    float lifetimeMax;
};

using Shape = engine::ParticleSystem::ShapeType;
// The first row doubles as the fallback for unknown patterns, so keep it first. `lifetimeMax` must
// not drop below 0.5, the fixed lower bound in BuildBurst; "bolts" sits exactly on it, so its
// particles all live 0.5 s.
constexpr BurstLook kLooks[] = {
    {"puff", 24, 0.3f, 0.9f, 0.08f, 0.16f, -0.5f, false, false, Shape::Hemisphere, 1.0f},
    {"sparkle", 36, 0.8f, 2.0f, 0.03f, 0.07f, -1.0f, true, false, Shape::Hemisphere, 1.0f},
    {"comet", 30, 1.5f, 3.0f, 0.05f, 0.10f, -2.0f, true, false, Shape::Cone, 1.0f},
    {"rainbow", 40, 1.0f, 2.2f, 0.04f, 0.08f, -3.0f, false, true, Shape::Hemisphere, 1.0f},
    {"confetti", 60, 1.5f, 3.5f, 0.04f, 0.07f, -4.0f, false, true, Shape::Sphere, 1.2f},
    {"fire", 45, 0.6f, 1.6f, 0.07f, 0.14f, 2.0f, true, false, Shape::Cone, 0.8f},
    {"bubbles", 18, 0.2f, 0.6f, 0.10f, 0.22f, 0.6f, false, false, Shape::Sphere, 1.6f},
    {"bolts", 50, 3.0f, 5.0f, 0.02f, 0.04f, 0.0f, true, false, Shape::Sphere, 0.5f},
    {"snow", 40, 0.2f, 0.7f, 0.04f, 0.09f, -0.4f, false, false, Shape::Hemisphere, 1.8f},
};

GameObject* BuildBurst(const UnlockableContentScriptable& item, GameObject* parent) {
    // Starts from the fallback row and is overwritten on a match, so an empty or misspelt pattern
    // still gives a working burst.
    BurstLook look = kLooks[0];
    for (const BurstLook& candidate : kLooks)
        if (candidate.pattern == item.pattern) look = candidate;

    auto* object = GameObject::Create("EffectModel", parent);
    auto* burst = object->AddComponent<engine::ParticleSystem>();
    burst->main.looping = false;
    burst->main.duration = 0.5f;
    burst->main.startLifetime = {0.5f, look.lifetimeMax};
    burst->main.startSpeed = {look.speedMin, look.speedMax};
    burst->main.startSize = {look.sizeMin, look.sizeMax};
    burst->main.startColor = item.color;
    if (item.secondColor) burst->main.startColorMax = *item.secondColor;
    // The flag matters when the item has no second colour: the range then ends in a fixed blue.
    // With a second colour the result is the same as without the flag.
    if (look.rainbow) {
        burst->main.startColor = item.color;
        burst->main.startColorMax = item.secondColor.value_or(glm::vec4(0.35f, 0.55f, 1.0f, 1.0f));
    }
    burst->main.gravity = {0.0f, look.gravity, 0.0f};
    burst->main.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    burst->emission.rateOverTime = 0.0f;
    burst->emission.bursts = {{0.0f, look.count}};
    burst->shape.type = look.shape;
    burst->shape.radius = 0.08f;
    // White throughout with alpha going from 1 to 0, so particles fade out without shifting hue.
    burst->colorOverLifetime = engine::Gradient::Between(glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    burst->renderer.additive = look.additive;
    object->AddComponent<RemoveWhenDone>();
    return object;
}

// A printed patch of the bag's fabric over the rectangle of half sizes
// (halfX, halfZ) of the bag's side around (x, z), on both faces.
void BagPatch(const char* name, GameObject& bag, const glm::vec4& color, float x, float z, float scaleX,
              float scaleZ, float lift = 0.0006f) {
    // The scales are fractions of the bag's side, halved to give half sizes. A stripe with scaleX
    // 0.14 is 0.152 * 0.14 = 0.0213 wide, reaching 0.0106 either side of its centre.
    const glm::vec2 centre{x, z}, half{kBagSide * scaleX * 0.5f, kBagSide * scaleZ * 0.5f};
    MeshPart(name, engine::shapes::BagPanel(kBagSide, kBagThickness, centre - half, centre + half, lift, 10),
             color, &bag);
}

// A five-pointed star printed on one face of the bag (face +1 the top, -1
// the bottom): split into rings so it follows the bag's rounded face, a
// hair out of it.
engine::Mesh DrapedStar(float outer, float inner, float face) {
    // Ten corners because tips and notches alternate. More rings follow the curve more closely at
    // the cost of triangles; these values give 1 + 4 * 10 = 41 vertices.
    constexpr int kPoints = 10, kRings = 4;
    constexpr float kLift = 0.0008f;
    engine::Mesh mesh;
    // Puts a flat star point on the curved face: the bag's height there plus the lift, mirrored
    // downwards when `face` is -1.
    auto onFace = [face](float x, float z) {
        return glm::vec3(x, face * (engine::shapes::BagTopHeight(kBagSide, kBagThickness, x, z) + kLift), z);
    };
    const glm::vec3 normal{0.0f, face, 0.0f};
    mesh.AddVertex(onFace(0.0f, 0.0f), normal, {0.5f, 0.5f});
    for (int ring = 1; ring <= kRings; ++ring)
        for (int i = 0; i < kPoints; ++i) {
            // Corners are 36 degrees apart, and the quarter-turn offset points the first tip
            // towards +z.
            const float angle =
                static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f + std::numbers::pi_v<float> * 0.5f;
            // Even corners are tips and odd ones notches, and each ring is a scaled copy. With an
            // outer radius of 0.045 the tips lie at 0.01125, 0.0225, 0.03375 and 0.045.
            const float r = (i % 2 == 0 ? outer : inner) * static_cast<float>(ring) / kRings;
            mesh.AddVertex(onFace(r * std::cos(angle), r * std::sin(angle)), normal, {0.5f, 0.5f});
        }
    // Maps ring and corner to the order in which vertices were added, with the centre at 0. Ring
    // 2, corner 3 is 1 + 10 + 3 = 14; corner 10 wraps to corner 0, which closes the star.
    auto at = [](int ring, int i) {
        return ring == 0 ? 0u : static_cast<std::uint32_t>(1 + (ring - 1) * kPoints + (i % kPoints));
    };
    // Angles grow from +x towards +z: counter-clockwise seen from below, so
    // the top face takes the reversed order.
    auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if (face > 0)
            mesh.AddTriangle(a, c, b);
        else
            mesh.AddTriangle(a, b, c);
    };
    // A fan round the centre fills the first ring; the loop below joins neighbouring rings with
    // two triangles per corner.
    for (int i = 0; i < kPoints; ++i) triangle(0, at(1, i), at(1, i + 1));
    for (int ring = 1; ring < kRings; ++ring)
        for (int i = 0; i < kPoints; ++i) {
            triangle(at(ring, i), at(ring + 1, i), at(ring + 1, i + 1));
            triangle(at(ring, i), at(ring + 1, i + 1), at(ring, i + 1));
        }
    // Replaces the straight up or down normals given above with ones that follow the draped
    // surface. It needs the triangles, so it comes last.
    mesh.RecomputeSmoothNormals();
    return mesh;
}

// A thin flat strip on the board top (y = 0), clear of the surface by a hair.
void Paint(const char* name, GameObject& top, const glm::vec4& color, float x, float z, float width,
           float length) {
    // Centred at half its height, the strip fills y = 0 to 0.004, so its visible face is above the
    // board's and does not flicker against it.
    Place(MeshPart(name, engine::shapes::Box({width, 0.004f, length}), color, &top), {x, 0.002f, z});
}

}  // namespace

glm::vec4 SecondColor(const UnlockableContentScriptable& item) {
    if (item.secondColor) return *item.secondColor;
    // Perceived brightness decides the contrast. Yellow (1, 1, 0) gives 0.886 and gets a darker
    // yellow; pure red gives 0.299 and gets the off-white.
    const float light = 0.299f * item.color.r + 0.587f * item.color.g + 0.114f * item.color.b;
    return light > 0.5f ? Darker(item.color, 0.55f) : glm::vec4(0.95f, 0.95f, 0.92f, 1.0f);
}

// Each branch adds children to the bag; a pattern not listed leaves it plain.
void AddBagLook(GameObject& bag, const UnlockableContentScriptable& item) {
    const glm::vec4 second = SecondColor(item);
    const float cell = kBagSide / 3.0f;
    if (item.pattern == "stripes") {
        for (float x : {-cell, 0.0f, cell}) BagPatch("Stripe", bag, second, x, 0.0f, 0.14f, 1.0f);
    } else if (item.pattern == "checks") {
        // Five of the nine cells are filled, the corners and the middle. Patches are 0.34 of the
        // side, slightly over a third, so diagonal neighbours meet without a gap.
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
                if ((i + j) % 2 == 0)
                    BagPatch("Check", bag, second, static_cast<float>(i) * cell, static_cast<float>(j) * cell,
                             0.34f, 0.34f);
    } else if (item.pattern == "star") {
        for (float face : {1.0f, -1.0f}) MeshPart("Star", DrapedStar(0.045f, 0.019f, face), second, &bag);
    } else if (item.pattern == "twoTone") {
        // Centred a quarter of the side out and half a side wide, the panel covers x from 0 to the
        // +x edge.
        BagPatch("Half", bag, second, kBagSide * 0.25f, 0.0f, 0.5f, 1.0f);
    } else if (item.pattern == "band") {
        BagPatch("Band", bag, second, 0.0f, 0.0f, 1.0f, 0.3f);
        // The lift is twice the default, so the line lies above the band instead of fighting it
        // for the same surface.
        if (item.accentColor) BagPatch("BandLine", bag, *item.accentColor, 0.0f, 0.0f, 1.0f, 0.08f, 0.0012f);
    }
}

void AddBoardLook(GameObject& top, const UnlockableContentScriptable& item,
                  const engine::shapes::HoleLayout& layout) {
    const glm::vec4 second = SecondColor(item);
    const float w = layout.width, l = layout.length;
    // Used by the plank seams: one whose centre line comes within the hole's radius plus 0.02 is
    // left out whole, since a strip cannot be cut around the hole.
    const float holeZ = layout.holeCenter().z, holeR = layout.holeDiameter * 0.5f;
    if (item.pattern == "stripes") {
        // Each stripe covers 0.165 to 0.235 from the middle and the accent pinstripe 0.135 to
        // 0.155, which leaves 0.01 of board colour between them.
        for (float x : {-0.2f, 0.2f}) Paint("Stripe", top, second, x, 0.0f, 0.07f, l - 0.04f);
        if (item.accentColor)
            for (float x : {-0.145f, 0.145f})
                Paint("Pinstripe", top, *item.accentColor, x, 0.0f, 0.02f, l - 0.04f);
    } else if (item.pattern == "disc") {
        const float z = -l * 0.22f;
        Place(MeshPart("LogoDisc", engine::shapes::Cylinder(0.17f, 0.004f, 32), second, &top),
              {0, 0.002f, z});
        // Its top is at 0.006, above the disc's 0.004, so the centre stays visible. Without an
        // accent it takes the board's own colour and the disc reads as a ring.
        Place(MeshPart("LogoCentre", engine::shapes::Cylinder(0.09f, 0.006f, 32), Accent(item, item.color),
                       &top),
              {0, 0.003f, z});
    } else if (item.pattern == "planks") {
        // Seams across the board between planks; none crosses the hole.
        for (float z = -l * 0.5f + 0.153f; z < l * 0.5f - 0.05f; z += 0.153f)
            if (std::abs(z - holeZ) > holeR + 0.02f)
                Paint("PlankSeam", top, second, 0.0f, z, w - 0.01f, 0.012f);
        for (float x : {-w / 6.0f, w / 6.0f})
            Paint("PlankGrain", top, Darker(item.color, 0.85f), x, -0.1f, 0.01f, 0.5f);
    } else if (item.pattern == "border") {
        // The side strips run the full length and the end strips are shortened by 2 * b, so they
        // meet at the corners without overlapping at the same height.
        const float b = 0.04f;
        Paint("Border", top, second, -(w - b) * 0.5f, 0.0f, b, l);
        Paint("Border", top, second, (w - b) * 0.5f, 0.0f, b, l);
        Paint("Border", top, second, 0.0f, -(l - b) * 0.5f, w - 2 * b, b);
        Paint("Border", top, second, 0.0f, (l - b) * 0.5f, w - 2 * b, b);
        if (item.accentColor) Paint("CentreLine", top, *item.accentColor, 0.0f, -l * 0.18f, w - 2 * b, 0.03f);
    } else if (item.pattern == "twoTone") {
        // The front half in the second colour (the hole sits in the back half).
        Paint("FrontHalf", top, second, 0.0f, -l * 0.25f, w, l * 0.5f);
    }
}

// Unknown content types fall through to a bag, so the caller gets a model in every case.
GameObject* Build(const UnlockableContentScriptable& item, GameObject* parent) {
    switch (item.contentType) {
        case UnlockableContentType::BOARD:
            return BuildBoard(item, parent);
        case UnlockableContentType::CHARACTER:
            return CharacterModel::Build(item, parent).root;
        case UnlockableContentType::FX:
            return BuildBurst(item, parent);
        case UnlockableContentType::BAG:
        default:
            return BuildBag(&item, item.color, parent);
    }
}

GameObject* BuildOpponentBag(GameObject* parent) {
    return BuildBag(nullptr, BagTemplates::OpponentBagColor(), parent);
}

}  // namespace Vantor::ItemModels
