/*
 * Simulates particles on the CPU. Simulate settles a pending start, then ages and moves the living
 * particles, and only then runs emission, so particles emitted by a step begin at age 0 and first
 * move in the next one. RunEmission splits the elapsed time at cycle ends and sends bursts and the
 * steady rate through EmitOne, which enforces MaxParticles and seeds the generator when needed.
 * The colour and size getters derive the current look from the stored start values without
 * changing the particle.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace sj {

namespace {
// Systems that pick their own seed count up per scene, so every run draws the same effects.
struct ParticleSeedCounter {
  std::uint32_t Next = 1;
};
constexpr float kGravity = 9.81f;
}  // namespace

ParticleSystem::ParticleSystem() : Renderer(RendererKind::Particles) {
  CastShadows = false;
  SetSharedMaterial(DefaultMaterial());
}

std::shared_ptr<Material> ParticleSystem::DefaultMaterial() const {
  auto material = Material::Create(shaders::kParticles);
  material->Blend = BlendMode::Alpha;
  return material;
}

void ParticleSystem::OnEnabled() {
  Renderer::OnEnabled();
  // Decided on the first update, so code that adds the system and then sets it up is obeyed.
  awakePending = true;
}

void ParticleSystem::OnDisabled() {
  Renderer::OnDisabled();
  Stop(true);
}

void ParticleSystem::EnsureReady() {
  // A negative MaxParticles would convert to a huge size_t, so it counts as 0.
  const auto capacity = static_cast<std::size_t>(std::max(MaxParticles, 0));
  if (particles.capacity() < capacity) particles.reserve(capacity);
}

void ParticleSystem::SeedGenerator() {
  std::uint32_t seed = RandomSeed;
  // The scene's counter gives the first system that needs a seed 1 * 7919 and the second 2 * 7919,
  // so the order of first emission decides who gets which.
  if (seed == 0) seed = GetScene().PerScene<ParticleSeedCounter>().Next++ * 7919u;
  random.InitState(static_cast<int>(seed));
  seededWith = RandomSeed;
  seeded = true;
}

void ParticleSystem::Play() {
  awakePending = false;
  EnsureReady();
  // While playing, a further call leaves the cycle time and the accumulator alone.
  if (playing) return;
  playing = emitting = true;
  cycleTime = 0.f;
  rateAccumulator = 0.0;
}

void ParticleSystem::Stop(bool clear) {
  awakePending = false;
  emitting = false;
  playing = false;
  if (clear) particles.clear();
}

void ParticleSystem::Emit(int count) {
  EnsureReady();
  for (int i = 0; i < count; ++i) EmitOne();
}

glm::vec4 ParticleSystem::DrawStartColor() {
  switch (ColorMode) {
    case StartColorMode::RandomBetweenTwoColors:
      return glm::mix(StartColor, StartColorMax, random.Value());
    case StartColorMode::RandomFromGradient:
      return StartColorGradient.Evaluate(random.Value());
    case StartColorMode::Constant:
      break;
  }
  return StartColor;
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles.size()) >= MaxParticles) return;
  // Seeds on first use, and again when RandomSeed has changed to another non-zero value; setting
  // it back to 0 keeps the current sequence.
  if (!seeded || (RandomSeed != 0 && RandomSeed != seededWith)) SeedGenerator();
  glm::vec3 position(0.f), direction(0.f, 0.f, 1.f);
  switch (Shape) {
    case ParticleShape::Point:
      direction = random.OnUnitSphere();
      break;
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
      direction = random.OnUnitSphere();
      if (Shape == ParticleShape::Hemisphere) direction.z = std::abs(direction.z);
      // The cube root spreads points evenly through the volume: half of them lie beyond 0.79 of
      // the radius.
      position = direction * (ShapeRadius * std::cbrt(random.Value()));
      break;
    }
    case ParticleShape::Cone: {
      // A point in the unit disc; its distance from the centre tilts the direction outward.
      float angle = random.Range(0.f, glm::two_pi<float>());
      // The square root spreads points evenly over the disc's area instead of crowding the centre.
      float r = std::sqrt(random.Value());
      glm::vec2 disc(std::cos(angle) * r, std::sin(angle) * r);
      position = glm::vec3(disc * ShapeRadius, 0.f);
      // Clamped because the tangent has no bound near 90 degrees. At 25 degrees it is about 0.466,
      // so a rim point flies 25 degrees off the axis and the centre straight along +Z.
      float spread = std::tan(glm::radians(std::clamp(ShapeAngle, 0.f, 89.f)));
      direction = glm::normalize(glm::vec3(disc * spread, 1.f));
      break;
    }
  }
  Particle p;
  p.Velocity = direction * StartSpeed.Draw(random);
  p.Position = position;
  // World-space particles are converted once, at birth, so they stay behind when the system moves;
  // local ones follow it, converted on reading in WorldPosition.
  if (SimulationSpace == ParticleSpace::World) {
    const Transform& t = GetTransform();
    p.Position = t.TransformPoint(position);
    p.Velocity = t.TransformDirection(p.Velocity);
  }
  p.StartColor = DrawStartColor();
  p.StartSize = StartSize.Draw(random);
  p.Rotation = StartRotation.Draw(random);
  p.AngularVelocity = AngularVelocity.Draw(random);
  // The floor keeps Age / Lifetime from dividing by zero.
  p.Lifetime = std::max(StartLifetime.Draw(random), 1e-4f);
  particles.push_back(p);
}

void ParticleSystem::EmitBursts(float from, float to) {
  // Bursts due in [from, to) of the current cycle.
  for (const ParticleBurst& burst : Bursts) {
    // With Cycles 0 only reaching the end of the window stops the loop, so the interval must be
    // above zero.
    const float interval = std::max(burst.Interval, 1e-3f);
    for (int cycle = 0; burst.Cycles == 0 || cycle < burst.Cycles; ++cycle) {
      float at = burst.Time + interval * static_cast<float>(cycle);
      // The half-open window fires a boundary burst once: at 0.5, the step [0.4, 0.5) skips it and
      // [0.5, 0.6) emits it.
      if (at >= to || at >= Duration) break;
      if (at >= from) Emit(burst.Count);
    }
  }
}

void ParticleSystem::RunEmission(float seconds) {
  // One pass per cycle touched: with Duration 1, cycleTime 0.9 and 0.3 seconds, the first pass
  // covers 0.1, wraps to 0, and the second covers the remaining 0.2.
  while (emitting && seconds > 0.f) {
    const float end = std::min(cycleTime + seconds, Duration);
    const float step = end - cycleTime;
    EmitBursts(cycleTime, end);
    rateAccumulator += static_cast<double>(RateOverTime) * step;
    // The tolerance absorbs the rounding of float frame times, so an exact rate over an exact
    // time never loses its last particle.
    const int due = static_cast<int>(std::floor(rateAccumulator + 1e-4));
    // The fraction carries over: 10 per second in steps of 0.016 s adds 0.16 each, so the first
    // particle comes on the seventh step and leaves 0.12.
    rateAccumulator -= due;
    for (int i = 0; i < due; ++i) EmitOne();
    seconds -= step;
    cycleTime = end;
    if (cycleTime < Duration) break;
    if (Looping && Duration > 0.f) {
      cycleTime = 0.f;
      continue;
    }
    emitting = false;
    playing = false;
  }
}

void ParticleSystem::Simulate(float seconds) {
  // Handled before the early return, so even a step of 0 seconds starts the system.
  if (awakePending) {
    awakePending = false;
    if (PlayOnAwake) Play();
  }
  if (seconds <= 0.f) return;
  if (Prewarm && Looping && playing && !prewarmed) {
    // Set before the nested Simulate calls, which would otherwise enter this branch again without
    // end.
    prewarmed = true;
    // A cycle in steps short enough for the motion to look the same as live frames.
    const int steps = static_cast<int>(std::ceil(Duration * 30.f));
    for (int i = 0; i < steps; ++i) Simulate(Duration / static_cast<float>(steps));
  }
  const glm::vec3 gravity(0.f, -kGravity * GravityModifier, 0.f);
  glm::vec3 step = gravity * seconds;
  // Gravity is given in world axes; local particles need it turned into the system's axes to fall
  // the same way when it is rotated.
  if (SimulationSpace == ParticleSpace::Local) step = GetTransform().InverseTransformDirection(step);
  // Drag 2 over 0.1 s keeps 0.8 of the velocity; the lower bound stops a long step from reversing
  // it.
  const float keep = std::max(0.f, 1.f - Drag * seconds);
  for (std::size_t i = 0; i < particles.size();) {
    Particle& p = particles[i];
    p.Age += seconds;
    if (p.Age >= p.Lifetime) {
      // The last particle fills the gap and i stays, so it is still stepped this time. Removal is
      // cheap but does not preserve order.
      p = particles.back();
      particles.pop_back();
      continue;
    }
    p.Velocity = (p.Velocity + step) * keep;
    p.Position += p.Velocity * seconds;
    p.Rotation += p.AngularVelocity * seconds;
    ++i;
  }
  RunEmission(seconds);
}

glm::vec4 ParticleSystem::ParticleColor(const Particle& p) const {
  glm::vec4 color = p.StartColor;
  if (ColorOverLifetimeEnabled) color *= ColorOverLifetime.Evaluate(p.Age / p.Lifetime);
  if (ColorBySpeedEnabled) {
    float span = ColorBySpeedRange.y - ColorBySpeedRange.x;
    // A range of 2 to 6 maps speed 3 to 0.25. An empty or reversed range reads the gradient at 0.
    float t = span > 0 ? (glm::length(p.Velocity) - ColorBySpeedRange.x) / span : 0.f;
    color *= ColorBySpeed.Evaluate(t);
  }
  return color;
}

float ParticleSystem::ParticleSize(const Particle& p) const {
  float size = p.StartSize;
  if (SizeOverLifetimeEnabled) size *= SizeOverLifetime.Evaluate(p.Age / p.Lifetime);
  return size;
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return SimulationSpace == ParticleSpace::World ? p.Position : GetTransform().TransformPoint(p.Position);
}

Bounds ParticleSystem::WorldBounds() const {
  if (particles.empty()) return {GetTransform().Position(), GetTransform().Position()};
  Bounds b{WorldPosition(particles[0]), WorldPosition(particles[0])};
  float pad = 0.f;
  for (const Particle& p : particles) {
    glm::vec3 w = WorldPosition(p);
    b.Min = glm::min(b.Min, w);
    b.Max = glm::max(b.Max, w);
    // Positions are only centres, so the box grows on every side by the largest start size.
    pad = std::max(pad, p.StartSize);
  }
  b.Min -= glm::vec3(pad);
  b.Max += glm::vec3(pad);
  return b;
}

}  // namespace sj
