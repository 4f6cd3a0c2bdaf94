// The plain values that configure physics: the world's settings, a collider's surface material
// and a body's axis locks. Values only; the world, bodies and colliders read them.
#pragma once

#include <glm/vec3.hpp>

namespace sj {

struct PhysicsSettings {
  glm::vec3 Gravity{0.f, -9.81f, 0.f};
  int SolverIterations = 10;
  // A body below both speeds for two seconds falls asleep.
  float LinearSleepSpeed = 0.1f;
  float AngularSleepSpeed = 0.1f;
  bool ReportStay = true;  // Stay events every step while a pair touches
};

// How the values of two touching materials combine; the higher of the two modes wins
// (Maximum over Multiply over Minimum over Average).
enum class MaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicsMaterial {
  float Friction = 0.6f;
  float Bounciness = 0.f;  // 0 = no bounce, 1 = no energy lost
  MaterialCombine FrictionCombine = MaterialCombine::Average;
  MaterialCombine BounceCombine = MaterialCombine::Average;
};

// Which world axes a body may not turn about or move along.
struct AxisLock {
  bool X = false;
  bool Y = false;
  bool Z = false;
  static AxisLock All() { return {true, true, true}; }
  static AxisLock None() { return {}; }
};

}  // namespace sj
