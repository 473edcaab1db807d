#include "match/CharacterModel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/mesh/MeshBuild.h"
#include "engine/mesh/Shapes.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "match/CharacterFace.h"

namespace Vantor {
namespace {

using engine::GameObject;
using engine::Mesh;

enum class Hair { Short, Long, Ponytail, Bun, Bald, Afro };
enum class Top { Tee, Tank, Hoodie, Jacket, Coat, Dress };
enum class Legwear { Trousers, Shorts, Skirt };
enum class Feet { Sneakers, Boots, Sandals };
enum class Glasses { None, Round, Shades };

// Everything about a figure that the catalogue's colours do not say.
struct Build {
    float height = 1.0f;  // overall scale
    float width = 1.0f;   // shoulders and torso
    float belly = 0.0f;   // 0 flat .. 1 round
    int skin = 0;         // index into kSkins
    Hair hair = Hair::Short;
    Top top = Top::Tee;
    Legwear legs = Legwear::Trousers;
    Feet feet = Feet::Sneakers;
    Glasses glasses = Glasses::None;
    bool lashes = false, freckles = false, blush = false;
    bool moustache = false, beard = false, stubble = false;
    bool cowboyHat = false;     // a top hat worn as a wide, low ranch hat
    unsigned shoes = 0x2B2B33;  // shoe colour
    unsigned shirt = 0xF5F5F0;  // the shirt under a jacket or coat
};

constexpr unsigned kSkins[] = {0xFFDCC2, 0xF3C39B, 0xDDA276, 0xB47A52, 0x7E5134};

struct Entry {
    std::string_view id;
    Build build;
};

Build Make(float height, float width, float belly, int skin, Hair hair, Top top, Legwear legs, Feet feet,
           Glasses glasses, unsigned shoes, std::function<void(Build&)> extra = {}) {
    Build b;
    b.height = height;
    b.width = width;
    b.belly = belly;
    b.skin = skin;
    b.hair = hair;
    b.top = top;
    b.legs = legs;
    b.feet = feet;
    b.glasses = glasses;
    b.shoes = shoes;
    if (extra) extra(b);
    return b;
}

const std::vector<Entry>& Table() {
    using H = Hair;
    using T = Top;
    using L = Legwear;
    using F = Feet;
    using G = Glasses;
    static const std::vector<Entry> table = {
        {"character_rookie", Make(0.96f, 0.95f, 0.0f, 0, H::Short, T::Tee, L::Trousers, F::Sneakers, G::None,
                                  0xF2F2F2, [](Build& b) { b.freckles = true; })},
        {"character_sunny", Make(0.95f, 0.88f, 0.0f, 2, H::Ponytail, T::Tank, L::Shorts, F::Sneakers, G::None,
                                 0xFFFFFF, [](Build& b) { b.lashes = b.blush = true; })},
        {"character_coach_barrett",
         Make(1.02f, 1.18f, 0.4f, 1, H::Short, T::Jacket, L::Trousers, F::Sneakers, G::None, 0x263238,
              [](Build& b) {
                  b.moustache = true;
                  b.shirt = 0xFFFFFF;
              })},
        {"character_hole_hunter", Make(1.04f, 0.9f, 0.0f, 0, H::Long, T::Hoodie, L::Trousers, F::Sneakers,
                                       G::None, 0xD32F2F, [](Build& b) { b.stubble = true; })},
        {"character_grandpa_gus",
         Make(0.93f, 1.12f, 1.0f, 0, H::Bald, T::Jacket, L::Trousers, F::Boots, G::Round, 0x5D4037,
              [](Build& b) {
                  b.moustache = true;
                  b.shirt = 0xFAF3E0;
              })},
        {"character_surfer_kai",
         Make(1.02f, 1.05f, 0.0f, 3, H::Long, T::Tank, L::Shorts, F::Sandals, G::Shades, 0x8D6E63)},
        {"character_captain_flint",
         Make(1.05f, 1.15f, 0.3f, 1, H::Short, T::Coat, L::Trousers, F::Boots, G::None, 0x1B1B1B,
              [](Build& b) {
                  b.beard = true;
                  b.shirt = 0xF0E6D2;
              })},
        {"character_lady_ace", Make(0.97f, 0.86f, 0.0f, 3, H::Bun, T::Dress, L::Skirt, F::Sneakers, G::None,
                                    0xF5F5F5, [](Build& b) { b.lashes = b.blush = true; })},
        {"character_the_collector",
         Make(1.06f, 0.9f, 0.0f, 1, H::Short, T::Coat, L::Trousers, F::Boots, G::Round, 0x3E2723,
              [](Build& b) {
                  b.moustache = true;
                  b.shirt = 0xF5F5F5;
              })},
        {"character_disco_dan", Make(1.0f, 1.0f, 0.0f, 4, H::Afro, T::Jacket, L::Trousers, F::Boots,
                                     G::Shades, 0xF5F5F5, [](Build& b) { b.shirt = 0xFFE082; })},
        {"character_beach_bum_benny", Make(0.97f, 1.14f, 0.9f, 2, H::Long, T::Tee, L::Shorts, F::Sandals,
                                           G::None, 0x6D4C41, [](Build& b) { b.stubble = b.blush = true; })},
        {"character_duke_diamond",
         Make(1.01f, 1.1f, 0.2f, 4, H::Short, T::Coat, L::Trousers, F::Boots, G::Shades, 0x111111,
              [](Build& b) {
                  b.moustache = true;
                  b.shirt = 0xFFFFFF;
              })},
        {"character_tailgate_tina", Make(0.96f, 0.92f, 0.0f, 1, H::Long, T::Tee, L::Trousers, F::Sneakers,
                                         G::None, 0xFFFFFF, [](Build& b) { b.lashes = b.freckles = true; })},
        {"character_sheriff_sam",
         Make(1.04f, 1.12f, 0.5f, 2, H::Short, T::Jacket, L::Trousers, F::Boots, G::None, 0x4E342E,
              [](Build& b) {
                  b.moustache = b.cowboyHat = true;
                  b.shirt = 0xECEFF1;
              })},
    };
    return table;
}

// A figure for an id the table does not list, picked from the id's letters.
Build Derived(std::string_view id) {
    std::uint32_t h = 2166136261u;
    for (char c : id) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    auto pick = [&h](int count) {
        h = h * 1103515245u + 12345u;
        return static_cast<int>((h >> 16) % static_cast<std::uint32_t>(count));
    };
    Build b;
    b.height = 0.95f + 0.025f * static_cast<float>(pick(4));
    b.width = 0.9f + 0.08f * static_cast<float>(pick(4));
    b.belly = 0.3f * static_cast<float>(pick(3));
    b.skin = pick(5);
    b.hair = static_cast<Hair>(pick(6));
    b.top = static_cast<Top>(pick(5));
    b.legs = static_cast<Legwear>(pick(2));
    b.feet = static_cast<Feet>(pick(3));
    b.glasses = static_cast<Glasses>(pick(3));
    b.freckles = pick(2) == 0;
    b.moustache = pick(3) == 0;
    return b;
}

Build BuildOf(const UnlockableContentScriptable& item) {
    for (const Entry& entry : Table())
        if (entry.id == item.contentToLoad) return entry.build;
    return Derived(item.contentToLoad.empty() ? item.name : item.contentToLoad);
}

glm::vec4 Hex(unsigned rgb) {
    return engine::ColorFromHex(rgb, 1.0f);
}

glm::vec4 Shade(const glm::vec4& c, float k) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) {
    return glm::mix(a, b, t);
}

float Luma(const glm::vec4& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

glm::vec4 SecondOf(const UnlockableContentScriptable& item) {
    if (item.secondColor) return *item.secondColor;
    return Luma(item.color) > 0.5f ? Shade(item.color, 0.55f) : glm::vec4(0.95f, 0.95f, 0.92f, 1.0f);
}

// A place: translation, then Euler angles (about z, then x, then y), then scale.
glm::mat4 At(const glm::vec3& position, const glm::vec3& scale = glm::vec3(1.0f),
             const glm::vec3& euler = glm::vec3(0.0f)) {
    const glm::quat q = glm::angleAxis(euler.y, glm::vec3(0, 1, 0)) *
                        glm::angleAxis(euler.x, glm::vec3(1, 0, 0)) *
                        glm::angleAxis(euler.z, glm::vec3(0, 0, 1));
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), scale);
}

// The pieces of one rigid part, merged per colour into one mesh.
class Pieces {
  public:
    void Add(const Mesh& mesh, const glm::vec4& colour, const glm::mat4& at) {
        auto it =
            std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& g) { return g.first == colour; });
        if (it == m_groups.end()) {
            m_groups.emplace_back(colour, Mesh{});
            it = m_groups.end() - 1;
        }
        engine::AppendTransformed(it->second, mesh, at);
    }

    // Puts the merged mesh on `object`.
    GameObject* Into(GameObject* object) const {
        if (m_groups.empty()) return object;
        auto mesh = std::make_shared<Mesh>();
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        for (const auto& [colour, group] : m_groups) {
            mesh->Append(group);
            renderer->materials.push_back(engine::Material{colour});
        }
        renderer->mesh = mesh;
        return object;
    }

  private:
    std::vector<std::pair<glm::vec4, Mesh>> m_groups;
};

GameObject* Node(const char* name, GameObject* parent, const glm::vec3& position) {
    auto* node = GameObject::Create(name, parent);
    node->transform().SetLocalPosition(position);
    return node;
}

// One separate piece with its own renderer (headwear: callers look for it by name).
GameObject* Solid(const char* name, Mesh mesh, const glm::vec4& colour, GameObject* parent,
                  const glm::vec3& position, const glm::vec3& scale = glm::vec3(1.0f),
                  const glm::vec3& euler = glm::vec3(0.0f)) {
    auto* object = Node(name, parent, position);
    object->transform().SetLocalScale(scale);
    object->transform().SetLocalRotation(glm::angleAxis(euler.y, glm::vec3(0, 1, 0)) *
                                         glm::angleAxis(euler.x, glm::vec3(1, 0, 0)) *
                                         glm::angleAxis(euler.z, glm::vec3(0, 0, 1)));
    object->AddComponent<engine::MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)),
                                               engine::Material{colour});
    return object;
}

// A flat ring facing +z (axis along z), for glasses.
Mesh Ring(float inner, float outer, float thickness) {
    Mesh ring = engine::Lathe(
        {{inner, 0.0f}, {outer, 0.0f}, {outer, thickness}, {inner, thickness}, {inner, 0.0f}}, 20, false);
    return ring;
}

// ---- measurements (metres, before the overall scale) ----
constexpr float kHip = 0.62f;        // hip pivot above the ground
constexpr float kNeck = 0.58f;       // neck top above the hips
constexpr float kShoulder = 0.47f;   // shoulder pivots above the hips
constexpr float kHeadR = 0.2f;       // head radius
constexpr float kHeadUp = 0.19f;     // head centre above the neck top
constexpr float kArmLength = 0.52f;  // shoulder to the middle of the hand

struct Look {
    Build build;
    glm::vec4 top, second, hair, skin, shoes, shirt;
    float torsoX, torsoZ;
};

float TorsoRadius(const Look& look, float y) {
    // The body's outline from the waist (0) to the neck (0.56).
    const float belly = look.build.belly * 0.05f * std::exp(-std::pow((y - 0.16f) / 0.13f, 2.0f));
    if (y < 0.06f) return 0.165f + belly;
    if (y < 0.42f) return 0.175f + 0.03f * std::sin((y - 0.06f) / 0.36f * 2.6f) + belly;
    return 0.185f - (y - 0.42f) * 0.7f;
}

Mesh Torso(const Look& look, float grow = 0.0f, float from = -0.02f, float to = 0.56f) {
    std::vector<glm::vec2> profile;
    for (float y = from; y < to; y += 0.04f) profile.push_back({TorsoRadius(look, y) + grow, y});
    profile.push_back({std::max(TorsoRadius(look, to) + grow, 0.06f), to});
    return engine::Lathe(profile, 28);
}

void AddLegs(Pieces& legs, const Look& look) {
    const Build& b = look.build;
    const float spread = 0.095f * std::min(b.width, 1.12f);
    const glm::vec4 trousers = look.second;
    // The seat of the trousers (or the skirt's lining): flat underneath, between the legs.
    legs.Add(engine::Lathe({{0.12f, kHip - 0.15f}, {0.155f, kHip - 0.09f}, {0.168f, kHip + 0.02f}}, 28),
             b.legs == Legwear::Skirt ? look.top : trousers,
             At({0, 0, 0}, {look.torsoX * 0.95f, 1.0f, look.torsoZ}));
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * spread;
        switch (b.legs) {
            case Legwear::Trousers:
                legs.Add(engine::shapes::Capsule(0.078f, 0.6f), trousers, At({x, 0.36f, 0}));
                break;
            case Legwear::Shorts:
                legs.Add(engine::shapes::Capsule(0.088f, 0.3f), trousers, At({x, 0.5f, 0}));
                legs.Add(engine::shapes::Capsule(0.062f, 0.4f), look.skin, At({x, 0.26f, 0}));
                break;
            case Legwear::Skirt:
                legs.Add(engine::shapes::Capsule(0.06f, 0.5f), look.skin, At({x, 0.3f, 0}));
                break;
        }
        const glm::vec4 sole = b.feet == Feet::Sneakers ? Hex(0xFFFFFF) : Hex(0x2A2A2A);
        switch (b.feet) {
            case Feet::Sneakers:
                legs.Add(engine::shapes::RoundedBox({0.13f, 0.09f, 0.23f}, 0.045f), look.shoes,
                         At({x, 0.06f, 0.035f}));
                legs.Add(engine::shapes::RoundedBox({0.136f, 0.035f, 0.235f}, 0.015f), sole,
                         At({x, 0.018f, 0.035f}));
                break;
            case Feet::Boots:
                legs.Add(engine::shapes::RoundedBox({0.135f, 0.2f, 0.16f}, 0.05f), look.shoes,
                         At({x, 0.11f, 0.0f}));
                legs.Add(engine::shapes::RoundedBox({0.135f, 0.1f, 0.24f}, 0.045f), look.shoes,
                         At({x, 0.055f, 0.04f}));
                legs.Add(engine::shapes::RoundedBox({0.14f, 0.03f, 0.245f}, 0.012f), sole,
                         At({x, 0.015f, 0.04f}));
                break;
            case Feet::Sandals:
                legs.Add(engine::shapes::RoundedBox({0.11f, 0.06f, 0.21f}, 0.03f), look.skin,
                         At({x, 0.045f, 0.035f}));
                legs.Add(engine::shapes::RoundedBox({0.13f, 0.02f, 0.24f}, 0.008f), look.shoes,
                         At({x, 0.01f, 0.035f}));
                legs.Add(engine::shapes::RoundedBox({0.118f, 0.025f, 0.04f}, 0.01f), look.shoes,
                         At({x, 0.065f, 0.08f}));
                break;
        }
    }
    if (b.legs == Legwear::Skirt) {
        std::vector<glm::vec2> skirt{
            {0.3f, 0.3f}, {0.29f, 0.36f}, {0.24f, 0.48f}, {0.19f, 0.6f}, {0.17f, 0.66f}};
        legs.Add(engine::Lathe(skirt, 28), look.top, At({0, 0, 0}, {std::min(b.width, 1.1f), 1.0f, 0.85f}));
        legs.Add(engine::Lathe({{0.3f, 0.29f}, {0.305f, 0.3f}, {0.3f, 0.32f}}, 28), Shade(look.top, 0.75f),
                 At({0, 0, 0}, {std::min(b.width, 1.1f), 1.0f, 0.85f}));
    }
}

void AddTorso(Pieces& body, const Look& look) {
    const Build& b = look.build;
    const glm::vec3 squash{look.torsoX, 1.0f, look.torsoZ};
    const glm::vec4 top = look.top;
    const glm::vec4 trim = Luma(top) > 0.6f ? Shade(top, 0.7f) : Mix(top, Hex(0xFFFFFF), 0.65f);
    const float front = TorsoRadius(look, 0.3f) * look.torsoZ;
    body.Add(Torso(look), top, At({0, 0, 0}, squash));
    body.Add(engine::shapes::Cylinder(0.066f, 0.12f), look.skin, At({0, kNeck - 0.04f, 0}));
    switch (b.top) {
        case Top::Tee:  // a band across the chest and a round collar
            body.Add(Torso(look, 0.004f, 0.28f, 0.34f), trim, At({0, 0, 0}, squash));
            body.Add(engine::Lathe({{0.075f, 0.0f}, {0.085f, 0.015f}, {0.075f, 0.03f}}, 20, false), trim,
                     At({0, 0.53f, 0}));
            break;
        case Top::Tank:  // straps over bare shoulders
            for (float side : {-1.0f, 1.0f})
                body.Add(engine::shapes::RoundedBox({0.05f, 0.1f, 0.27f}, 0.02f), top,
                         At({side * 0.1f * look.torsoX, 0.5f, 0}, glm::vec3(1.0f), {0, 0, side * 0.35f}));
            body.Add(Torso(look, 0.004f, 0.44f, 0.5f), Shade(top, 0.82f), At({0, 0, 0}, squash));
            break;
        case Top::Hoodie:  // hood behind the neck, front pocket, strings
            body.Add(engine::shapes::Sphere(0.2f), Shade(top, 0.9f),
                     At({0, 0.5f, -0.07f}, {1.05f * look.torsoX, 0.5f, 0.7f}));
            body.Add(engine::shapes::RoundedBox({0.22f, 0.1f, 0.04f}, 0.02f), Shade(top, 0.85f),
                     At({0, 0.14f, front - 0.005f}));
            for (float side : {-1.0f, 1.0f})
                body.Add(engine::shapes::Capsule(0.008f, 0.12f), Hex(0xF5F5F5),
                         At({side * 0.035f, 0.44f, front + 0.002f}));
            break;
        case Top::Jacket:
        case Top::Coat: {  // open front over a shirt, buttons, and tails for a coat
            body.Add(engine::shapes::RoundedBox({0.12f, 0.4f, 0.05f}, 0.02f), look.shirt,
                     At({0, 0.32f, front - 0.018f}, glm::vec3(1.0f), {-0.08f, 0, 0}));
            for (float side : {-1.0f, 1.0f})
                body.Add(engine::shapes::RoundedBox({0.035f, 0.3f, 0.04f}, 0.012f), Shade(top, 0.78f),
                         At({side * 0.07f, 0.36f, front}, glm::vec3(1.0f), {-0.1f, 0, side * -0.3f}));
            for (float y : {0.12f, 0.22f})
                body.Add(engine::shapes::Sphere(0.014f, 10, 6), Hex(0xE0B040),
                         At({0.075f, y, front + 0.012f}));
            if (b.top == Top::Coat) {
                std::vector<glm::vec2> tails{
                    {0.205f, -0.4f}, {0.195f, -0.2f}, {0.18f, -0.02f}, {0.17f, 0.04f}};
                body.Add(engine::Lathe(tails, 28), top, At({0, 0, 0}, squash));
            }
            break;
        }
        case Top::Dress:  // a waist sash
            body.Add(Torso(look, 0.004f, 0.02f, 0.08f), Shade(top, 0.75f), At({0, 0, 0}, squash));
            break;
    }
    if (b.legs != Legwear::Skirt && b.top != Top::Coat) {  // belt and buckle
        body.Add(Torso(look, 0.003f, -0.02f, 0.03f), Hex(0x3B2A20), At({0, 0, 0}, squash));
        body.Add(engine::shapes::RoundedBox({0.05f, 0.04f, 0.02f}, 0.006f), Hex(0xE0B040),
                 At({0, 0.005f, TorsoRadius(look, 0.0f) * look.torsoZ + 0.004f}));
    }
}

// An arm: shoulder at the origin, hanging along −y, the palm facing in.
void AddArm(Pieces& arm, const Look& look) {
    const Top top = look.build.top;
    const bool bareArms = top == Top::Tank;
    const bool shortSleeves = top == Top::Tee || top == Top::Dress;
    const glm::vec4 sleeve = bareArms ? look.skin : look.top;
    arm.Add(engine::shapes::Sphere(0.078f, 16, 8), sleeve, At({0, -0.02f, 0}));
    if (shortSleeves) {
        arm.Add(engine::shapes::Capsule(0.076f, 0.22f), sleeve, At({0, -0.09f, 0}));
        arm.Add(engine::shapes::Capsule(0.058f, 0.46f), look.skin, At({0, -0.25f, 0}));
    } else {
        arm.Add(engine::shapes::Capsule(0.066f, 0.44f), sleeve, At({0, -0.2f, 0}));
        arm.Add(engine::shapes::Capsule(bareArms ? 0.056f : 0.062f, 0.3f), bareArms ? look.skin : sleeve,
                At({0, -0.36f, 0}));
        if (!bareArms)
            arm.Add(engine::shapes::Cylinder(0.066f, 0.04f), Shade(look.top, 0.8f), At({0, -0.455f, 0}));
    }
    arm.Add(engine::shapes::Sphere(0.066f, 16, 8), look.skin,
            At({0, -kArmLength, 0.005f}, {0.95f, 1.1f, 0.85f}));
    arm.Add(engine::shapes::Sphere(0.026f, 10, 6), look.skin, At({0, -kArmLength + 0.02f, 0.055f}));  // thumb
}

// The front of the head sphere that carries the face picture: a grid on the
// sphere a hair outside the head, the picture's left on the figure's right.
Mesh FacePatch() {
    constexpr float kYaw = 1.05f, kPitchUp = 0.66f, kPitchDown = 0.84f;
    constexpr int kSteps = 16;
    const float r = kHeadR * 1.004f;
    Mesh mesh;
    for (int i = 0; i <= kSteps; ++i)        // v, top to bottom
        for (int j = 0; j <= kSteps; ++j) {  // u, -x to +x
            const float v = static_cast<float>(i) / kSteps, u = static_cast<float>(j) / kSteps;
            const float pitch = kPitchUp - v * (kPitchUp + kPitchDown);
            const float yaw = -kYaw + u * 2.0f * kYaw;
            const glm::vec3 n{std::cos(pitch) * std::sin(yaw), std::sin(pitch),
                              std::cos(pitch) * std::cos(yaw)};
            mesh.AddVertex(n * r, n, {u, v});
        }
    const int row = kSteps + 1;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            const auto a = static_cast<std::uint32_t>(i * row + j);
            const std::uint32_t b = a + 1, c = a + row + 1, d = a + row;
            // Outward winding: (a, d, c) and (a, c, b) face away from the centre.
            mesh.AddTriangle(a, d, c);
            mesh.AddTriangle(a, c, b);
        }
    return mesh;
}

// Where a point of the face picture (u, v in 0..1) lies on the head, and the
// outward direction there.
std::pair<glm::vec3, glm::vec3> OnFace(float u, float v) {
    constexpr float kYaw = 1.05f, kPitchUp = 0.66f, kPitchDown = 0.84f;
    const float pitch = kPitchUp - v * (kPitchUp + kPitchDown);
    const float yaw = -kYaw + u * 2.0f * kYaw;
    const glm::vec3 n{std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
    return {glm::vec3(0, kHeadUp, 0) + n * kHeadR, n};
}

void AddHair(Pieces& head, const Look& look, bool hatted) {
    const glm::vec4 hair = look.hair;
    const Hair style = look.build.hair;
    const glm::vec3 c{0, kHeadUp, 0};
    // The back and sides, below the crown.
    head.Add(engine::shapes::Sphere(kHeadR * 1.05f, 24, 12), hair,
             At(c + glm::vec3(0, style == Hair::Bald ? -0.04f : -0.01f, -0.035f), {1.0f, 0.88f, 0.93f}));
    if (style != Hair::Bald && style != Hair::Afro) {
        head.Add(engine::shapes::Sphere(kHeadR * 1.06f, 24, 12), hair,
                 At(c + glm::vec3(0, 0.05f, -0.02f), {1.0f, 0.78f, 1.0f}));
        if (!hatted)  // a swept fringe
            for (int i = 0; i < 3; ++i)
                head.Add(engine::shapes::Sphere(0.075f, 14, 8), hair,
                         At(c + glm::vec3(-0.07f + 0.07f * static_cast<float>(i), 0.15f - 0.015f * i, 0.12f),
                            {1.2f, 0.75f, 0.9f}, {0, 0, 0.4f}));
    }
    switch (style) {
        case Hair::Long:
            head.Add(engine::shapes::RoundedBox({0.38f, 0.36f, 0.12f}, 0.055f), hair,
                     At(c + glm::vec3(0, -0.14f, -0.11f), glm::vec3(1.0f), {0.12f, 0, 0}));
            for (float side : {-1.0f, 1.0f})
                head.Add(engine::shapes::Capsule(0.05f, 0.3f), hair,
                         At(c + glm::vec3(side * 0.17f, -0.1f, 0.02f)));
            break;
        case Hair::Ponytail:
            head.Add(engine::shapes::Sphere(0.06f, 14, 8), hair, At(c + glm::vec3(0, 0.1f, -0.2f)));
            head.Add(engine::shapes::Capsule(0.055f, 0.3f), hair,
                     At(c + glm::vec3(0, -0.03f, -0.25f), glm::vec3(1.0f), {0.35f, 0, 0}));
            break;
        case Hair::Bun:
            head.Add(engine::shapes::Sphere(0.095f, 16, 8), hair, At(c + glm::vec3(0, 0.2f, -0.09f)));
            break;
        case Hair::Afro:
            head.Add(engine::shapes::Sphere(0.28f, 24, 12), hair, At(c + glm::vec3(0, 0.13f, -0.09f)));
            break;
        case Hair::Short:
        case Hair::Bald:
            break;
    }
}

void AddGlasses(Pieces& head, const Look& look) {
    const Glasses glasses = look.build.glasses;
    if (glasses == Glasses::None) return;
    const float du = 20.0f / kFaceSize, v = 62.0f / kFaceSize;
    const glm::vec4 frame = glasses == Glasses::Round ? Hex(0xC9A227) : Hex(0x17171C);
    for (float side : {-1.0f, 1.0f}) {
        const auto [p, n] = OnFace(0.5f + side * du, v);
        const float yaw = std::atan2(n.x, n.z);
        if (glasses == Glasses::Round) {
            head.Add(Ring(0.036f, 0.045f, 0.008f), frame,
                     At(p + n * 0.012f, glm::vec3(1.0f), {1.5708f, yaw, 0}));
        } else {
            head.Add(engine::shapes::RoundedBox({0.085f, 0.058f, 0.016f}, 0.014f), frame,
                     At(p + n * 0.012f, glm::vec3(1.0f), {0, yaw, 0}));
        }
        head.Add(
            engine::shapes::Capsule(0.006f, 0.16f), frame,
            At(glm::vec3(side * 0.192f, p.y + 0.005f, 0.06f), glm::vec3(1.0f), {1.5708f, 0, 0}));  // temple
    }
    const auto [bridge, n] = OnFace(0.5f, v - 0.02f);
    head.Add(engine::shapes::Capsule(0.006f, 0.05f), frame,
             At(bridge + n * 0.014f, glm::vec3(1.0f), {0, 0, 1.5708f}));
}

// Headwear of the item's pattern, in the second colour: separate pieces under the head.
void AddHeadwear(GameObject& head, const Look& look, std::string_view pattern) {
    const glm::vec4 main = look.second;
    const glm::vec4 band = Luma(main) > 0.45f ? Shade(main, 0.55f) : Mix(main, Hex(0xFFFFFF), 0.55f);
    const glm::vec3 c{0, kHeadUp, 0};
    if (pattern == "cap") {
        Solid("Cap", engine::shapes::Sphere(kHeadR * 1.09f, 24, 12), main, &head,
              c + glm::vec3(0, 0.055f, -0.01f), {1.0f, 0.66f, 1.0f});
        Solid("CapBrim", engine::Lathe({{0.0f, 0.0f}, {0.13f, 0.0f}, {0.13f, 0.018f}, {0.0f, 0.018f}}, 24),
              main, &head, c + glm::vec3(0, 0.07f, 0.2f), {0.95f, 1.0f, 0.85f}, {0.22f, 0, 0});
        Solid("CapButton", engine::shapes::Sphere(0.022f, 10, 6), band, &head,
              c + glm::vec3(0, 0.2f, -0.01f));
    } else if (pattern == "topHat") {
        const bool ranch = look.build.cowboyHat;
        const float brim = ranch ? 0.33f : 0.26f, crown = ranch ? 0.16f : 0.27f;
        const float at = kHeadR * 0.72f;
        if (ranch)
            Solid("HatBrim",
                  engine::Lathe({{0.0f, 0.0f},
                                 {0.24f, 0.0f},
                                 {brim, 0.05f},
                                 {brim - 0.01f, 0.065f},
                                 {0.23f, 0.02f},
                                 {0.0f, 0.02f}},
                                28),
                  main, &head, c + glm::vec3(0, at, 0));
        else
            Solid("HatBrim", engine::shapes::Cylinder(brim, 0.025f, 28), main, &head,
                  c + glm::vec3(0, at, 0));
        Solid("HatCrown",
              engine::Lathe({{0.16f, 0.0f}, {0.165f, crown * 0.5f}, {ranch ? 0.14f : 0.172f, crown}}, 24),
              main, &head, c + glm::vec3(0, at, 0));
        Solid("HatBand", engine::Lathe({{0.167f, 0.0f}, {0.169f, 0.05f}}, 24), band, &head,
              c + glm::vec3(0, at + 0.015f, 0));
    } else if (pattern == "beanie") {
        Solid("Beanie", engine::shapes::Sphere(kHeadR * 1.08f, 24, 12), main, &head,
              c + glm::vec3(0, 0.045f, -0.01f), {1.0f, 0.84f, 1.0f});
        Solid("BeanieCuff", engine::Lathe({{0.222f, 0.0f}, {0.225f, 0.03f}, {0.218f, 0.06f}}, 24), band,
              &head, c + glm::vec3(0, 0.02f, -0.01f));
        Solid("Pompom", engine::shapes::Sphere(0.055f, 14, 8), band, &head, c + glm::vec3(0, 0.24f, -0.01f));
    } else if (pattern == "crown") {
        const float at = kHeadR * 0.8f;
        Solid("Crown", engine::Lathe({{0.13f, 0.0f}, {0.135f, 0.04f}, {0.14f, 0.07f}}, 24), main, &head,
              c + glm::vec3(0, at, 0));
        const glm::vec4 jewel = Hex(0xE53935);
        // The points and their jewels, merged: one piece of two colours.
        Pieces points;
        for (int i = 0; i < 5; ++i) {
            const float angle = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / 5.0f;
            const glm::vec3 rim{0.137f * std::sin(angle), 0.0f, 0.137f * std::cos(angle)};
            points.Add(engine::Lathe({{0.03f, 0.0f}, {0.0f, 0.07f}}, 10), main,
                       At(glm::vec3(0, 0.065f, 0) + rim));
            points.Add(engine::shapes::Sphere(0.018f, 10, 6), jewel,
                       At(glm::vec3(0, 0.035f, 0) + rim * 1.04f));
        }
        points.Into(Node("CrownPoints", &head, c + glm::vec3(0, at, 0)));
    } else if (pattern == "headband") {
        Solid("Headband", engine::Lathe({{0.214f, 0.0f}, {0.219f, 0.025f}, {0.214f, 0.05f}}, 28), main, &head,
              c + glm::vec3(0, 0.075f, -0.012f));
    }
}

void AddHead(GameObject& headNode, const Look& look, std::string_view pattern) {
    Pieces head;
    const glm::vec3 c{0, kHeadUp, 0};
    head.Add(engine::shapes::Sphere(kHeadR, 32, 16), look.skin, At(c));
    for (float side : {-1.0f, 1.0f})
        head.Add(engine::shapes::Sphere(0.05f, 12, 6), look.skin,
                 At(c + glm::vec3(side * 0.19f, -0.02f, 0.0f), {0.55f, 1.0f, 0.8f}));
    const auto [nose, n] = OnFace(0.5f, 72.0f / kFaceSize);
    head.Add(engine::shapes::Sphere(0.03f, 12, 6), Shade(look.skin, 0.94f), At(nose, {1.0f, 0.9f, 0.9f}));
    const bool hatted = pattern == "cap" || pattern == "beanie" || pattern == "topHat";
    AddHair(head, look, hatted);
    AddGlasses(head, look);
    head.Into(&headNode);
    AddHeadwear(headNode, look, pattern);
}

CharacterFace* AddFace(GameObject& headNode, const Look& look) {
    auto* object = Node("Face", &headNode, {0, kHeadUp, 0});
    object->AddComponent<engine::MeshRenderer>(std::make_shared<Mesh>(FacePatch()),
                                               engine::Material{look.skin});
    auto* face = object->AddComponent<CharacterFace>();
    const Build& b = look.build;
    face->style.skin = look.skin;
    face->style.hair = look.hair;
    face->style.lips = b.lashes ? Hex(0xC2185B) : Mix(Shade(look.skin, 0.45f), Hex(0x8E2B2B), 0.5f);
    face->style.lashes = b.lashes;
    face->style.freckles = b.freckles;
    face->style.blush = b.blush;
    face->style.moustache = b.moustache;
    face->style.beard = b.beard;
    face->style.stubble = b.stubble;
    face->style.browWeight = b.lashes ? 0.8f : (b.moustache || b.beard ? 1.35f : 1.0f);
    face->SetMood(CharacterMood::Neutral);
    return face;
}

}  // namespace

CharacterParts CharacterModel::Build(const UnlockableContentScriptable& item, GameObject* parent) {
    Look look;
    look.build = BuildOf(item);
    look.top = item.color;
    look.second = SecondOf(item);
    look.hair = item.accentColor.value_or(Hex(0x5C3A21));
    look.skin = Hex(kSkins[std::clamp(look.build.skin, 0, 4)]);
    look.shoes = Hex(look.build.shoes);
    look.shirt = Hex(look.build.shirt);
    look.torsoX = 1.12f * look.build.width;
    look.torsoZ = 0.8f + 0.12f * look.build.belly;

    CharacterParts parts;
    auto* root = GameObject::Create("CharacterModel", parent);
    parts.root = root;
    root->transform().SetLocalScale(glm::vec3(look.build.height));
    auto* shadow = root->AddComponent<engine::BlobShadow>();
    shadow->radius = 0.38f * std::max(1.0f, look.build.width);
    shadow->opacity = 0.4f;

    Pieces legs;
    AddLegs(legs, look);
    legs.Into(Node("Legs", root, {0, 0, 0}));

    GameObject* body = Node("Body", root, {0, kHip, 0});
    Pieces torso;
    AddTorso(torso, look);
    torso.Into(body);

    GameObject* head = Node("Head", body, {0, kNeck, 0});
    AddHead(*head, look, item.pattern);
    parts.face = AddFace(*head, look);

    const float shoulderX = TorsoRadius(look, kShoulder) * look.torsoX + 0.045f;
    for (float side : {1.0f, -1.0f}) {
        GameObject* arm = Node(side > 0 ? "LeftArm" : "RightArm", body, {side * shoulderX, kShoulder, 0});
        arm->transform().SetLocalRotation(glm::angleAxis(side * 0.12f, glm::vec3(0, 0, 1)));
        Pieces pieces;
        AddArm(pieces, look);
        pieces.Into(arm);
        if (side < 0) {
            parts.rightArm = arm;
            // Turned so a held thing hangs upright from the fist, its face to the front.
            parts.hand = Node("Hand", arm, {0.0f, -0.475f, -0.13f});
            parts.hand->transform().SetLocalRotation(
                glm::angleAxis(std::numbers::pi_v<float>, glm::vec3(0, 1, 0)) *
                glm::angleAxis(-0.5f * std::numbers::pi_v<float>, glm::vec3(1, 0, 0)));
        }
    }
    return parts;
}

}  // namespace Vantor
