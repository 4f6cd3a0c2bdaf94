// What a physics step reports: ContactEvent for colliders that touch, TriggerEvent for colliders
// that overlap a trigger, delivered to Component::OnContact and Component::OnTriggerContact.
//
// Rules of this API:
// - Contact and trigger reports are collected during a step and delivered after it, in a fixed
//   order, to every enabled component on the collider's object and on its body's object.
// - Contact reports test each collider's own layer against the world's layer matrix.
#pragma once

#include <array>
#include <cstddef>
#include <glm/vec3.hpp>
#include <span>

namespace sj {

class Collider;
class RigidBody;
class SceneObject;

enum class ContactPhase { Enter, Stay, Exit };

struct ContactPoint {
  glm::vec3 Point{0.f};
  glm::vec3 Normal{0.f};  // from the other collider toward this one
  float Separation = 0;   // negative while penetrating
  float Impulse = 0;      // normal impulse of this point in the last step
};

// One pair of touching colliders, seen from one side. An Exit carries no points and no impulse.
struct ContactEvent {
  static constexpr int kMaxPoints = 4;

  ContactPhase Phase = ContactPhase::Enter;
  ::sj::Collider* ThisCollider = nullptr;
  ::sj::RigidBody* ThisBody = nullptr;  // null for a static collider
  ::sj::Collider* Other = nullptr;
  ::sj::RigidBody* OtherBody = nullptr;  // null for a static collider
  std::array<ContactPoint, kMaxPoints> Points{};
  int PointCount = 0;
  // The impulse the solver applied to this side in the last step (0 while both bodies sleep).
  glm::vec3 Impulse{0.f};
  float ImpulseMagnitude = 0;
  // This body's velocity minus the other's at the start of the step.
  glm::vec3 RelativeVelocity{0.f};

  std::span<const ContactPoint> ContactPoints() const {
    return {Points.data(), static_cast<std::size_t>(PointCount)};
  }
  SceneObject& OtherObject() const;
};

enum class TriggerPhase { Enter, Stay, Exit };

// A collider overlapping a trigger, seen from one side (the trigger's or the visitor's).
struct TriggerEvent {
  TriggerPhase Phase = TriggerPhase::Enter;
  ::sj::Collider* ThisCollider = nullptr;
  ::sj::Collider* Other = nullptr;
  ::sj::RigidBody* OtherBody = nullptr;
  SceneObject& OtherObject() const;
};

}  // namespace sj
