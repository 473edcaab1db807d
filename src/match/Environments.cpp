#include "match/Environments.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <tuple>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/CameraPose.h"
#include "engine/mesh/Shapes.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/ProceduralTextures.h"

namespace Vantor {
namespace {

using engine::ColorFromHex;
using engine::GameObject;
using engine::ProceduralTexture;

// Ground textures repeat every this many metres.
constexpr float kGroundTile = 2.5f;
// No texture.
constexpr int kPlain = -1;

// Palette of the scenery.
constexpr unsigned kGrass = 0x5DBB63, kGrassDark = 0x4FA655;
constexpr unsigned kWood = 0xC8915A, kWoodDark = 0x8A5A33;
constexpr unsigned kLeaves = 0x3E9B4F, kLeavesLight = 0x58B35E, kLeavesDark = 0x2F7D3F;
constexpr unsigned kTrunk = 0x7A4E2D;
constexpr unsigned kBlue = 0x2F80ED, kRed = 0xEB5757, kGold = 0xFFC53D, kGreen = 0x27AE60;
constexpr unsigned kWhite = 0xF7F7F2, kCharcoal = 0x2B2B2B, kConcrete = 0x9AA3AE;

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}
glm::quat Tilt(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// Unit shapes, scaled into place.
const engine::Mesh& UnitBox() {
    static const engine::Mesh mesh = engine::shapes::Box(glm::vec3(1.0f));
    return mesh;
}
const engine::Mesh& UnitSphere() {
    static const engine::Mesh mesh = engine::shapes::Sphere(0.5f, 16, 10);
    return mesh;
}
const engine::Mesh& UnitCylinder() {
    static const engine::Mesh mesh = engine::shapes::Cylinder(0.5f, 1.0f, 12);
    return mesh;
}
const engine::Mesh& UnitPlane() {
    static const engine::Mesh mesh = engine::shapes::Plane(1.0f, 1.0f);
    return mesh;
}

// A small deterministic generator for placing scenery: the same template
// always gives the same picture, and the game's own random source is left alone.
class Scatter {
  public:
    explicit Scatter(std::uint32_t seed) : m_state(seed * 2654435761u + 0x9E3779B9u) {}
    float Next() {  // 0 .. 1
        m_state += 0x6D2B79F5u;
        std::uint32_t z = m_state;
        z = (z ^ (z >> 15)) * (z | 1u);
        z ^= z + (z ^ (z >> 7)) * (z | 61u);
        return static_cast<float>((z ^ (z >> 14)) >> 8) / 16777216.0f;
    }
    float Range(float low, float high) { return low + (high - low) * Next(); }
    template <typename T, std::size_t N>
    const T& Pick(const std::array<T, N>& options) {
        return options[std::min<std::size_t>(N - 1,
                                             static_cast<std::size_t>(Next() * static_cast<float>(N)))];
    }

  private:
    std::uint32_t m_state;
};

// Collects the static scenery by material and turns each material's pieces
// into one mesh under the environment's root.
class Scenery {
  public:
    Scenery(GameObject& root, std::uint32_t seed) : random(seed), m_root(root) {}

    // `texture` (a ProceduralTexture, or kPlain) is mapped from above in
    // world metres, so neighbouring pieces continue each other's pattern.
    void Add(unsigned rgb, const engine::Mesh& shape, const glm::vec3& position,
             const glm::vec3& scale = glm::vec3(1.0f), const glm::quat& rotation = glm::quat(1, 0, 0, 0),
             bool unlit = false, bool fog = true, int texture = kPlain) {
        engine::Mesh& mesh = m_batches[{rgb, unlit, fog, texture}];
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const engine::MeshVertex& v : shape.vertices) {
            engine::MeshVertex out = v;
            out.position = position + rotation * (v.position * scale);
            out.normal = glm::normalize(rotation * (v.normal / scale));
            if (texture != kPlain) out.uv = glm::vec2(out.position.x, out.position.z) / kGroundTile;
            mesh.vertices.push_back(out);
        }
        for (std::uint32_t index : shape.indices) mesh.indices.push_back(base + index);
    }
    void Box(unsigned rgb, const glm::vec3& size, const glm::vec3& center, float yaw = 0.0f) {
        Add(rgb, UnitBox(), center, size, Yaw(yaw));
    }
    void Ball(unsigned rgb, const glm::vec3& size, const glm::vec3& center, bool unlit = false,
              bool fog = true) {
        Add(rgb, UnitSphere(), center, size, glm::quat(1, 0, 0, 0), unlit, fog);
    }
    // An upright cylinder standing on `base`.
    void Post(unsigned rgb, float radius, float height, const glm::vec3& base) {
        Add(rgb, UnitCylinder(), base + glm::vec3(0.0f, 0.5f * height, 0.0f),
            {2.0f * radius, height, 2.0f * radius});
    }
    // A flat rectangle on the ground (y given), width along x, length along z.
    void Patch(unsigned rgb, float width, float length, const glm::vec3& center, int texture = kPlain) {
        Add(rgb, UnitPlane(), center, {width, 1.0f, length}, glm::quat(1, 0, 0, 0), false, true, texture);
    }
    void Tree(const glm::vec3& base, float height, float crown, unsigned leaves) {
        Post(kTrunk, 0.12f + 0.03f * height, height * 0.55f, base);
        Ball(leaves, glm::vec3(crown * 2.0f, crown * 1.8f, crown * 2.0f),
             base + glm::vec3(0, height * 0.6f + crown * 0.5f, 0));
        Ball(leaves, glm::vec3(crown * 1.4f),
             base + glm::vec3(crown * 0.45f, height * 0.6f + crown * 1.2f, -0.2f));
    }
    void Bush(const glm::vec3& base, float size, unsigned leaves) {
        Ball(leaves, {size * 1.4f, size, size * 1.2f}, base + glm::vec3(0, size * 0.4f, 0));
    }

    // Emits one renderer per material.
    void Finish() {
        for (auto& [key, mesh] : m_batches) {
            const auto& [rgb, unlit, fog, texture] = key;
            GameObject* object = GameObject::Create("Scenery", &m_root);
            engine::Material material{ColorFromHex(rgb, 1.0f)};
            material.unlit = unlit;
            material.fog = fog;
            if (texture != kPlain)
                material.mainTexture = engine::ProceduralTextureId(static_cast<ProceduralTexture>(texture));
            object->AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(std::move(mesh)),
                                                       material);
        }
        m_batches.clear();
    }

    GameObject& root() { return m_root; }
    Scatter random;

  private:
    GameObject& m_root;
    std::map<std::tuple<unsigned, bool, bool, int>, engine::Mesh> m_batches;
};

// Ground in bands across the lane (alternating colours), then one plain
// stretch to the far edge, over a wide base under everything.
// The bands carry `texture` (turf or sand noise), the far stretch none: by
// there the fog has taken most of it.
void StripedGround(Scenery& s, unsigned a, unsigned b, float band, float from, float to, float width,
                   unsigned far, int texture = static_cast<int>(ProceduralTexture::Turf)) {
    s.Patch(far, 600.0f, 600.0f, {0.0f, -0.01f, 200.0f});
    int i = 0;
    for (float z = from; z < to; z += band, ++i)
        s.Patch(i % 2 ? b : a, width, band, {0.0f, 0.0f, z + 0.5f * band}, texture);
}

// A quad facing the thrower's end of the lane (-z), blended, showing one of
// the round procedural pictures (a glow or the moon) tinted by `rgba`.
void Sprite(GameObject& root, const char* name, ProceduralTexture picture, const glm::vec4& rgba,
            const glm::vec3& center, float size, bool fog) {
    GameObject* object = GameObject::Create(name, &root);
    object->transform().SetLocalPosition(center);
    engine::Mesh quad = engine::shapes::Plane(size, size);
    // The ground plane stood up: +y becomes -z, facing the lane.
    const glm::quat upright = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    for (engine::MeshVertex& v : quad.vertices) {
        v.position = upright * v.position;
        v.normal = upright * v.normal;
    }
    engine::Material material{rgba};
    material.mainTexture = engine::ProceduralTextureId(picture);
    material.unlit = true;
    material.fog = fog;
    object->AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(std::move(quad)), material);
}

// A point light with a glow round the bright thing that gives it.
void Lamp(GameObject& root, const glm::vec3& position, const glm::vec3& color, float intensity, float range,
          float glowSize) {
    GameObject* object = GameObject::Create("Lamp", &root);
    object->transform().SetLocalPosition(position);
    auto* light = object->AddComponent<engine::Light>();
    light->kind = engine::LightKind::Point;
    light->color = color;
    light->intensity = intensity;
    light->range = range;
    Sprite(root, "LampGlow", ProceduralTexture::Glow, glm::vec4(color, 0.55f), position, glowSize, true);
}

// The template's variant as an index (any value, negative ones included).
std::size_t Variant(const LevelTemplate& level) {
    return static_cast<std::uint32_t>(level.variant);
}

// Light presets.
struct Lighting {
    glm::vec3 sunColor{1.0f, 0.97f, 0.92f};
    float intensity = 0.75f;
    glm::vec3 ambient{0.45f, 0.48f, 0.55f};
};

// Night: a dim, cool moonlight and a dark blue ambient; the lamps do the rest.
constexpr glm::vec3 kMoonlight{0.66f, 0.74f, 0.92f};
constexpr float kMoonlightIntensity = 0.32f;
constexpr glm::vec3 kNightAmbient{0.24f, 0.28f, 0.33f};
constexpr glm::vec3 kLampLight{1.0f, 0.8f, 0.52f};
constexpr glm::vec3 kFloodLight{0.92f, 0.95f, 1.0f};

// ---- backyard --------------------------------------------------------------

void BuildBackyard(Scenery& s, const LevelTemplate& level) {
    const float m = Variant(level) % 2 != 0 ? -1.0f : 1.0f;
    StripedGround(s, kGrass, kGrassDark, 2.0f, -20.0f, 20.0f, 40.0f, kGrass);

    // A plank fence across the back of the garden, with a collider so a bag
    // thrown far drops to the lawn.
    constexpr std::array<unsigned, 3> fences{kWood, 0xF2EEE6, 0xA9B8C6};
    const unsigned fence = fences[Variant(level) / 2 % 3];
    constexpr float fenceZ = 20.0f, fenceHeight = 1.4f;
    for (float x = -14.0f; x <= 14.0f; x += 0.17f)
        s.Box(fence, {0.14f, fenceHeight, 0.03f}, {x, 0.5f * fenceHeight, fenceZ});
    for (float y : {0.35f, 1.15f}) s.Box(kWoodDark, {28.4f, 0.08f, 0.04f}, {0.0f, y, fenceZ + 0.035f});
    for (float x = -14.0f; x <= 14.0f; x += 2.4f)
        s.Box(kWoodDark, {0.1f, fenceHeight + 0.1f, 0.1f}, {x, 0.5f * (fenceHeight + 0.1f), fenceZ + 0.05f});
    GameObject* wall = GameObject::Create("FenceCollider", &s.root());
    wall->transform().SetLocalPosition({0.0f, 0.5f * fenceHeight, fenceZ});
    wall->AddComponent<engine::BoxCollider>(glm::vec3(28.4f, fenceHeight, 0.1f));

    // Flower bed along the fence.
    s.Patch(0x6B4A2E, 28.0f, 0.8f, {0.0f, 0.003f, fenceZ - 0.5f});
    constexpr std::array<unsigned, 5> flowers{kRed, kGold, 0xFF6FB5, kWhite, 0xB388FF};
    for (float x = -13.5f; x <= 13.5f; x += 0.45f) {
        const float h = s.random.Range(0.2f, 0.45f);
        s.Ball(kLeavesDark, {0.35f, h, 0.3f}, {x, 0.5f * h, fenceZ - 0.5f});
        s.Ball(s.random.Pick(flowers), glm::vec3(0.12f),
               {x + s.random.Range(-0.1f, 0.1f), h, fenceZ - 0.55f});
    }
    // Bushes at the corners of the view and a tree on one side.
    for (float x : {-3.0f, 3.2f, -5.0f, 4.8f})
        s.Bush({x * m, 0.0f, fenceZ - 1.2f}, s.random.Range(0.6f, 0.9f), kLeaves);

    // The house behind the fence, a shed and trees.
    constexpr std::array<unsigned, 4> walls{0xF2E2C9, 0xDCE9F5, 0xF6D7C3, 0xE7E2D8};
    const unsigned wallColor = walls[Variant(level) % 4];
    // Low enough that the sky shows above it from the thrower's place.
    const glm::vec3 house{-4.0f * m, 0.0f, 46.0f};
    s.Box(wallColor, {9.0f, 3.6f, 7.0f}, house + glm::vec3(0, 1.8f, 0));
    for (float side : {-1.0f, 1.0f})
        s.Add(0xB5523B, UnitBox(), house + glm::vec3(side * 2.3f, 4.3f, 0.0f), {5.3f, 0.3f, 7.6f},
              Tilt(-side * 27.0f, glm::vec3(0, 0, 1)));
    for (float x : {-2.8f, 0.0f, 2.8f}) {
        s.Box(0x9ED8F5, {1.2f, 1.0f, 0.05f}, house + glm::vec3(x, 2.4f, -3.52f));
        s.Box(kWhite, {1.35f, 0.1f, 0.06f}, house + glm::vec3(x, 1.85f, -3.53f));
    }
    s.Box(kWoodDark, {1.1f, 2.0f, 0.05f}, house + glm::vec3(1.4f, 1.0f, -3.52f));
    s.Tree({4.5f * m, 0.0f, 30.0f}, 3.6f, 1.5f, kLeaves);
    s.Tree({7.5f * m, 0.0f, 38.0f}, 4.2f, 1.8f, kLeavesDark);
    s.Tree({-11.0f * m, 0.0f, 34.0f}, 4.0f, 1.7f, kLeavesLight);
    for (int i = 0; i < 14; ++i)
        s.Tree({s.random.Range(-35.0f, 35.0f), 0.0f, s.random.Range(60.0f, 80.0f)},
               s.random.Range(4.5f, 6.5f), s.random.Range(2.0f, 3.0f),
               s.random.Next() < 0.5f ? kLeaves : kLeavesDark);
}

// ---- park --------------------------------------------------------------------

void BuildPark(Scenery& s, const LevelTemplate& level) {
    const float m = Variant(level) % 2 != 0 ? -1.0f : 1.0f;
    StripedGround(s, kGrass, 0x57B55D, 6.0f, -20.0f, 60.0f, 60.0f, kGrass);
    // A gravel path across the lane behind the board, and one along the side.
    constexpr unsigned gravel = 0xD9C7A0;
    s.Patch(gravel, 60.0f, 1.6f, {0.0f, 0.004f, 13.0f});
    s.Patch(gravel, 1.4f, 50.0f, {2.6f * m, 0.004f, 38.0f});
    // Benches by the path.
    for (float x : {-2.2f, 2.4f}) {
        const glm::vec3 b{x * m, 0.0f, 16.0f};
        s.Box(kWood, {1.5f, 0.06f, 0.4f}, b + glm::vec3(0, 0.45f, 0));
        s.Box(kWood, {1.5f, 0.35f, 0.05f}, b + glm::vec3(0, 0.7f, 0.2f));
        for (float lx : {-0.65f, 0.65f}) s.Box(kCharcoal, {0.06f, 0.45f, 0.4f}, b + glm::vec3(lx, 0.225f, 0));
    }
    // Lamp posts.
    for (float x : {-2.0f, 2.2f}) {
        const glm::vec3 base{x * m, 0.0f, 12.0f};
        s.Post(kCharcoal, 0.05f, 2.8f, base);
        s.Ball(0xFFF4D0, glm::vec3(0.28f), base + glm::vec3(0, 2.9f, 0), true);
    }
    // Rows of trees along both sides, then a wood on the horizon.
    constexpr std::array<unsigned, 3> greens{kLeaves, kLeavesDark, kLeavesLight};
    for (float side : {-1.0f, 1.0f})
        for (float z = 18.0f; z < 50.0f; z += s.random.Range(4.0f, 6.0f))
            s.Tree({side * (3.6f + 0.1f * z + s.random.Range(0.0f, 1.0f)), 0.0f, z},
                   s.random.Range(3.0f, 4.0f), s.random.Range(1.3f, 1.8f), s.random.Pick(greens));
    // The wood on the horizon leaves a clearing straight down the lane.
    for (int i = 0; i < 40; ++i) {
        const float x = s.random.Range(7.0f, 45.0f) * (i % 2 ? 1.0f : -1.0f);
        s.Tree({x, 0.0f, s.random.Range(75.0f, 95.0f)}, s.random.Range(5.0f, 7.0f),
               s.random.Range(2.5f, 3.5f), s.random.Pick(greens));
    }
    // Flower beds round the lamp posts.
    constexpr std::array<unsigned, 3> flowers{kRed, kGold, 0xFF6FB5};
    for (int i = 0; i < 30; ++i)
        s.Ball(s.random.Pick(flowers), glm::vec3(0.14f),
               {s.random.Range(-3.5f, -1.2f) * m, 0.1f, s.random.Range(10.5f, 12.2f)});
}

// ---- beach -------------------------------------------------------------------

void BuildBeach(Scenery& s, const LevelTemplate& level) {
    const float m = Variant(level) % 2 != 0 ? -1.0f : 1.0f;
    constexpr unsigned sand = 0xF2D7A0, sandDark = 0xE6C78C, wetSand = 0xD9B77C;
    constexpr int grains = static_cast<int>(ProceduralTexture::Sand);
    s.Patch(sand, 600.0f, 60.0f, {0.0f, -0.005f, 0.0f}, grains);
    StripedGround(s, sand, sandDark, 5.0f, -20.0f, 22.0f, 60.0f, 0x3AA6DB, grains);
    s.Patch(wetSand, 600.0f, 2.5f, {0.0f, 0.0f, 23.25f});
    s.Patch(kWhite, 600.0f, 0.6f, {0.0f, 0.003f, 24.6f});
    // The sea, lighter toward the horizon, with lines of foam.
    constexpr std::array<unsigned, 4> sea{0x1E90C8, 0x2A9FD6, 0x47B3E3, 0x6CC6EC};
    float z = 24.9f;
    for (std::size_t i = 0; i < sea.size(); ++i) {
        const float depth = 6.0f + 12.0f * static_cast<float>(i);
        s.Patch(sea[i], 600.0f, depth, {0.0f, -0.002f, z + 0.5f * depth});
        if (i < 2) s.Patch(0xCDEFFC, 600.0f, 0.25f, {0.0f, 0.001f, z + 2.5f + 2.0f * static_cast<float>(i)});
        z += depth;
    }
    // Umbrellas with towels, palms, a beach ball.
    constexpr std::array<unsigned, 4> canopies{kRed, kBlue, kGold, 0x2BB5A0};
    const std::array<glm::vec3, 4> umbrellas{glm::vec3{-2.4f, 0, 11.5f}, glm::vec3{2.6f, 0, 13.0f},
                                             glm::vec3{-3.6f, 0, 18.0f}, glm::vec3{3.4f, 0, 19.5f}};
    for (glm::vec3 u : umbrellas) {
        u.x *= m;
        const unsigned color = s.random.Pick(canopies);
        s.Post(kWhite, 0.035f, 2.3f, u);
        s.Ball(color, {2.0f, 0.5f, 2.0f}, u + glm::vec3(0, 2.25f, 0));
        s.Ball(kWhite, {0.9f, 0.3f, 0.9f}, u + glm::vec3(0, 2.42f, 0));
        s.Box(s.random.Pick(canopies), {0.9f, 0.02f, 1.8f}, u + glm::vec3(0.9f, 0.01f, 0.2f), 12.0f);
    }
    for (const glm::vec3& p :
         {glm::vec3{-3.4f, 0, 19.0f}, glm::vec3{3.9f, 0, 22.0f}, glm::vec3{-6.5f, 0, 23.0f}}) {
        glm::vec3 base = p;
        base.x *= m;
        // A leaning trunk of short segments, then fronds round its top.
        glm::vec3 top = base;
        const float lean = base.x > 0 ? -1.0f : 1.0f;
        for (int i = 0; i < 5; ++i) {
            const glm::vec3 next = top + glm::vec3(lean * 0.08f * static_cast<float>(i) * 0.3f, 0.75f, 0.0f);
            s.Add(0xA67C52, UnitCylinder(), 0.5f * (top + next),
                  {0.28f - 0.015f * static_cast<float>(i), 0.8f, 0.28f});
            top = next;
        }
        for (int f = 0; f < 7; ++f) {
            const float yaw = 360.0f * static_cast<float>(f) / 7.0f;
            s.Add(kLeaves, UnitSphere(), top + Yaw(yaw) * glm::vec3(0.0f, -0.15f, 0.9f), {0.5f, 0.12f, 2.0f},
                  Yaw(yaw) * Tilt(20.0f, glm::vec3(1, 0, 0)));
        }
    }
    s.Ball(kRed, glm::vec3(0.4f), {1.4f * m, 0.2f, 15.0f});
    s.Ball(kWhite, glm::vec3(0.41f, 0.12f, 0.41f), {1.4f * m, 0.2f, 15.0f});
    // A sail on the sea.
    s.Add(kWhite, UnitBox(), {-8.0f * m, 1.8f, 60.0f}, {0.05f, 3.0f, 2.0f}, Tilt(8.0f, glm::vec3(0, 0, 1)));
    s.Box(kCharcoal, {0.6f, 0.3f, 2.6f}, {-8.0f * m, 0.15f, 60.0f});
}

// ---- night -------------------------------------------------------------------

void BuildNight(Scenery& s, const LevelTemplate& level) {
    const float m = Variant(level) % 2 != 0 ? -1.0f : 1.0f;
    StripedGround(s, kGrass, kGrassDark, 2.0f, -20.0f, 40.0f, 40.0f, kGrassDark);
    // Lamps on both sides of the lane, their heads glowing, each a warm
    // point light whose pool falls on the lawn and the board.
    constexpr unsigned glow = 0xFFE8A3;
    for (float z : {11.0f, 17.0f})
        for (float x : {-1.9f, 1.9f}) {
            const glm::vec3 base{x, 0.0f, z};
            s.Post(kCharcoal, 0.05f, 2.5f, base);
            s.Box(kCharcoal, {0.3f, 0.05f, 0.3f}, base + glm::vec3(0, 2.72f, 0));
            s.Ball(glow, glm::vec3(0.3f), base + glm::vec3(0, 2.55f, 0), true);
            Lamp(s.root(), base + glm::vec3(0, 2.55f, 0), kLampLight, z < 12.0f ? 1.05f : 0.85f, 7.5f, 1.6f);
        }
    // A string of coloured bulbs across the lane.
    constexpr std::array<unsigned, 4> bulbs{kGold, kRed, kBlue, kGreen};
    constexpr float stringZ = 22.0f;
    for (float x : {-5.0f, 5.0f}) s.Post(kCharcoal, 0.06f, 3.4f, {x, 0.0f, stringZ});
    for (int i = 0; i <= 40; ++i) {
        const float t = static_cast<float>(i) / 40.0f;
        const float x = -5.0f + 10.0f * t;
        const float y = 3.3f - 0.9f * 4.0f * t * (1.0f - t);
        s.Box(kCharcoal, {0.26f, 0.015f, 0.015f}, {x, y + 0.04f, stringZ});
        if (i % 2 == 0)
            s.Ball(bulbs[static_cast<std::size_t>(i / 2) % bulbs.size()], glm::vec3(0.13f), {x, y, stringZ},
                   true);
    }
    // Dark trees and a hedge behind, the moon and stars in the sky.
    s.Box(0x1E3B2A, {60.0f, 1.3f, 1.0f}, {0.0f, 0.65f, 30.0f});
    for (int i = 0; i < 24; ++i) {
        const float x = s.random.Range(6.0f, 35.0f) * (i % 2 ? 1.0f : -1.0f);
        s.Tree({x, 0.0f, s.random.Range(55.0f, 70.0f)}, s.random.Range(4.5f, 6.0f),
               s.random.Range(2.0f, 2.8f), 0x1E3B2A);
    }
    // The moon: a shaded face in a soft halo, beyond the fog.
    const glm::vec3 moon{-5.0f * m, 13.0f, 160.0f};
    Sprite(s.root(), "MoonHalo", ProceduralTexture::Glow, ColorFromHex(0xBFD4FF, 0.5f),
           moon + glm::vec3(0, 0, 1), 26.0f, false);
    Sprite(s.root(), "Moon", ProceduralTexture::MoonFace, ColorFromHex(0xFFF9E8, 0.999f), moon, 7.0f, false);
    for (int i = 0; i < 80; ++i)
        s.Ball(0xFFFFFF, glm::vec3(s.random.Range(0.15f, 0.35f)),
               {s.random.Range(-30.0f, 30.0f), s.random.Range(10.0f, 18.0f), s.random.Range(170.0f, 190.0f)},
               true, false);
    // Fireflies over the lawn.
    for (int i = 0; i < 20; ++i)
        s.Ball(0xE8FF8A, glm::vec3(0.05f),
               {s.random.Range(-3.0f, 3.0f), s.random.Range(0.4f, 1.6f), s.random.Range(5.0f, 20.0f)}, true);
}

// ---- stadium -----------------------------------------------------------------

void BuildStadium(Scenery& s, const LevelTemplate& level, EnvironmentParts& parts) {
    StripedGround(s, kGrass, kGrassDark, 3.0f, -20.0f, 15.0f, 60.0f, kGrass);
    // Pitch markings: the lane's side lines.
    for (float x : {-1.2f, 1.2f}) s.Patch(kWhite, 0.06f, 14.0f, {x, 0.004f, 7.0f});

    // Boarding behind the board, solid, with the two banners on it.
    constexpr float boardingZ = 17.0f, boardingHeight = 1.0f;
    s.Box(0x1F2937, {60.0f, boardingHeight, 0.2f}, {0.0f, 0.5f * boardingHeight, boardingZ});
    GameObject* boarding = GameObject::Create("BoardingCollider", &s.root());
    boarding->transform().SetLocalPosition({0.0f, 0.5f * boardingHeight, boardingZ});
    boarding->AddComponent<engine::BoxCollider>(glm::vec3(60.0f, boardingHeight, 0.2f));
    // A banner: a dark frame (material 0) and, just in front of it, the face
    // (material 1) facing the thrower: the ground plane stood up, so the
    // picture's top row is at the top and it reads left to right from the lane.
    auto banner = [&](const char* name, float x, unsigned rgb) {
        GameObject* object = GameObject::Create(name, &s.root());
        object->transform().SetLocalPosition({x, 0.5f * boardingHeight, boardingZ - 0.11f});
        auto mesh = std::make_shared<engine::Mesh>(engine::shapes::Box({2.72f, 0.86f, 0.02f}));
        engine::Mesh face = engine::shapes::Plane(2.6f, 0.8f);
        const glm::quat upright = Tilt(-90.0f, glm::vec3(1.0f, 0.0f, 0.0f));
        for (engine::MeshVertex& v : face.vertices) {
            v.position = upright * v.position + glm::vec3(0.0f, 0.0f, -0.012f);
            v.normal = upright * v.normal;
        }
        mesh->Append(face);
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->mesh = std::move(mesh);
        renderer->materials = {engine::Material{ColorFromHex(0x111827, 1.0f)},
                               engine::Material{ColorFromHex(rgb, 1.0f)}};
        return renderer;
    };
    parts.leftBanner = banner("LeftBanner", -1.9f, kRed);
    parts.rightBanner = banner("RightBanner", 1.9f, kRed);
    for (float x : {-6.0f, 6.0f}) s.Box(kBlue, {2.6f, 0.8f, 0.02f}, {x, 0.5f, boardingZ - 0.11f});

    // The podium in front of the boarding: second, first and third step, one
    // material each.
    engine::Mesh podium;
    const std::array<std::pair<float, float>, 3> steps{{{-0.75f, 0.45f}, {0.0f, 0.7f}, {0.75f, 0.3f}}};
    for (const auto& [x, h] : steps) {
        engine::Mesh step = engine::shapes::Box({0.74f, h, 0.7f});
        for (engine::MeshVertex& v : step.vertices) v.position += glm::vec3(x, 0.5f * h, 0.0f);
        podium.Append(step);
    }
    GameObject* podiumObject = GameObject::Create("StadiumPodium", &s.root());
    podiumObject->transform().SetLocalPosition({-2.4f, 0.0f, 15.0f});
    podiumObject->transform().SetLocalRotation(Yaw(12.0f));
    auto* podiumRenderer = podiumObject->AddComponent<engine::MeshRenderer>();
    podiumRenderer->mesh = std::make_shared<engine::Mesh>(std::move(podium));
    podiumRenderer->materials = {engine::Material{ColorFromHex(0xC9D1D9, 1.0f)},
                                 engine::Material{ColorFromHex(kGold, 1.0f)},
                                 engine::Material{ColorFromHex(0xCD7F32, 1.0f)}};
    parts.stadiumPodium = podiumRenderer;

    // Stands rising behind the boarding, full of spectators.
    constexpr std::array<unsigned, 8> shirts{kRed,   kBlue,    kGold,    kGreen,
                                             kWhite, 0xFF8C42, 0x7D3CFF, 0x1F2937};
    constexpr std::array<unsigned, 4> skins{0xF2C9A0, 0xD9A066, 0xA8744A, 0x6E4B32};
    constexpr int tiers = 10;
    for (int i = 0; i < tiers; ++i) {
        const float z = boardingZ + 6.0f + 0.9f * static_cast<float>(i);
        const float top = 0.4f + 0.32f * static_cast<float>(i);
        s.Box(i % 2 ? kConcrete : 0xB4BCC6, {70.0f, top, 0.9f}, {0.0f, 0.5f * top, z});
        for (float x = -20.0f; x <= 20.0f; x += 0.55f) {
            if (s.random.Next() < 0.12f) continue;  // empty seats
            const float jitter = s.random.Range(-0.08f, 0.08f);
            s.Box(s.random.Pick(shirts), {0.38f, 0.45f, 0.28f}, {x + jitter, top + 0.22f, z - 0.1f});
            s.Box(s.random.Pick(skins), {0.2f, 0.2f, 0.2f}, {x + jitter, top + 0.56f, z - 0.1f});
        }
    }
    // The back wall of the stand, and floodlight towers far behind it.
    const float back = boardingZ + 6.0f + 0.9f * tiers;
    s.Box(kConcrete, {70.0f, 4.4f, 0.6f}, {0.0f, 2.2f, back});
    s.Patch(0x3E9B4F, 70.0f, 5.2f, {0.0f, 0.002f, boardingZ + 3.0f});  // the track between boarding and stand
    for (float x : {-11.0f, 11.0f}) {
        const glm::vec3 base{x, 0.0f, 95.0f};
        s.Post(kConcrete, 0.3f, 9.0f, base);
        s.Add(0xFFFBE6, UnitBox(), base + glm::vec3(0, 9.4f, -0.3f), {3.4f, 1.6f, 0.3f},
              glm::quat(1, 0, 0, 0), true);
        // Under a night sky the floodlights blaze and light the pitch.
        if (IsNightLevel(level))
            Sprite(s.root(), "FloodlightGlow", ProceduralTexture::Glow, glm::vec4(kFloodLight, 0.7f),
                   base + glm::vec3(0, 9.4f, -0.6f), 12.0f, false);
    }
    if (IsNightLevel(level))
        for (float x : {-7.0f, 7.0f}) {
            GameObject* flood = GameObject::Create("Floodlight", &s.root());
            flood->transform().SetLocalPosition({x, 11.0f, 7.0f});
            auto* light = flood->AddComponent<engine::Light>();
            light->kind = engine::LightKind::Point;
            light->color = kFloodLight;
            light->intensity = 0.9f;
            light->range = 40.0f;
        }
}

Lighting LightingFor(const LevelTemplate& level) {
    if (IsNightLevel(level)) return {kMoonlight, kMoonlightIntensity, kNightAmbient};
    switch (level.environment) {
        case EnvironmentKind::Beach:
            return {{1.0f, 0.96f, 0.88f}, 0.8f, {0.5f, 0.5f, 0.54f}};
        case EnvironmentKind::Stadium:
            return {{1.0f, 0.98f, 0.95f}, 0.8f, {0.48f, 0.5f, 0.56f}};
        case EnvironmentKind::Night:
        case EnvironmentKind::Backyard:
        case EnvironmentKind::Park:
            break;
    }
    return {};
}

}  // namespace

bool IsNightLevel(const LevelTemplate& level) {
    if (level.environment == EnvironmentKind::Night) return true;
    const glm::vec3& top = level.m_skyBoxMaterial.topColor;
    const float luminance = 0.2126f * top.r + 0.7152f * top.g + 0.0722f * top.b;
    return luminance < kNightSkyLuminance;
}

void ApplyAtmosphere(const LevelTemplate& level, engine::RenderSettings& settings) {
    settings.skyTopColor = level.m_skyBoxMaterial.topColor;
    settings.skyHorizonColor = level.m_skyBoxMaterial.horizonColor;
    settings.fog = true;
    settings.fogColor = level.fogColor();
    settings.fogStartDistance = level.m_fogRange.x;
    settings.fogEndDistance = level.m_fogRange.y;
}

EnvironmentParts BuildEnvironment(const LevelTemplate& level, GameObject* parent) {
    EnvironmentParts parts;
    GameObject* root = GameObject::Create("Environment", parent);
    root->SetTag(kEnvironmentTag);
    parts.root = root;

    const Lighting lighting = LightingFor(level);
    GameObject* sunObject = GameObject::Create("Sun", root);
    auto* sun = sunObject->AddComponent<engine::Light>();
    sun->color = lighting.sunColor;
    sun->intensity = lighting.intensity;
    // From high behind the thrower's right shoulder, so the board's face is lit.
    sunObject->transform().SetRotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0)) *
                                       glm::angleAxis(glm::radians(-25.0f), glm::vec3(0, 1, 0)));
    parts.sun = sun;

    GameObject* settingsObject = GameObject::Create("RenderSettings", root);
    auto* settings = settingsObject->AddComponent<engine::RenderSettings>();
    settings->ambientLight = lighting.ambient;
    ApplyAtmosphere(level, *settings);
    parts.renderSettings = settings;

    const auto seed =
        static_cast<std::uint32_t>(level.variant) * 31u + static_cast<std::uint32_t>(level.environment);
    Scenery scenery(*root, seed);
    switch (level.environment) {
        case EnvironmentKind::Backyard:
            BuildBackyard(scenery, level);
            break;
        case EnvironmentKind::Park:
            BuildPark(scenery, level);
            break;
        case EnvironmentKind::Beach:
            BuildBeach(scenery, level);
            break;
        case EnvironmentKind::Night:
            BuildNight(scenery, level);
            break;
        case EnvironmentKind::Stadium:
            BuildStadium(scenery, level, parts);
            break;
    }
    scenery.Finish();
    return parts;
}

LevelSceneNodes BuildLevelScene(const LevelTemplate& level, GameObject& levelRoot) {
    LevelSceneNodes nodes;
    nodes.environment = BuildEnvironment(level, &levelRoot);
    nodes.playArea = BuildPlayArea(&levelRoot);

    GameObject* anchor = GameObject::Create("BoardAnchor", &levelRoot);
    anchor->transform().SetLocalPosition(level.boardPosition);
    nodes.boardAnchor = anchor;
    nodes.boardMeshParent = GameObject::Create("BoardMeshParent", anchor);

    GameObject* spawn = GameObject::Create("SpawnCornbag", &levelRoot);
    spawn->transform().SetLocalPosition(level.spawnPosition);
    nodes.spawnCornbag = spawn;

    GameObject* view = GameObject::Create("ThrowerView", &levelRoot);
    view->transform().SetLocalPosition(level.view.eye);
    view->transform().SetLocalRotation(engine::LookRotation(level.view.lookAt - level.view.eye));
    nodes.throwerView = view;
    return nodes;
}

}  // namespace Vantor
