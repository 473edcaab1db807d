#include "match/BoardBuilder.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConvexPiecesCollider.h"
#include "engine/physics/SlabWithHole.h"
#include "engine/render/GroundShadow.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "match/ItemModels.h"

namespace Vantor {
namespace {

using engine::GameObject;

constexpr glm::vec4 kHoleRimColor{1.0f, 197.0f / 255.0f, 61.0f / 255.0f, 1.0f};  // gold #FFC53D
constexpr glm::vec4 kInsideColor{0.18f, 0.12f, 0.08f, 1.0f};                     // the dark box under the top
constexpr glm::vec4 kBandLineColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kMoneyRingColor{39.0f / 255.0f, 174.0f / 255.0f, 96.0f / 255.0f, 1.0f};  // green #27AE60
// The top's surface: bags grip it but can slide on the slope.
constexpr engine::PhysicMaterial kBoardSurface{0.7f, 0.0f, 0.0f, 0.0f};
constexpr engine::PhysicMaterial kFloorSurface{0.8f, 0.0f, 0.0f, 0.0f};
constexpr float kBackPanelThickness = 0.06f;
constexpr float kChamberHalfWidth = 0.25f;

GameObject* MeshChild(const char* name, GameObject& parent, engine::Mesh mesh, const glm::vec4& color) {
    GameObject* object = GameObject::Create(name, &parent);
    object->AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(std::move(mesh)),
                                               engine::Material{color});
    return object;
}

// Gives a wooden part its grain (under any paint the item adds on top).
void Woodgrain(GameObject& part) {
    if (auto* renderer = part.GetComponent<engine::MeshRenderer>())
        for (engine::Material& material : renderer->materials)
            material.mainTexture = engine::ProceduralTextureId(engine::ProceduralTexture::WoodGrain);
}

// The soft shadow the board casts on the ground: its footprint, leaning away
// from the sun behind the thrower, so it shows behind and beside the board.
void AddBoardShadow(GameObject& board, float outerWidth, float halfDepth) {
    auto* shadow = board.AddComponent<engine::GroundShadow>();
    shadow->size = {outerWidth + 0.08f, 2.0f * halfDepth + 0.16f};
    shadow->offset = {0.04f, 0.12f};
    shadow->softness = 0.09f;
    shadow->opacity = 0.4f;
}

// A solid, drawn box with a matching static collider.
GameObject* SolidBox(const char* name, GameObject& parent, const glm::vec3& size, const glm::vec3& position,
                     const glm::vec4& color, bool wooden = true) {
    GameObject* box = MeshChild(name, parent, engine::shapes::Box(size), color);
    if (wooden) Woodgrain(*box);
    box->transform().SetLocalPosition(position);
    box->AddComponent<engine::BoxCollider>(size)->SetMaterial(kBoardSurface);
    return box;
}

GameObject* Trigger(const char* tag, GameObject& parent, const glm::vec3& size, const glm::vec3& center) {
    GameObject* zone = GameObject::Create(tag, &parent);
    zone->SetTag(tag);
    auto* box = zone->AddComponent<engine::BoxCollider>(size);
    box->SetCenter(center);
    box->SetTrigger(true);
    return zone;
}

// A flat ring in the x-z plane facing +y.
engine::Mesh Ring(float inner, float outer, int segments) {
    engine::Mesh mesh;
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    for (int i = 0; i <= segments; ++i) {
        const float a =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        mesh.AddVertex({c * inner, 0.0f, s * inner}, up, {0.0f, 0.0f});
        mesh.AddVertex({c * outer, 0.0f, s * outer}, up, {1.0f, 0.0f});
    }
    for (int i = 0; i < segments; ++i) {
        const auto a = static_cast<std::uint32_t>(2 * i);
        // Counter-clockwise seen from above (+y): inner, next inner, next outer, outer.
        mesh.AddQuad(a, a + 2, a + 3, a + 1);
    }
    return mesh;
}

glm::vec4 Shade(const glm::vec4& color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, 1.0f};
}

}  // namespace

float BoardDimensions::slopeRadians() const {
    return std::asin((backHeight - frontHeight) / top.length);
}

float BoardDimensions::halfDepth() const {
    return 0.5f * top.length * std::cos(slopeRadians());
}

float BoardDimensions::surfaceHeightAt(float z) const {
    return 0.5f * (frontHeight + backHeight) + z * std::tan(slopeRadians());
}

glm::vec3 BoardDimensions::holeTop() const {
    const float along = top.holeCenter().z;  // along the slope from the middle
    const float slope = slopeRadians();
    return {0.0f, 0.5f * (frontHeight + backHeight) + along * std::sin(slope), along * std::cos(slope)};
}

GameObject* BuildBoard(GameObject& parent, const UnlockableContentScriptable* item, BoardZoneLayout zones,
                       const BoardDimensions& size) {
    GameObject* board =
        BuildBoard(parent, item ? glm::vec4(glm::vec3(item->color), 1.0f) : kDefaultBoardColor, zones, size);
    if (item)
        if (GameObject* top = board->FindChild("BoardTop")) ItemModels::AddBoardLook(*top, *item, size.top);
    return board;
}

GameObject* BuildBoard(GameObject& parent, const glm::vec4& color, BoardZoneLayout zones,
                       const BoardDimensions& size) {
    const glm::vec4 face{glm::vec3(color), 1.0f};
    const glm::vec4 frame = Shade(face, 0.68f);
    const float slope = size.slopeRadians();
    const float halfDepth = size.halfDepth();
    const float width = size.top.width;
    const float outerWidth = width + 2.0f * size.railWidth;

    GameObject* board = GameObject::Create("Board", &parent);
    board->SetTag("Board");

    // The sloped top, its origin in the middle of the top surface.
    GameObject* top =
        MeshChild("BoardTop", *board, engine::shapes::BoardSlab(size.top, size.topThickness), face);
    Woodgrain(*top);
    top->transform().SetLocalPosition({0.0f, 0.5f * (size.frontHeight + size.backHeight), 0.0f});
    top->transform().SetLocalRotation(glm::angleAxis(-slope, glm::vec3(1.0f, 0.0f, 0.0f)));
    engine::SlabWithHole slab;
    slab.width = width;
    slab.length = size.top.length;
    slab.thickness = size.topThickness;
    slab.holeRadius = size.top.holeDiameter * 0.5f;
    slab.holeCenter = {0.0f, size.top.holeCenter().z};
    engine::AddSlabWithHoleCollider(*top, slab)->SetMaterial(kBoardSurface);

    GameObject* rim =
        MeshChild("HoleRim", *top, Ring(slab.holeRadius, slab.holeRadius + 0.014f, 48), kHoleRimColor);
    rim->transform().SetLocalPosition(slab.holeTop() + glm::vec3(0.0f, 0.0015f, 0.0f));

    // Side rails flush with the top, deep enough to reach the ground at the back
    // (at the front they run below the ground, out of sight).
    const float railDepth = size.backHeight + 0.06f;
    for (float side : {-1.0f, 1.0f}) {
        SolidBox(side < 0 ? "RailLeft" : "RailRight", *top, {size.railWidth, railDepth, size.top.length},
                 {side * (0.5f * width + 0.5f * size.railWidth), -0.5f * railDepth, 0.0f}, frame);
    }
    // Front apron and back panel close the box; the catch floor lies inside it.
    const float apronHeight = size.frontHeight - size.topThickness;
    SolidBox("FrontApron", *board, {outerWidth, apronHeight, 0.03f},
             {0.0f, 0.5f * apronHeight, -halfDepth + 0.015f}, frame);
    // Skirts: thin "Ground" volumes against the outside of the front and of the
    // rails, up to just under the top's edge. A bag that comes to rest leaning
    // on the board from outside touches one and counts as on the ground; a bag
    // lying on the top, even over its edge, stays clear of them.
    constexpr float kSkirt = 0.02f, kSkirtGap = 0.012f;
    Trigger(kGroundTag, *board, {outerWidth + 2.0f * kSkirt, size.frontHeight - kSkirtGap, kSkirt},
            {0.0f, 0.5f * (size.frontHeight - kSkirtGap), -halfDepth - 0.5f * kSkirt});
    for (float side : {-1.0f, 1.0f})
        Trigger(kGroundTag, *top, {kSkirt, railDepth, size.top.length},
                {side * (0.5f * outerWidth + 0.5f * kSkirt), -kSkirtGap - 0.5f * railDepth, 0.0f});
    const float backPanelHeight = size.backHeight - 0.01f;
    SolidBox("BackPanel", *board, {outerWidth, backPanelHeight, kBackPanelThickness},
             {0.0f, 0.5f * backPanelHeight, halfDepth + 0.5f * kBackPanelThickness}, frame);
    // The catch floor: its collider spans the whole box, as it always has;
    // its drawn face starts behind the apron, since sharing the apron's front
    // face would make the two fight for the same pixels there.
    GameObject* catchFloor = GameObject::Create("CatchFloor", board);
    catchFloor->transform().SetLocalPosition({0.0f, 0.5f * size.floorHeight, 0.0f});
    catchFloor->AddComponent<engine::BoxCollider>(glm::vec3(width, size.floorHeight, 2.0f * halfDepth))
        ->SetMaterial(kBoardSurface);
    const float apronBack = -halfDepth + 0.03f;
    GameObject* catchFace =
        MeshChild("CatchFloorFace", *board,
                  engine::shapes::Box({width, size.floorHeight, halfDepth - apronBack}), kInsideColor);
    catchFace->transform().SetLocalPosition({0.0f, 0.5f * size.floorHeight, 0.5f * (apronBack + halfDepth)});

    // The hole's chamber: the back part of the box, closed in front by a
    // baffle so a bag that drops through stays in the "Score3" volume. The
    // volume keeps 0.1 m (the reach of the bags' zone query) plus a margin
    // from every place a bag can rest outside the chamber: the top above it,
    // the ground behind the back panel and beside the rails.
    const glm::vec3 hole = size.holeTop();
    const float chamberFront = hole.z - 0.30f;
    const float baffleTop = size.surfaceHeightAt(chamberFront - 0.01f) - size.topThickness - 0.005f;
    SolidBox("Baffle", *board, {width, baffleTop - size.floorHeight, 0.02f},
             {0.0f, 0.5f * (baffleTop + size.floorHeight), chamberFront - 0.01f}, kInsideColor, false);
    const float chamberTop = size.surfaceHeightAt(chamberFront) - 0.09f;
    const float chamberBack = halfDepth - 0.02f;
    Trigger(kScore3Tag, *board, {2.0f * kChamberHalfWidth, chamberTop, chamberBack - chamberFront},
            {0.0f, 0.5f * chamberTop, 0.5f * (chamberBack + chamberFront)});

    // The surface zones lie on the top, in its sloped frame. They stop short of
    // the front edge and the sides, so a bag lying on the ground against the
    // board is not within reach of them.
    const float zoneBottom = -0.005f, zoneHeight = 0.045f;
    const float front = -0.5f * size.top.length + 0.06f, back = 0.5f * size.top.length;
    const float zoneWidth = width - 0.08f;
    auto surfaceZone = [&](const char* tag, float from, float to) {
        Trigger(tag, *top, {zoneWidth, zoneHeight, to - from},
                {0.0f, zoneBottom + 0.5f * zoneHeight, 0.5f * (from + to)});
    };
    if (zones == BoardZoneLayout::Bands) {
        const float third = (back - front) / 3.0f;
        surfaceZone(kScore0Tag, front, front + third);
        surfaceZone(kScore1Tag, front + third, front + 2.0f * third);
        surfaceZone(kScore2Tag, front + 2.0f * third, back);
        for (float z : {front + third, front + 2.0f * third}) {
            GameObject* line =
                MeshChild("BandLine", *top, engine::shapes::Plane(width, 0.02f), kBandLineColor);
            line->transform().SetLocalPosition({0.0f, 0.001f, z});
        }
    } else {
        surfaceZone(kScore1Tag, front, back);
    }
    AddBoardShadow(*board, outerWidth, halfDepth);
    return board;
}

void ApplyBoardSizeCohort(GameObject& boardMeshParent, std::int32_t cohortBoardSize) {
    if (cohortBoardSize != 1) return;
    GameObject* anchor = boardMeshParent.parent();
    if (!anchor) {
        engine::Log::Error("BoardBuilder - \"" + boardMeshParent.name() +
                           "\" has no parent node; the big board cannot be placed");
        return;
    }
    engine::Transform& t = anchor->transform();
    glm::vec3 position = t.localPosition();
    position.z = kBigBoardZ;
    t.SetLocalPosition(position);
    t.SetLocalScale(t.localScale() * kBigBoardScale);
}

GameObject* InstantiateBoard(GameObject& boardMeshParent, const UnlockableContentScriptable* item,
                             BoardZoneLayout zones, std::int32_t cohortBoardSize) {
    GameObject* board = BuildBoard(boardMeshParent, item, zones);
    ApplyBoardSizeCohort(boardMeshParent, cohortBoardSize);
    return board;
}

PlayArea BuildPlayArea(GameObject* parent) {
    PlayArea area;
    GameObject* root = GameObject::Create("PlayArea", parent);
    area.root = root;

    GameObject* floor = GameObject::Create("Floor", root);
    auto* solid = floor->AddComponent<engine::BoxCollider>(glm::vec3(kPlayAreaWidth, 1.0f, kPlayAreaLength));
    solid->SetCenter({0.0f, -0.5f, 0.5f * kPlayAreaLength - kPlayAreaBehindThrower});
    solid->SetMaterial(kFloorSurface);
    area.floor = floor;

    // Deep, so a bag that somehow ends up below the floor is still caught.
    constexpr float depth = 20.0f;
    area.ground =
        Trigger(kGroundTag, *root, {kPlayAreaWidth, depth, kPlayAreaLength},
                {0.0f, kGroundTriggerTop - 0.5f * depth, 0.5f * kPlayAreaLength - kPlayAreaBehindThrower});
    return area;
}

bool LaneBounds::Contains(const glm::vec3& point) const {
    for (int axis = 0; axis < 3; ++axis)
        if (!std::isfinite(point[axis]) || point[axis] < min[axis] || point[axis] > max[axis]) return false;
    return true;
}

LaneBounds MoneyLaneBounds() {
    return {{-0.5f * kPlayAreaWidth, 0.0f, 0.0f},
            {0.5f * kPlayAreaWidth, kLaneCeiling, kPlayAreaLength - kPlayAreaBehindThrower}};
}

ThreeHolesBoard BuildThreeHolesBoard(GameObject& parent, const glm::vec4& color,
                                     const BoardDimensions& size) {
    ThreeHolesBoard parts;
    const glm::vec4 face{glm::vec3(color), 1.0f};
    const glm::vec4 frame = Shade(face, 0.68f);
    const float slope = size.slopeRadians();
    const float halfDepth = size.halfDepth();
    const float width = size.top.width;
    const float length = size.top.length;
    const float outerWidth = width + 2.0f * size.railWidth;
    const float holeRadius = size.top.holeDiameter * 0.5f;

    GameObject* board = GameObject::Create("Board", &parent);
    board->SetTag("Board");
    parts.root = board;

    // The sloped top, its origin in the middle of the top surface, cut into
    // three tiles across the lane, each with one hole.
    GameObject* top = GameObject::Create("BoardTop", board);
    top->transform().SetLocalPosition({0.0f, 0.5f * (size.frontHeight + size.backHeight), 0.0f});
    top->transform().SetLocalRotation(glm::angleAxis(-slope, glm::vec3(1.0f, 0.0f, 0.0f)));
    float tileFront = -0.5f * length;
    for (int i = 0; i < ThreeHolesBoard::kHoles; ++i) {
        const float hole = kThreeHolesAlong[i];
        const float tileBack =
            i + 1 < ThreeHolesBoard::kHoles ? 0.5f * (hole + kThreeHolesAlong[i + 1]) : 0.5f * length;
        const float tileLength = tileBack - tileFront;
        const float tileMiddle = 0.5f * (tileFront + tileBack);
        engine::shapes::HoleLayout layout;
        layout.width = width;
        layout.length = tileLength;
        layout.holeDiameter = size.top.holeDiameter;
        layout.holeCenterFromTopEdge = tileBack - hole;
        const std::string name = "TopTile" + std::to_string(i);
        GameObject* tile =
            MeshChild(name.c_str(), *top, engine::shapes::BoardSlab(layout, size.topThickness), face);
        Woodgrain(*tile);
        tile->transform().SetLocalPosition({0.0f, 0.0f, tileMiddle});
        engine::SlabWithHole slab;
        slab.width = width;
        slab.length = tileLength;
        slab.thickness = size.topThickness;
        slab.holeRadius = holeRadius;
        slab.holeCenter = {0.0f, hole - tileMiddle};
        engine::AddSlabWithHoleCollider(*tile, slab)->SetMaterial(kBoardSurface);

        // The hole's marks: a gold rim at its edge inside a wide green ring.
        const glm::vec3 opening{0.0f, 0.0015f, hole};
        GameObject* ring =
            MeshChild("MoneyRing", *top, Ring(holeRadius + 0.012f, holeRadius + 0.06f, 48), kMoneyRingColor);
        ring->transform().SetLocalPosition(opening);
        MeshChild("HoleRim", *ring, Ring(holeRadius, holeRadius + 0.014f, 48), kHoleRimColor)
            ->transform()
            .SetLocalPosition({0.0f, 0.0005f, 0.0f});
        parts.holeRings[i] = ring;
        // Just under the opening, as wide as the hole: every bag through it passes here.
        const float side = size.top.holeDiameter + 0.02f;
        GameObject* trigger =
            Trigger("HoleTrigger", *top, {side, 0.06f, side}, {0.0f, -size.topThickness - 0.03f, hole});
        trigger->SetTag("Untagged");
        parts.holeTriggers[i] = trigger;
        tileFront = tileBack;
    }

    const float railDepth = size.backHeight + 0.06f;
    for (float side : {-1.0f, 1.0f}) {
        SolidBox(side < 0 ? "RailLeft" : "RailRight", *top, {size.railWidth, railDepth, length},
                 {side * (0.5f * width + 0.5f * size.railWidth), -0.5f * railDepth, 0.0f}, frame);
    }
    const float apronHeight = size.frontHeight - size.topThickness;
    SolidBox("FrontApron", *board, {outerWidth, apronHeight, 0.03f},
             {0.0f, 0.5f * apronHeight, -halfDepth + 0.015f}, frame);
    const float backPanelHeight = size.backHeight - 0.01f;
    SolidBox("BackPanel", *board, {outerWidth, backPanelHeight, kBackPanelThickness},
             {0.0f, 0.5f * backPanelHeight, halfDepth + 0.5f * kBackPanelThickness}, frame);

    // "Score1" on the top, stopping short of the front edge and the sides as on the standard board.
    const float zoneHeight = 0.045f, zoneBottom = -0.005f;
    const float front = -0.5f * length + 0.06f, back = 0.5f * length;
    Trigger(kScore1Tag, *top, {width - 0.08f, zoneHeight, back - front},
            {0.0f, zoneBottom + 0.5f * zoneHeight, 0.5f * (front + back)});
    AddBoardShadow(*board, outerWidth, halfDepth);
    return parts;
}

}  // namespace Vantor
