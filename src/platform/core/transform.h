// Placement of a scene object: local position, rotation and scale under a parent, with world
// queries and re-parenting that keeps the world placement. +Z is forward, +Y up, +X right.
#pragma once

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace sj {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return owner; }

  glm::vec3 LocalPosition() const { return localPosition; }
  glm::quat LocalRotation() const { return localRotation; }
  glm::vec3 LocalScale() const { return localScale; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  // World placement.
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  // Euler angles in degrees (x pitch, y yaw, z roll), applied z, then x, then y.
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  // Directions ignore scale; vectors are scaled.
  glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
  glm::vec3 TransformVector(const glm::vec3& local) const;
  glm::vec3 InverseTransformVector(const glm::vec3& world) const;

  // Turns the object so that +Z points at the target.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
  void Rotate(const glm::quat& worldDelta) { SetRotation(worldDelta * Rotation()); }

  Transform* Parent() const { return parent; }
  // Moves this under a new parent (null = scene root). With keepWorld the world placement
  // stays; otherwise the local values stay. Refuses cycles.
  bool SetParent(Transform* newParent, bool keepWorld = true);
  Transform& Root();
  const std::vector<Transform*>& Children() const { return children; }
  std::size_t ChildCount() const { return children.size(); }
  Transform* GetChild(std::size_t index) const {
    return index < children.size() ? children[index] : nullptr;
  }
  int SiblingIndex() const;
  // A direct child by name, or a path "a/b/c" through children.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  // Engine side: unlinks from the parent without any notification (the scene is freeing it).
  void DetachForDestruction();

 private:
  void MarkDirty();

  SceneObject& owner;
  glm::vec3 localPosition{0.f};
  glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale{1.f};
  Transform* parent = nullptr;
  std::vector<Transform*> children;
  mutable glm::mat4 localToWorld{1.f};
  mutable glm::quat worldRotation{1.f, 0.f, 0.f, 0.f};
  mutable bool dirty = true;
  mutable bool rotationDirty = true;
};

// glm helpers used across the engine.
glm::quat EulerDegrees(const glm::vec3& degrees);
glm::vec3 ToEulerDegrees(const glm::quat& q);
// A rotation whose +Z looks along forward with +Y toward up (identity for a zero forward).
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace sj
