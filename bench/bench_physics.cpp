// Cost of one physics step through our layer against a bare Bullet world holding the same shapes,
// stepped the same way, in the same run: an arena floor with four standing boxer-like bodies
// (a character mover plus an eleven-capsule ragdoll on cone-twist and hinge joints, each part
// tracking its standing pose by velocity and listening for contacts). Prints the ratio (goal:
// at most 1.25) and the heap allocations of a steady step: new_per_step (goal: 0) and Bullet's
// own, which the bare world makes as well (its sorted pair walk for determinism).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/physics/character_movement.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_baseline.h"
#include "platform/physics/physics_contacts.h"
#include "platform/physics/physics_joints.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

constexpr float kStep = 0.02f;
constexpr int kBoxers = 4;
constexpr int kWarmUp = 100;

// A ragdoll part's per-contact callback, as a balance behaviour would have.
struct PartContacts : Component {
  int contacts = 0;
  float strongest = 0;
  void OnContact(const ContactEvent& e) override {
    ++contacts;
    strongest = std::max(strongest, e.ImpulseMagnitude);
  }
};

struct Part {
  const char* name;
  glm::vec3 center;  // relative to the boxer's feet
  float radius;
  float height;
  float mass;
  int parent;       // index of the part it hangs from, -1 for the pelvis
  glm::vec3 joint;  // joint point relative to the feet
  bool hinge;
};

// Standing, 1.8 m, arms down; jointed mass ratios at most 2:1.
const Part kParts[] = {
    {"Pelvis", {0, 1.00f, 0}, 0.14f, 0.40f, 10, -1, {}, false},
    {"Spine", {0, 1.35f, 0}, 0.14f, 0.40f, 10, 0, {0, 1.18f, 0}, false},
    {"Head", {0, 1.68f, 0}, 0.11f, 0.26f, 5, 1, {0, 1.55f, 0}, false},
    {"UpperLegL", {-0.10f, 0.62f, 0}, 0.07f, 0.46f, 7, 0, {-0.10f, 0.85f, 0}, false},
    {"UpperLegR", {0.10f, 0.62f, 0}, 0.07f, 0.46f, 7, 0, {0.10f, 0.85f, 0}, false},
    {"LowerLegL", {-0.10f, 0.20f, 0}, 0.06f, 0.42f, 4, 3, {-0.10f, 0.40f, 0}, true},
    {"LowerLegR", {0.10f, 0.20f, 0}, 0.06f, 0.42f, 4, 4, {0.10f, 0.40f, 0}, true},
    {"UpperArmL", {-0.30f, 1.30f, 0}, 0.05f, 0.34f, 5, 1, {-0.30f, 1.47f, 0}, false},
    {"UpperArmR", {0.30f, 1.30f, 0}, 0.05f, 0.34f, 5, 1, {0.30f, 1.47f, 0}, false},
    {"LowerArmL", {-0.30f, 0.98f, 0}, 0.045f, 0.32f, 3, 7, {-0.30f, 1.14f, 0}, true},
    {"LowerArmR", {0.30f, 0.98f, 0}, 0.045f, 0.32f, 3, 8, {0.30f, 1.14f, 0}, true},
};
constexpr int kPartCount = sizeof(kParts) / sizeof(kParts[0]);

struct Boxer {
  CharacterMover* mover = nullptr;
  RigidBody* parts[kPartCount] = {};
  glm::vec3 offsets[kPartCount];
  std::size_t moverCopy = 0;
  std::size_t partCopies[kPartCount] = {};
};

// The arena and its boxers through our layer.
struct Arena {
  Scene scene;
  PhysicsWorld& world;
  std::vector<Boxer> boxers;

  Arena() : world(scene.AddModule<PhysicsWorld>(scene)) {
    const LayerTable& layers = scene.Layers();
    world.SetLayerCollision("Player", "Player Ragdoll", false);
    world.SetLayerCollision("Enemy", "Enemy Ragdoll", false);
    SceneObject& floor = scene.CreateObject("Floor");
    floor.SetLayer(layers.NameToLayer("Floor"));
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    for (int side = 0; side < 4; ++side) {  // the ring's walls
      SceneObject& wall = scene.CreateObject("Wall");
      wall.SetLayer(layers.NameToLayer("Environment"));
      const float s = side < 2 ? 1.f : -1.f;
      const bool alongX = side % 2 == 0;
      wall.GetTransform().SetPosition(alongX ? glm::vec3(0, 1, 10 * s) : glm::vec3(10 * s, 1, 0));
      wall.AddComponent<BoxCollider>().SetSize(alongX ? glm::vec3(20, 2, 0.5f)
                                                      : glm::vec3(0.5f, 2, 20));
    }
    for (int b = 0; b < kBoxers; ++b) AddBoxer(b);
  }

  void AddBoxer(int index) {
    const bool player = index == 0;
    const LayerTable& layers = scene.Layers();
    const int bodyLayer = layers.NameToLayer(player ? "Player" : "Enemy");
    const int ragdollLayer = player ? LayerTable::kPlayerRagdoll : LayerTable::kEnemyRagdoll;
    const glm::vec3 feet(-3.75f + 2.5f * index, 0, 0);
    Boxer boxer;
    SceneObject& body = scene.CreateObject("Mover");
    body.SetLayer(bodyLayer);
    body.GetTransform().SetPosition(feet);
    boxer.mover = &body.AddComponent<CharacterMover>();
    boxer.mover->SetColliderHeight(1.8f);
    boxer.mover->SetColliderThickness(0.6f);
    boxer.mover->SetColliderOffset({0, 0.9f, 0});
    for (int i = 0; i < kPartCount; ++i) {
      const Part& p = kParts[i];
      SceneObject& part = scene.CreateObject(p.name);
      part.SetLayer(ragdollLayer);
      part.GetTransform().SetPosition(feet + p.center);
      auto& capsule = part.AddComponent<CapsuleCollider>();
      capsule.SetRadius(p.radius);
      capsule.SetHeight(p.height);
      RigidBody& rb = part.AddComponent<RigidBody>();
      rb.SetMass(p.mass);
      rb.SetCanSleep(false);  // an active ragdoll never rests
      part.AddComponent<PartContacts>();
      boxer.parts[i] = &rb;
      boxer.offsets[i] = p.center;
      if (p.parent < 0) continue;
      Joint* joint = nullptr;
      if (p.hinge) {
        auto& hinge = part.AddComponent<HingeJoint>();
        hinge.Axis = {1, 0, 0};
        hinge.UseLimits = true;
        hinge.LowerLimit = -150;
        hinge.UpperLimit = 0;
        joint = &hinge;
      } else {
        auto& cone = part.AddComponent<ConeTwistJoint>();
        cone.TwistAxis = {0, 1, 0};
        cone.SwingAxis = {1, 0, 0};
        cone.Swing1Span = 45;
        cone.Swing2Span = 45;
        cone.TwistSpan = 20;
        joint = &cone;
      }
      joint->ConnectedBody = boxer.parts[p.parent];
      joint->Anchor = p.joint - p.center;
      joint->SolverIterations = 25;
    }
    boxers.push_back(boxer);
  }

  // What the movement controller and the ragdoll driver do every physics step.
  void Drive() {
    for (Boxer& b : boxers) {
      b.mover->CheckForGround();
      b.mover->SetVelocity(glm::vec3(0.f));
      const glm::vec3 feet = b.mover->GetTransform().Position();
      for (int i = 0; i < kPartCount; ++i) {
        Transform& t = b.parts[i]->GetTransform();
        const glm::vec3 v = (feet + b.offsets[i] - t.Position()) * (0.5f / kStep);
        const glm::quat q = glm::inverse(t.Rotation());
        const glm::vec3 w = glm::vec3(q.x, q.y, q.z) * (q.w < 0 ? -1.f : 1.f) * (1.f / kStep);
        b.parts[i]->SetVelocity(v);
        b.parts[i]->SetAngularVelocity(w);
      }
    }
  }
  void Step() {
    Drive();
    world.Step(kStep);
  }
};

// The same drive on the bare copy.
struct BareArena {
  Arena source;
  PhysicsBaseline copy{source.world};

  BareArena() {
    for (Boxer& b : source.boxers) {
      b.moverCopy = copy.IndexOf(*b.mover->Body());
      for (int i = 0; i < kPartCount; ++i) b.partCopies[i] = copy.IndexOf(*b.parts[i]);
    }
  }
  void Step() {
    for (Boxer& b : source.boxers) {
      const glm::vec3 center = copy.Position(b.moverCopy);
      float hit = 0;
      // The mover's sensor: from the capsule's centre, 1.125 m above the feet.
      copy.SphereSweep(b.moverCopy, center, 0.24f, {0, -1, 0}, 0.896f, b.mover->GroundMask(), hit);
      const glm::vec3 feet = center - glm::vec3(0, 1.125f, 0);
      copy.SetVelocity(b.moverCopy, glm::vec3(0.f), glm::vec3(0.f));
      for (int i = 0; i < kPartCount; ++i) {
        const std::size_t k = b.partCopies[i];
        const glm::vec3 v = (feet + b.offsets[i] - copy.Position(k)) * (0.5f / kStep);
        const glm::quat q = glm::inverse(copy.Rotation(k));
        const glm::vec3 w = glm::vec3(q.x, q.y, q.z) * (q.w < 0 ? -1.f : 1.f) * (1.f / kStep);
        copy.SetVelocity(k, v, w);
      }
    }
    copy.Step(kStep);
  }
};

// Heap allocations through operator new (ours and the standard library's) and Bullet's own.
struct AllocationCounts {
  long long news = bench::AllocationCount();
  long long bullet = PhysicsBaseline::BulletAllocationCount();
  void Report(benchmark::State& state, long long steps) const {
    const double n = static_cast<double>(steps);
    state.counters["new_per_step"] = static_cast<double>(bench::AllocationCount() - news) / n;
    state.counters["bullet_allocs_per_step"] =
        static_cast<double>(PhysicsBaseline::BulletAllocationCount() - bullet) / n;
  }
};

void BM_PhysicsStepOurLayer(benchmark::State& state) {
  Arena arena;
  for (int i = 0; i < kWarmUp; ++i) arena.Step();
  const AllocationCounts before;
  long long steps = 0;
  for (auto _ : state) {
    arena.Step();
    ++steps;
  }
  before.Report(state, steps);
  state.counters["bodies"] = static_cast<double>(arena.world.BodyCount());
  state.counters["joints"] = static_cast<double>(arena.world.JointCount());
}
BENCHMARK(BM_PhysicsStepOurLayer);

void BM_PhysicsStepBareBullet(benchmark::State& state) {
  BareArena arena;
  for (int i = 0; i < kWarmUp; ++i) arena.Step();
  const AllocationCounts before;
  long long steps = 0;
  for (auto _ : state) {
    arena.Step();
    ++steps;
  }
  before.Report(state, steps);
  state.counters["bodies"] = static_cast<double>(arena.copy.BodyCount());
}
BENCHMARK(BM_PhysicsStepBareBullet);

// Both worlds stepped in turn within one loop, so drifts of the machine's speed fall on both.
void BM_PhysicsStepRatio(benchmark::State& state) {
  Arena ours;
  BareArena bare;
  for (int i = 0; i < kWarmUp; ++i) {
    ours.Step();
    bare.Step();
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{}, bareTime{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    ours.Step();
    auto t1 = Clock::now();
    bare.Step();
    auto t2 = Clock::now();
    oursTime += t1 - t0;
    bareTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = std::chrono::duration<double, std::micro>(oursTime).count() / n;
  state.counters["bare_us"] = std::chrono::duration<double, std::micro>(bareTime).count() / n;
  state.counters["ratio"] =
      static_cast<double>(oursTime.count()) / static_cast<double>(bareTime.count());
}
BENCHMARK(BM_PhysicsStepRatio)->MinTime(2.0);

// Keeps each run's ratio counter so main can print it.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ratios;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto it = run.counters.find("ratio");
      if (it != run.counters.end()) ratios[run.benchmark_name()] = it->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace
}  // namespace sj

int main(int argc, char** argv) {
  sj::PhysicsBaseline::CountBulletAllocations();
  benchmark::Initialize(&argc, argv);
  sj::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& [name, ratio] : reporter.ratios)
    std::printf("%s: physics step, our layer / bare Bullet = %.3fx (goal <= 1.25x)\n", name.c_str(),
                ratio);
  benchmark::Shutdown();
  return 0;
}
