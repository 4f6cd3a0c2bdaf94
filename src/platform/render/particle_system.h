// Particle effects (hit sparks, confetti, dust): bursts and a rate, lifetimes, speeds, gravity,
// start colour (the skins set it), colour and size over lifetime, drawn as soft billboards. The
// render module steps each enabled system; each has its own random generator.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/animation/float_curve.h"
#include "platform/animation/gradient.h"
#include "platform/core/random.h"
#include "platform/render/renderer.h"

namespace sj {

// A value drawn uniformly between Min and Max (equal ends: a constant).
struct FloatRange {
  float Min = 0.f;
  float Max = 0.f;
  FloatRange() = default;
  FloatRange(float value) : Min(value), Max(value) {}  // NOLINT: a constant reads naturally
  FloatRange(float min, float max) : Min(min), Max(max) {}
  float Draw(Random& random) const { return Min == Max ? Min : random.Range(Min, Max); }
};

// Count particles at Time seconds into each cycle of the system; repeated Cycles times (0 =
// every Interval seconds for as long as the system plays).
struct ParticleBurst {
  float Time = 0.f;
  int Count = 10;
  int Cycles = 1;
  float Interval = 1.f;
};

// Where particles start and which way they fly, in the system's local space.
enum class ParticleShape {
  Point,       // from the origin in every direction
  Sphere,      // from inside a ball of ShapeRadius, outward
  Hemisphere,  // the half of the ball toward +Z
  Cone,        // from a disc of ShapeRadius facing +Z, spreading by up to ShapeAngle degrees
};

enum class ParticleSpace { Local, World };
enum class StartColorMode { Constant, RandomBetweenTwoColors, RandomFromGradient };

struct Particle {
  glm::vec3 Position{0.f};  // in the simulation space
  glm::vec3 Velocity{0.f};
  glm::vec4 StartColor{1.f};
  float StartSize = 1.f;
  float Rotation = 0.f;         // degrees, around the view axis
  float AngularVelocity = 0.f;  // degrees per second
  float Lifetime = 1.f;
  float Age = 0.f;
};

class ParticleSystem : public Renderer {
 public:
  ParticleSystem();

  // Main settings.
  float Duration = 1.f;  // seconds of one cycle of emission
  bool Looping = true;
  bool PlayOnAwake = true;  // starts playing on its first update after being enabled
  // A looping system starts as if it had already run one cycle.
  bool Prewarm = false;
  FloatRange StartLifetime{1.f};
  FloatRange StartSpeed{3.f};
  FloatRange StartSize{0.2f};
  FloatRange StartRotation{0.f};    // degrees
  FloatRange AngularVelocity{0.f};  // degrees per second
  StartColorMode ColorMode = StartColorMode::Constant;
  glm::vec4 StartColor{1.f};
  glm::vec4 StartColorMax{1.f};  // the second colour of RandomBetweenTwoColors
  Gradient StartColorGradient;   // sampled at a random time for RandomFromGradient
  float GravityModifier = 0.f;   // 1 = the world's 9.81 m/s^2 downward
  float Drag = 0.f;              // fraction of speed lost per second
  int MaxParticles = 500;
  ParticleSpace SimulationSpace = ParticleSpace::World;
  bool UseUnscaledTime = false;

  // Emission.
  float RateOverTime = 10.f;  // particles per second while emitting
  std::vector<ParticleBurst> Bursts;

  // Shape.
  ParticleShape Shape = ParticleShape::Cone;
  float ShapeRadius = 0.1f;
  float ShapeAngle = 25.f;  // degrees

  // Over the lifetime (multiplied into the start values when enabled).
  bool ColorOverLifetimeEnabled = false;
  Gradient ColorOverLifetime;
  bool ColorBySpeedEnabled = false;
  Gradient ColorBySpeed;
  glm::vec2 ColorBySpeedRange{0.f, 1.f};  // speeds mapped to the gradient's 0..1
  bool SizeOverLifetimeEnabled = false;
  FloatCurve SizeOverLifetime;

  // 0 picks a seed from the scene's count of systems, the same in every run.
  std::uint32_t RandomSeed = 0;

  // Starts a cycle of emission; a system that is already playing keeps going.
  void Play();
  // Stops emitting; living particles fade out on their own unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles.clear(); }
  // Emits `count` particles at once, playing or not (up to MaxParticles).
  void Emit(int count);
  // Advances emission and particles by `seconds` (the render module calls it every frame).
  void Simulate(float seconds);

  bool IsPlaying() const { return playing; }
  bool IsEmitting() const { return emitting; }
  // Playing or still showing particles.
  bool IsAlive() const { return playing || !particles.empty(); }
  float PlaybackTime() const { return cycleTime; }
  std::size_t ParticleCount() const { return particles.size(); }
  const std::vector<Particle>& Particles() const { return particles; }

  // A particle's colour and size now, after the over-lifetime settings.
  glm::vec4 ParticleColor(const Particle& p) const;
  float ParticleSize(const Particle& p) const;
  // A particle's position in the world.
  glm::vec3 WorldPosition(const Particle& p) const;
  Bounds WorldBounds() const;

  void OnEnabled() override;
  void OnDisabled() override;

 protected:
  std::shared_ptr<Material> DefaultMaterial() const override;

 private:
  void EnsureReady();
  void SeedGenerator();
  void EmitOne();
  void RunEmission(float seconds);
  void EmitBursts(float from, float to);
  glm::vec4 DrawStartColor();

  std::vector<Particle> particles;
  Random random;
  float cycleTime = 0.f;
  double rateAccumulator = 0.0;
  bool playing = false;
  bool emitting = false;
  bool seeded = false;
  std::uint32_t seededWith = 0;
  bool prewarmed = false;
  bool awakePending = false;
};

}  // namespace sj
