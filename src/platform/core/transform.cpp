#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "platform/core/scene_object.h"

namespace sj {

void Transform::MarkDirty() {
  // A dirty transform's descendants are dirty too, for the matrix and the rotation alike
  // (reading a child cleans its parents first), so a transform dirty in both can stop here.
  if (dirty && rotationDirty) return;
  dirty = true;
  rotationDirty = true;
  for (Transform* child : children) child->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale = s;
  MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  localPosition = p;
  localRotation = glm::normalize(q);
  MarkDirty();
}

namespace {

// translate * rotate * scale, built in place: the same numbers as multiplying the three
// matrices out, without the two full products.
glm::mat4 ComposeTrs(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
  const glm::mat3 r = glm::mat3_cast(q);
  return glm::mat4(glm::vec4(r[0] * s.x, 0.f), glm::vec4(r[1] * s.y, 0.f),
                   glm::vec4(r[2] * s.z, 0.f), glm::vec4(p, 1.f));
}

// a * b for two affine matrices (last row 0 0 0 1): the terms glm's product adds as exact
// zeros are left out, so the result is the same to the bit.
glm::mat4 MultiplyAffine(const glm::mat4& a, const glm::mat4& b) {
  glm::mat4 m;
  for (int c = 0; c < 3; ++c) m[c] = a[0] * b[c][0] + a[1] * b[c][1] + a[2] * b[c][2];
  m[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
  return m;
}

}  // namespace

const glm::mat4& Transform::LocalToWorld() const {
  if (!dirty) return localToWorld;
  const glm::mat4 local = ComposeTrs(localPosition, localRotation, localScale);
  localToWorld = parent ? MultiplyAffine(parent->LocalToWorld(), local) : local;
  dirty = false;
  return localToWorld;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }

glm::quat Transform::Rotation() const {
  if (!rotationDirty) return worldRotation;
  worldRotation = parent ? parent->Rotation() * localRotation : localRotation;
  rotationDirty = false;
  return worldRotation;
}

// Multiplies scales axis by axis and ignores rotations, so it is only approximate under a rotated
// child: with a parent scale of (2, 1, 1) and a child turned 90 degrees about z, x still reads 2
// although the child's x axis runs along the parent's unstretched y.
glm::vec3 Transform::LossyScale() const {
  glm::vec3 s = localScale;
  for (Transform* p = parent; p; p = p->parent) s *= p->localScale;
  return s;
}

void Transform::SetPosition(const glm::vec3& p) {
  localPosition = parent ? glm::vec3(parent->WorldToLocal() * glm::vec4(p, 1.f)) : p;
  MarkDirty();
}

void Transform::SetRotation(const glm::quat& q) {
  // World rotation is parent * local, so the parent's inverse goes on the left; swapping the
  // factors would turn about the wrong axes.
  localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * q : q);
  MarkDirty();
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::EulerAngles() const { return ToEulerDegrees(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerDegrees(degrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.f));
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(Rotation()) * world;
}
glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
  // With w = 0 the matrix's translation drops out, while rotation and scale still apply.
  return glm::vec3(LocalToWorld() * glm::vec4(local, 0.f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 0.f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - Position();
  // A target within about 1e-6 units gives no usable direction, so the current rotation is kept.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

bool Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent) return true;
  // The walk starts at newParent itself, so parenting an object to itself is refused as well. A
  // cycle would make the upward loops and the recursive MarkDirty run without end.
  for (Transform* p = newParent; p; p = p->parent)
    if (p == this) return false;
  // Read before the links change, because all three walk the current parent chain.
  glm::vec3 worldPos = Position();
  glm::quat worldRot = Rotation();
  glm::vec3 worldScale = LossyScale();
  if (parent) std::erase(parent->children, this);
  parent = newParent;
  if (parent) parent->children.push_back(this);
  owner.OnParentChanged();
  if (keepWorld) {
    glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.f);
    // Divides by the parent's size and puts its sign back: world scale 2 under a parent scale of
    // -4 gives 2 / 4 * -1 = -0.5, and -0.5 * -4 is 2 again. The 1e-6 floor prevents division by
    // zero, and the tiny offset makes the sign of a zero scale +1 instead of 0.
    localScale = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) *
                 glm::sign(parentScale + glm::vec3(1e-12f));
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  // Needed when keepWorld is false: the local values are unchanged, but the cached matrix still
  // belongs to the old parent.
  MarkDirty();
  return true;
}

void Transform::DetachForDestruction() {
  if (parent) std::erase(parent->children, this);
  parent = nullptr;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent) t = t->parent;
  return *t;
}

int Transform::SiblingIndex() const {
  if (!parent) return 0;
  auto it = std::find(parent->children.begin(), parent->children.end(), this);
  return static_cast<int>(it - parent->children.begin());
}

// Takes one name per pass and descends into the first child that matches, without backtracking:
// "a/b" gives null if the first "a" has no "b", even when a second "a" does. An empty path returns
// this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children)
      if (child->owner.Name() == name) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(current);
}

// A transform counts as a child of itself, since the walk begins at this.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* p = this; p; p = p->parent)
    if (p == &ancestor) return true;
  return false;
}

glm::quat EulerDegrees(const glm::vec3& d) {
  glm::vec3 r = glm::radians(d);
  // Roll about z first, then pitch about x, then yaw about y.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 ToEulerDegrees(const glm::quat& q) {
  glm::mat3 m = glm::toMat3(q);
  // m = Ry * Rx * Rz; read the angles back from its elements.
  float sx = -m[2][1];
  // Rounding can push the value slightly past 1, where asin would return NaN.
  sx = std::clamp(sx, -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near straight up or down, yaw and roll turn about the same axis and only their combination
    // can be recovered. Roll is set to 0 and yaw takes it all: pitch 90, yaw 50, roll 20 reads
    // back as (90, 30, 0), the same rotation.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  // Moves negative angles into the 0 to 360 range, so a pitch of -30 is reported as 330.
  for (int i = 0; i < 3; ++i)
    if (deg[i] < 0) deg[i] += 360.f;
  return deg;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = forward / len;
  glm::vec3 u = up;
  // An up vector nearly parallel to forward would make the cross product below vanish. World up
  // replaces it, or +Z when forward is itself close to vertical, as when looking along (0, 1, 0)
  // with the default up.
  if (std::abs(glm::dot(glm::normalize(u), f)) > 0.9999f)
    u = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  glm::vec3 r = glm::normalize(glm::cross(u, f));
  // Recomputed from f and r, so up need not be perpendicular to forward; it only chooses the roll.
  glm::vec3 u2 = glm::cross(f, r);
  glm::mat3 m(r, u2, f);
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace sj
