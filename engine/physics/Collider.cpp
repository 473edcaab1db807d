/*
 * Gives colliders their Bullet shapes and volumes, and tells the physics world when something
 * about them changes. Setters store the value and raise dirty flags, leaving the rebuild to the
 * world or the body. Each concrete collider supplies CreateShape and Volume for a given world
 * scale, and bounds() uses the same CreateShape when the stored shape is out of date.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <numbers>

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::LossyScale;
using physics_detail::ShapePose;

namespace {
// Bullet misbehaves with degenerate shapes; the smallest length we build.
constexpr float kMinLength = 1e-4f;
// Bullet rounds a box's edges by its collision margin (4 cm by default); a few
// millimetres keep board edges and trigger corners where they are drawn.
constexpr float kBoxMargin = 0.004f;
}  // namespace

Collider::Collider() = default;

// Covers a collider destroyed while it still belongs to a world; m_world is null when there is
// nothing to leave.
Collider::~Collider() {
    if (m_world) m_world->RemoveCollider(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Current().AddCollider(*this);
}

void Collider::OnDisable() {
    if (m_world) m_world->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    // Setting the same value again must not cost the world a structure update.
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    if (m_world) m_world->MarkStructureDirty();
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    m_material = material;
    // Static and trigger colliders have a Bullet object of their own, so the new values reach it
    // at once. A collider that is part of a body has none, so the body's compound is flagged
    // further down instead.
    if (m_object) {
        m_object->setFriction(material.friction);
        m_object->setRestitution(material.bounciness);
        m_object->setRollingFriction(material.rollingFriction);
        m_object->setSpinningFriction(material.spinningFriction);
    }
    if (m_placement == Placement::BodyChild && m_body) m_body->m_compoundDirty = true;
}

void Collider::SetCenter(const glm::vec3& center) {
    m_center = center;
    ShapeChanged();
}

// Builds nothing itself: the old shape stays in m_shape, and the flag stops bounds() from using
// it. Outside a world the flag alone records the change. Setters of derived colliders have to end
// with this call.
void Collider::ShapeChanged() {
    m_shapeDirty = true;
    if (m_world) m_world->MarkStructureDirty();
}

Bounds Collider::bounds() {
    const Transform& t = transform();
    const glm::vec3 scale = LossyScale(t);
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    std::unique_ptr<btCollisionShape> temporary;
    const btCollisionShape* shape = m_shape.get();
    // A missing, outdated or differently scaled shape is replaced by a temporary one for this
    // query. m_shape is left alone, so asking for bounds never changes what the simulation uses.
    if (!shape || m_shapeDirty || physics_detail::ScaleChanged(m_shapeScale, scale)) {
        temporary = CreateShape(scale);
        shape = temporary.get();
    }
    // CreateShape may return null; the result is then an empty box at the object's position,
    // without the centre offset.
    if (!shape) return Bounds{position, position};
    btVector3 min, max;
    shape->getAabb(ShapePose(position, rotation, m_center, scale), min, max);
    return Bounds{physics_detail::ToGlm(min), physics_detail::ToGlm(max)};
}

// ---- box -------------------------------------------------------------------

void BoxCollider::SetSize(const glm::vec3& size) {
    m_size = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    // Bullet takes half extents: size 2 at scale 3 gives 3. The absolute value accepts negative
    // sizes, and a flat axis becomes 0.0001 instead of 0.
    const glm::vec3 half = glm::max(glm::abs(m_size * scale) * 0.5f, glm::vec3(kMinLength));
    auto box = std::make_unique<btBoxShape>(physics_detail::ToBt(half));
    // The margin is only lowered, since Bullet gives very thin boxes a smaller one already and 4
    // mm could exceed their half thickness.
    if (box->getMargin() > kBoxMargin) box->setMargin(kBoxMargin);  // the outer size stays
    box->initializePolyhedralFeatures();  // full contact patches against other polyhedra
    return box;
}

float BoxCollider::Volume(const glm::vec3& scale) const {
    // No minimum length is applied here, so a box with a zero edge has volume 0.
    const glm::vec3 s = glm::abs(m_size * scale);
    return s.x * s.y * s.z;
}

// ---- sphere ----------------------------------------------------------------

void SphereCollider::SetRadius(float radius) {
    m_radius = radius;
    ShapeChanged();
}

namespace {
float MaxComponent(const glm::vec3& v) {
    return std::max({v.x, v.y, v.z});
}
}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
    // A Bullet sphere has a single radius, so uneven scale cannot stretch it: radius 0.5 at scale
    // (1, 2, 3) becomes 1.5. Volume uses the same rule.
    return std::make_unique<btSphereShape>(std::max(std::abs(m_radius) * MaxComponent(scale), kMinLength));
}

float SphereCollider::Volume(const glm::vec3& scale) const {
    const float r = std::abs(m_radius) * MaxComponent(scale);
    return 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
}

// ---- capsule ---------------------------------------------------------------

void CapsuleCollider::SetRadius(float radius) {
    m_radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    m_height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    m_direction = direction;
    ShapeChanged();
}

namespace {
// Radius and straight length of a capsule along `axis` at a scale.
std::pair<float, float> CapsuleDimensions(float radius, float height, int axis, const glm::vec3& scale) {
    float across = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, scale[i]);
    const float r = std::max(std::abs(radius) * across, kMinLength);
    const float length = std::abs(height) * scale[axis];
    // Bullet's capsule height excludes the caps, hence the subtraction; the floor of 0 turns a too
    // short capsule into a sphere.
    return {r, std::max(length - 2.0f * r, 0.0f)};
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
    const auto [r, straight] = CapsuleDimensions(m_radius, m_height, static_cast<int>(m_direction), scale);
    // The plain Bullet capsule lies along y, so that case leaves the switch for the final return.
    switch (m_direction) {
        case Direction::X:
            return std::make_unique<btCapsuleShapeX>(r, straight);
        case Direction::Z:
            return std::make_unique<btCapsuleShapeZ>(r, straight);
        case Direction::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(r, straight);
}

float CapsuleCollider::Volume(const glm::vec3& scale) const {
    const auto [r, straight] = CapsuleDimensions(m_radius, m_height, static_cast<int>(m_direction), scale);
    const float pi = std::numbers::pi_v<float>;
    // A cylinder plus two half spheres: r = 1 and straight = 4 give about 16.8.
    return pi * r * r * straight + 4.0f / 3.0f * pi * r * r * r;
}

}  // namespace engine
