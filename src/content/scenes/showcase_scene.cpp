#include "content/scenes/showcase_scene.h"

// Sections: palette; small behaviours of the showcase; the hook and its rubber arm; building; the
// environment; boxers; sparks, sparkles and coins; the scene.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/scenes/main_camera.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "platform/core/random.h"
#include "platform/render/renderer.h"
#include "platform/core/scene.h"
#include "platform/render/trail_renderer.h"
#include "platform/core/transform.h"

namespace sj {

namespace {

// --- Palette -------------------------------------------------------------------------------------

// The palette: soft pastels with one saturated colour per actor, the hyper-casual way.
constexpr glm::vec4 kFloor{0.99f, 0.76f, 0.66f, 1.f};
constexpr glm::vec4 kIslandSide{0.93f, 0.56f, 0.52f, 1.f};
constexpr glm::vec4 kRingMat{0.38f, 0.78f, 0.8f, 1.f};
constexpr glm::vec4 kRingBase{0.24f, 0.44f, 0.68f, 1.f};
constexpr glm::vec4 kRingStripe{0.62f, 0.9f, 0.9f, 1.f};
constexpr glm::vec4 kPost{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kRope{1.f, 0.36f, 0.5f, 1.f};
constexpr glm::vec4 kPlayerBody{0.27f, 0.55f, 1.f, 1.f};
constexpr glm::vec4 kPlayerShorts{0.16f, 0.2f, 0.45f, 1.f};
constexpr glm::vec4 kPlayerGlove{1.f, 0.78f, 0.16f, 1.f};
constexpr glm::vec4 kEnemyBody{1.f, 0.38f, 0.32f, 1.f};
constexpr glm::vec4 kEnemyShorts{0.42f, 0.14f, 0.3f, 1.f};
constexpr glm::vec4 kEnemyGlove{0.5f, 0.3f, 0.95f, 1.f};
constexpr glm::vec4 kCuff{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kLeaves{0.42f, 0.8f, 0.5f, 1.f};
constexpr glm::vec4 kLeavesDark{0.3f, 0.66f, 0.48f, 1.f};
constexpr glm::vec4 kTrunk{0.62f, 0.42f, 0.36f, 1.f};
constexpr glm::vec4 kRock{0.86f, 0.78f, 0.84f, 1.f};
constexpr glm::vec4 kCoin{1.f, 0.8f, 0.18f, 1.f};

constexpr float kRingTop = 0.5f;  // the boxers stand here
constexpr float kRingHalf = 4.2f;

// --- Small behaviours of the showcase ------------------------------------------------------------

// A gentle idle bounce and sway, as a boxer on its toes.
class IdleBob : public Component {
 public:
  float Height = 0.06f;
  float Speed = 5.f;  // radians per second
  float SwayDegrees = 3.f;
  float Phase = 0.f;

  void OnCreated() override {
    basePosition = GetTransform().LocalPosition();
    baseRotation = GetTransform().LocalRotation();
  }
  void OnFrame() override {
    const float t = static_cast<float>(GetTime().Now()) * Speed + Phase;
    GetTransform().SetLocalPosition(basePosition + glm::vec3(0.f, std::abs(std::sin(t)) * Height, 0.f));
    const float sway = glm::radians(SwayDegrees) * std::sin(t * 0.5f);
    GetTransform().SetLocalRotation(baseRotation * glm::angleAxis(sway, glm::vec3(0, 0, 1)));
  }

 private:
  glm::vec3 basePosition{0.f};
  glm::quat baseRotation{1.f, 0.f, 0.f, 0.f};
};

// Spins about the world's up axis and floats up and down: pickups.
class SpinAndFloat : public Component {
 public:
  float DegreesPerSecond = 120.f;
  float FloatHeight = 0.15f;
  float Phase = 0.f;

  void OnCreated() override {
    basePosition = GetTransform().LocalPosition();
    baseRotation = GetTransform().LocalRotation();
  }
  void OnFrame() override {
    const float t = static_cast<float>(GetTime().Now());
    const float yaw = glm::radians(DegreesPerSecond) * t + Phase;
    GetTransform().SetLocalRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * baseRotation);
    GetTransform().SetLocalPosition(basePosition + glm::vec3(0.f, std::sin(t * 2.f + Phase) * FloatHeight, 0.f));
  }

 private:
  glm::vec3 basePosition{0.f};
  glm::quat baseRotation{1.f, 0.f, 0.f, 0.f};
};

// Lays a unit cylinder (radius 0.5, height 1 along +Y) from a to b with the given radius.
void PlaceSegment(Transform& t, const glm::vec3& a, const glm::vec3& b, float radius) {
  glm::vec3 d = b - a;
  float length = glm::length(d);
  t.SetPosition((a + b) * 0.5f);
  if (length > 1e-5f)
    t.SetRotation(LookRotation(d / length, std::abs(d.y) > 0.99f * length ? glm::vec3(0, 0, 1)
                                                                             : glm::vec3(0, 1, 0)) *
                  glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0)));
  t.SetLocalScale({radius * 2.f, length, radius * 2.f});
}

// --- The hook and its rubber arm -----------------------------------------------------------------

// The stretching arm: a tube bent along a quadratic curve from the shoulder to the glove, rebuilt
// in place every frame (same vertex count, so nothing is reallocated and the GPU buffers are
// updated where they are).
class RubberArm {
 public:
  static constexpr int kRings = 18;
  static constexpr int kSides = 10;

  explicit RubberArm(MeshRenderer& renderer) : renderer(renderer) {
    MeshData data;
    const int count = (kRings + 1) * (kSides + 1);
    data.Positions.assign(count, glm::vec3(0.f));
    data.Normals.assign(count, glm::vec3(0.f, 1.f, 0.f));
    for (std::uint32_t k = 0; k < kRings; ++k) {
      for (std::uint32_t j = 0; j < kSides; ++j) {
        const std::uint32_t a = k * (kSides + 1) + j, b = a + 1, d = a + kSides + 1, c = d + 1;
        // Around the ring, then along the curve: the faces look outward.
        data.Indices.insert(data.Indices.end(), {a, b, c, a, c, d});
      }
    }
    renderer.SharedMesh = Mesh::Create(std::move(data), "Rubber Arm");
    positions.resize(count);
    normals.resize(count);
  }

  // Lays the tube along the curve from `start` through `control` to `end`.
  void Bend(const glm::vec3& start, const glm::vec3& control, const glm::vec3& end, float startRadius,
            float endRadius) {
    glm::vec3 side(1.f, 0.f, 0.f);
    for (int k = 0; k <= kRings; ++k) {
      const float s = static_cast<float>(k) / kRings;
      const glm::vec3 p = Point(start, control, end, s);
      glm::vec3 tangent = 2.f * (1.f - s) * (control - start) + 2.f * s * (end - control);
      if (glm::length(tangent) < 1e-5f) tangent = end - start;
      tangent = glm::length(tangent) > 1e-5f ? glm::normalize(tangent) : glm::vec3(0.f, 0.f, 1.f);
      // Carry the side vector along the curve so the tube never twists.
      side = side - tangent * glm::dot(side, tangent);
      side = glm::length(side) > 1e-4f ? glm::normalize(side) : glm::normalize(glm::cross(tangent, glm::vec3(0, 1, 0.01f)));
      const glm::vec3 binormal = glm::cross(tangent, side);
      const float radius = startRadius + (endRadius - startRadius) * s;
      for (int j = 0; j <= kSides; ++j) {
        const float a = glm::two_pi<float>() * static_cast<float>(j) / kSides;
        const glm::vec3 n = side * std::cos(a) + binormal * std::sin(a);
        positions[k * (kSides + 1) + j] = p + n * radius;
        normals[k * (kSides + 1) + j] = n;
      }
    }
    renderer.SharedMesh->SetVertices(positions);
    renderer.SharedMesh->SetNormals(normals);
  }

  static glm::vec3 Point(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float s) {
    const float r = 1.f - s;
    return a * (r * r) + b * (2.f * r * s) + c * (s * s);
  }

 private:
  MeshRenderer& renderer;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
};

// The player's hook, on a loop: the glove leaves the hand, curves out to the side and into the
// enemy's head on a quadratic curve, then springs back; the arm stretches after it like rubber,
// and the enemy rocks back at the hit.
class HookLoop : public Component {
 public:
  float Period = 2.f;
  float LaunchAt = 0.55f;
  float HitAt = 1.f;
  float BackAt = 1.45f;
  Transform* Hand = nullptr;      // the glove's rest place, on the player
  Transform* Shoulder = nullptr;  // where the arm starts
  MeshRenderer* Arm = nullptr;    // the stretching arm's renderer (its mesh is made here)
  Transform* Target = nullptr;    // what the glove strikes
  Transform* Recoil = nullptr;    // rocks back at the hit
  TrailRenderer* Trail = nullptr;
  glm::vec3 Bend{3.4f, 0.3f, -0.2f};  // sideways push of the curve, in the hand's frame

  void OnAfterFrame() override {
    const float t = std::fmod(static_cast<float>(GetTime().Now()), Period);
    const float s = Progress(t);
    const glm::vec3 rest = Hand->Position();
    const glm::vec3 target = Target->Position() + glm::vec3(0.f, 0.f, -0.42f);
    const glm::vec3 control = (rest + target) * 0.5f + Hand->TransformDirection(Bend);
    const glm::vec3 at = Bezier(rest, control, target, s);
    const glm::vec3 ahead = Bezier(rest, control, target, std::min(s + 0.05f, 1.f)) - Bezier(rest, control, target, std::max(s - 0.05f, 0.f));
    GetTransform().SetPosition(at);
    if (glm::length(ahead) > 1e-4f && s > 0.001f)
      GetTransform().SetRotation(LookRotation(glm::normalize(ahead)));
    else
      GetTransform().SetRotation(Hand->Rotation());
    if (Trail) Trail->Emitting = s > 0.05f;
    if (Arm && Shoulder) {
      if (!arm) arm = std::make_unique<RubberArm>(*Arm);
      // The arm bends like the glove's path: its middle pulled toward the curve's control point
      // as far as the glove has flown.
      const glm::vec3 shoulder = Shoulder->Position();
      const glm::vec3 wrist = at - GetTransform().Forward() * 0.25f;
      const glm::vec3 bend = glm::mix((shoulder + wrist) * 0.5f, (shoulder + control) * 0.5f, s);
      arm->Bend(shoulder, bend, wrist, 0.14f, 0.12f);
    }
    if (Recoil) {
      const float since = t - HitAt;
      const float lean = since > 0 ? 16.f * std::exp(-since * 5.f) * std::sin(std::min(since * 14.f, glm::pi<float>())) : 0.f;
      Recoil->SetLocalRotation(glm::angleAxis(glm::radians(-lean), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(-lean * 0.6f), glm::vec3(0, 0, 1)));
    }
  }

 private:
  float Progress(float t) const {
    if (t < LaunchAt || t >= BackAt) return 0.f;
    if (t < HitAt) {
      const float u = (t - LaunchAt) / (HitAt - LaunchAt);
      return 1.f - (1.f - u) * (1.f - u) * (1.f - u);  // fast out, slowing into the hit
    }
    const float u = (t - HitAt) / (BackAt - HitAt);
    return 1.f - u * u * (3.f - 2.f * u);  // springs home
  }
  static glm::vec3 Bezier(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float s) {
    return RubberArm::Point(a, b, c, s);
  }

  std::unique_ptr<RubberArm> arm;
};

// --- Building ------------------------------------------------------------------------------------

struct Meshes {
  std::shared_ptr<Mesh> Cube = Mesh::Create(primitives::Box(), "Cube");
  std::shared_ptr<Mesh> Sphere = Mesh::Create(primitives::Sphere(0.5f, 20, 14), "Sphere");
  std::shared_ptr<Mesh> Ball = Mesh::Create(primitives::Sphere(0.5f, 12, 8), "Ball");
  std::shared_ptr<Mesh> Rock = Mesh::Create(primitives::Sphere(0.5f, 7, 5, Shading::Faceted), "Rock");
  std::shared_ptr<Mesh> Cylinder = Mesh::Create(primitives::Cylinder(0.5f, 1.f, 16), "Cylinder");
  std::shared_ptr<Mesh> Coin = Mesh::Create(primitives::Cylinder(0.5f, 1.f, 20, Shading::Faceted), "Coin");
  std::shared_ptr<Mesh> Cone = Mesh::Create(primitives::Cone(0.5f, 1.f, 7, Shading::Faceted), "Cone");
  std::shared_ptr<Mesh> Glove = Mesh::Create(primitives::Glove(1.f), "Glove");
  std::shared_ptr<Mesh> Island = Mesh::Create(primitives::Cylinder(0.5f, 1.f, 30, Shading::Faceted), "Island");
};

std::shared_ptr<Material> Lit(const glm::vec4& color, float smoothness = 0.15f, const char* name = "") {
  auto material = Material::Create(shaders::kLit, color);
  material->SetFloat(properties::kSmoothness, smoothness);
  material->Name = name;
  return material;
}

class Builder {
 public:
  explicit Builder(Scene& scene) : scene(scene) {}

  SceneObject& Group(const std::string& name, Transform* parent, const glm::vec3& position,
                     const glm::quat& rotation = glm::quat(1.f, 0.f, 0.f, 0.f)) {
    SceneObject& o = scene.CreateObject(name, parent);
    o.GetTransform().SetLocalPositionAndRotation(position, rotation);
    return o;
  }

  SceneObject& Part(const std::string& name, Transform* parent, const std::shared_ptr<Mesh>& mesh,
                    std::vector<std::shared_ptr<Material>> materials, const glm::vec3& position,
                    const glm::vec3& scale = glm::vec3(1.f),
                    const glm::quat& rotation = glm::quat(1.f, 0.f, 0.f, 0.f)) {
    SceneObject& o = Group(name, parent, position, rotation);
    o.GetTransform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.SharedMesh = mesh;
    r.SetSharedMaterials(std::move(materials));
    return o;
  }

  Scene& scene;
  Meshes meshes;
};

// --- The environment -----------------------------------------------------------------------------

void BuildEnvironment(Builder& b) {
  Scene& scene = b.scene;
  RenderSettings& settings = GetRenderSettings(scene);
  // Far things melt into the background where the island's edge meets it on screen.
  settings.FogEnabled = true;
  settings.FogColor = glm::mix(SKY_BOTTOM, SKY_TOP, 0.62f);
  settings.FogStart = 14.f;
  settings.FogEnd = 38.f;
  settings.AmbientColor = {0.54f, 0.56f, 0.68f, 1.f};
  settings.AmbientGroundColor = {0.52f, 0.42f, 0.46f, 1.f};
  settings.RimStrength = 0.28f;

  SceneObject& sun = b.Group("Sun", nullptr, glm::vec3(0.f, 10.f, 0.f));
  sun.GetTransform().SetRotation(LookRotation(glm::normalize(glm::vec3(-0.45f, -0.85f, 0.5f))));
  auto& light = sun.AddComponent<Light>();
  light.Color = {1.f, 0.96f, 0.9f, 1.f};
  light.Intensity = 0.56f;

  // The floor: a low-poly island floating in the background gradient.
  b.Part("Floor", nullptr, b.meshes.Island, {Lit(kFloor, 0.f, "Floor")}, {0.f, -0.6f, 2.f},
         {34.f, 1.2f, 34.f});
  b.Part("Island Foot", nullptr, b.meshes.Island, {Lit(kIslandSide, 0.f, "Island Side")}, {0.f, -1.8f, 2.f},
         {31.f, 1.4f, 31.f});

  // The ring: a dark base, a bright mat, white posts and pink ropes.
  SceneObject& ring = b.Group("Ring", nullptr, glm::vec3(0.f));
  b.Part("Base", &ring.GetTransform(), b.meshes.Cube, {Lit(kRingBase, 0.1f, "Ring Base")},
         {0.f, 0.21f, 0.f}, {kRingHalf * 2.f + 0.4f, 0.42f, kRingHalf * 2.f + 0.4f});
  b.Part("Mat", &ring.GetTransform(), b.meshes.Cube, {Lit(kRingMat, 0.1f, "Ring Mat")},
         {0.f, kRingTop - 0.04f, 0.f}, {kRingHalf * 2.f, 0.08f, kRingHalf * 2.f});
  // A lighter band inside the edge and a disc in the middle break up the big mat.
  auto stripe = Lit(kRingStripe, 0.1f, "Ring Stripe");
  for (int side = 0; side < 4; ++side) {
    const bool alongX = side % 2 == 0;
    const float offset = (side < 2 ? -1.f : 1.f) * (kRingHalf - 0.55f);
    const glm::vec3 at = alongX ? glm::vec3(0.f, kRingTop + 0.005f, offset) : glm::vec3(offset, kRingTop + 0.005f, 0.f);
    const glm::vec3 size = alongX ? glm::vec3(kRingHalf * 2.f - 0.9f, 0.01f, 0.14f)
                                  : glm::vec3(0.14f, 0.01f, kRingHalf * 2.f - 0.9f);
    b.Part("Stripe", &ring.GetTransform(), b.meshes.Cube, {stripe}, at, size);
  }
  b.Part("Center", &ring.GetTransform(), b.meshes.Island, {stripe}, {0.f, kRingTop + 0.005f, 0.f},
         {2.6f, 0.01f, 2.6f});
  auto post = Lit(kPost, 0.4f, "Post");
  auto rope = Lit(kRope, 0.3f, "Rope");
  const glm::vec2 corners[4] = {{-kRingHalf, -kRingHalf}, {kRingHalf, -kRingHalf},
                                {kRingHalf, kRingHalf}, {-kRingHalf, kRingHalf}};
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 c = corners[i];
    b.Part("Post", &ring.GetTransform(), b.meshes.Cylinder, {post}, {c.x, kRingTop + 0.8f, c.y},
           {0.26f, 1.6f, 0.26f});
    b.Part("Cap", &ring.GetTransform(), b.meshes.Sphere, {rope}, {c.x, kRingTop + 1.62f, c.y},
           glm::vec3(0.34f));
    const glm::vec2 n = corners[(i + 1) % 4];
    // The near rope would hide the player; that side stays open toward the camera.
    if (i == 0) continue;
    for (float h : {0.55f, 1.05f, 1.5f}) {
      SceneObject& segment = b.Part("Rope", &ring.GetTransform(), b.meshes.Cylinder, {rope}, glm::vec3(0.f));
      PlaceSegment(segment.GetTransform(), {c.x, kRingTop + h, c.y}, {n.x, kRingTop + h, n.y}, 0.05f);
    }
  }

  // Trees and rocks around the arena, placed by a fixed seed so every run looks the same.
  Random random(17);
  auto leaves = Lit(kLeaves, 0.f, "Leaves");
  auto leavesDark = Lit(kLeavesDark, 0.f, "Leaves Dark");
  auto trunk = Lit(kTrunk, 0.f, "Trunk");
  auto rock = Lit(kRock, 0.f, "Rock");
  for (int i = 0; i < 26; ++i) {
    const float angle = random.Range(0.f, glm::two_pi<float>());
    const float radius = random.Range(7.5f, 15.f);
    glm::vec3 p(std::cos(angle) * radius, 0.f, std::sin(angle) * radius + 2.f);
    if (p.z < 0.f && std::abs(p.x) < 8.f) continue;  // keep the view from the camera open
    const float size = random.Range(0.8f, 1.5f);
    SceneObject& tree = b.Group("Tree", nullptr, p, glm::angleAxis(random.Range(0.f, 6.f), glm::vec3(0, 1, 0)));
    Transform* t = &tree.GetTransform();
    b.Part("Trunk", t, b.meshes.Cylinder, {trunk}, {0.f, 0.45f * size, 0.f}, {0.3f * size, 0.9f * size, 0.3f * size});
    b.Part("Crown", t, b.meshes.Cone, {i % 2 ? leaves : leavesDark}, {0.f, 1.55f * size, 0.f}, glm::vec3(1.7f, 1.8f, 1.7f) * size);
    b.Part("Top", t, b.meshes.Cone, {i % 2 ? leavesDark : leaves}, {0.f, 2.35f * size, 0.f}, glm::vec3(1.2f, 1.3f, 1.2f) * size);
    auto& shadow = tree.AddComponent<BlobShadow>();
    shadow.Radius = 1.1f * size;
    shadow.Opacity = 0.25f;
  }
  for (int i = 0; i < 14; ++i) {
    const float angle = random.Range(0.f, glm::two_pi<float>());
    const float radius = random.Range(6.5f, 15.f);
    glm::vec3 p(std::cos(angle) * radius, 0.f, std::sin(angle) * radius + 2.f);
    if (p.z < 0.f && std::abs(p.x) < 6.f) continue;
    const float size = random.Range(0.4f, 1.1f);
    b.Part("Rock", nullptr, b.meshes.Rock, {rock}, p + glm::vec3(0.f, 0.2f * size, 0.f),
           glm::vec3(1.3f, 0.8f, 1.1f) * size, glm::angleAxis(random.Range(0.f, 6.f), glm::vec3(0, 1, 0)));
  }
}

// --- Boxers --------------------------------------------------------------------------------------

struct BoxerLook {
  glm::vec4 Body, Shorts, Glove;
};

struct BoxerParts {
  SceneObject* Root = nullptr;
  SceneObject* Body = nullptr;
  SceneObject* Torso = nullptr;
  Transform* RightShoulder = nullptr;
  Transform* RightHand = nullptr;
};

// A boxer from primitives: legs, shorts, a round torso, a big head with eyes, short arms and
// big gloves. `freeRightGlove` leaves the right glove and forearm out (the hook loop owns them).
BoxerParts BuildBoxer(Builder& b, const std::string& name, const glm::vec3& position, float yawDegrees,
                      const BoxerLook& look, bool freeRightGlove, float phase) {
  BoxerParts parts;
  SceneObject& root = b.Group(name, nullptr, position, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
  parts.Root = &root;
  auto& shadow = root.AddComponent<BlobShadow>();
  shadow.Radius = 0.9f;
  shadow.Opacity = 0.45f;
  shadow.GroundHeight = kRingTop;

  // The recoil pivot sits at the feet so a hit rocks the whole body.
  SceneObject& pivot = b.Group("Pivot", &root.GetTransform(), glm::vec3(0.f));
  SceneObject& body = b.Group("Body", &pivot.GetTransform(), glm::vec3(0.f));
  parts.Body = &pivot;
  auto& bob = body.AddComponent<IdleBob>();
  bob.Phase = phase;
  Transform* t = &body.GetTransform();

  auto skin = Lit(look.Body, 0.35f, (name + " Skin").c_str());
  auto shorts = Lit(look.Shorts, 0.2f, (name + " Shorts").c_str());
  auto glove = Lit(look.Glove, 0.55f, (name + " Glove").c_str());
  auto cuff = Lit(kCuff, 0.3f, "Cuff");
  auto white = Lit({1.f, 1.f, 1.f, 1.f}, 0.6f, "Eye");
  auto black = Lit({0.08f, 0.08f, 0.12f, 1.f}, 0.8f, "Pupil");

  auto legMesh = Mesh::Create(primitives::Capsule(0.17f, 0.95f, 14, 3), "Leg");
  auto armMesh = Mesh::Create(primitives::Capsule(0.13f, 0.62f, 12, 3), "Arm");
  auto torsoMesh = Mesh::Create(primitives::Capsule(0.47f, 1.3f, 20, 5), "Torso");
  for (float side : {-1.f, 1.f}) {
    b.Part("Leg", t, legMesh, {skin}, {0.23f * side, 0.5f, 0.f});
  }
  b.Part("Shorts", t, b.meshes.Cylinder, {shorts}, {0.f, 1.02f, 0.f}, {0.98f, 0.36f, 0.86f});
  parts.Torso = &b.Part("Torso", t, torsoMesh, {skin}, {0.f, 1.55f, 0.f}, {1.f, 1.f, 0.84f});
  SceneObject& head = b.Part("Head", t, b.meshes.Sphere, {skin}, {0.f, 2.5f, 0.03f}, glm::vec3(0.74f));
  for (float side : {-1.f, 1.f}) {
    SceneObject& eye = b.Part("Eye", &head.GetTransform(), b.meshes.Ball, {white}, {0.17f * side, 0.08f, 0.4f}, glm::vec3(0.24f, 0.26f, 0.14f));
    b.Part("Pupil", &eye.GetTransform(), b.meshes.Ball, {black}, {0.f, -0.05f, 0.38f}, glm::vec3(0.55f, 0.6f, 0.5f));
  }

  for (float side : {-1.f, 1.f}) {
    const glm::vec3 shoulder(0.52f * side, 2.f, 0.f);
    const glm::vec3 hand(0.5f * side, 1.72f, 0.62f);
    SceneObject& shoulderObject = b.Part("Shoulder", t, b.meshes.Sphere, {skin}, shoulder, glm::vec3(0.3f));
    const bool free = freeRightGlove && side > 0;
    if (free) {
      parts.RightShoulder = &shoulderObject.GetTransform();
      parts.RightHand = &b.Group("Right Hand", t, hand, LookRotation(glm::vec3(-0.1f, 0.05f, 1.f))).GetTransform();
      continue;
    }
    SceneObject& arm = b.Part("Arm", t, armMesh, {skin}, glm::vec3(0.f));
    // Local placement: lay the capsule from shoulder to just behind the glove.
    const glm::vec3 d = hand - shoulder;
    arm.GetTransform().SetLocalPosition((shoulder + hand) * 0.5f - glm::normalize(d) * 0.1f);
    arm.GetTransform().SetLocalRotation(LookRotation(glm::normalize(d)) *
                                        glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0)));
    // The glove mesh is a right glove (thumb toward -X); the left one is its mirror image.
    b.Part("Glove", t, b.meshes.Glove, {glove, cuff}, hand, glm::vec3(0.8f * -side, 0.8f, 0.8f),
           LookRotation(glm::vec3(-0.15f * side, 0.1f, 1.f)));
  }
  return parts;
}

// --- Sparks, sparkles and coins ------------------------------------------------------------------

ParticleSystem& BuildSparks(Builder& b, const glm::vec3& at, float period, float hitTime) {
  SceneObject& o = b.Group("Hit Sparks", nullptr, at);
  auto& sparks = o.AddComponent<ParticleSystem>();
  sparks.Duration = period;
  sparks.Looping = true;
  sparks.RateOverTime = 0.f;
  sparks.Bursts = {{hitTime, 36, 1, period}};
  sparks.Shape = ParticleShape::Sphere;
  sparks.ShapeRadius = 0.15f;
  sparks.StartSpeed = {3.f, 7.5f};
  sparks.StartLifetime = {0.35f, 0.8f};
  sparks.StartSize = {0.2f, 0.44f};
  sparks.GravityModifier = 0.5f;
  sparks.Drag = 2.f;
  sparks.ColorMode = StartColorMode::RandomFromGradient;
  sparks.StartColorGradient = Gradient({{{1.f, 0.98f, 0.75f, 1.f}, 0.f}, {{1.f, 0.82f, 0.2f, 1.f}, 0.5f}, {{1.f, 0.45f, 0.35f, 1.f}, 1.f}}, {{1.f, 0.f}, {1.f, 1.f}});
  sparks.SizeOverLifetimeEnabled = true;
  sparks.SizeOverLifetime = FloatCurve{{0.f, 0.6f}, {0.15f, 1.f}, {1.f, 0.f}};
  sparks.ColorOverLifetimeEnabled = true;
  sparks.ColorOverLifetime = Gradient({{glm::vec4(1.f), 0.f}, {glm::vec4(1.f), 1.f}}, {{1.f, 0.f}, {1.f, 0.6f}, {0.f, 1.f}});
  sparks.SortingOrder = 2;
  return sparks;
}

void BuildSparkles(Builder& b) {
  SceneObject& o = b.Group("Sparkles", nullptr, {0.f, 0.3f, 1.5f},
                           glm::angleAxis(-glm::half_pi<float>(), glm::vec3(1, 0, 0)));
  auto& sparkles = o.AddComponent<ParticleSystem>();
  sparkles.Duration = 5.f;
  sparkles.RateOverTime = 7.f;
  sparkles.Shape = ParticleShape::Cone;
  sparkles.ShapeRadius = 6.f;
  sparkles.ShapeAngle = 10.f;
  sparkles.StartSpeed = {0.3f, 0.8f};
  sparkles.StartLifetime = {2.5f, 4.f};
  sparkles.StartSize = {0.08f, 0.16f};
  sparkles.StartColor = {1.f, 1.f, 1.f, 0.85f};
  sparkles.ColorOverLifetimeEnabled = true;
  sparkles.ColorOverLifetime = Gradient({{glm::vec4(1.f), 0.f}, {glm::vec4(1.f), 1.f}}, {{0.f, 0.f}, {1.f, 0.2f}, {1.f, 0.7f}, {0.f, 1.f}});
  sparkles.Prewarm = true;
}

void BuildCoins(Builder& b) {
  auto gold = Lit(kCoin, 0.7f, "Coin");
  gold->SetColor(properties::kEmissionColor, {0.18f, 0.1f, 0.f, 1.f});
  const glm::vec3 places[3] = {{-2.6f, kRingTop + 1.2f, 2.8f}, {2.7f, kRingTop + 1.4f, 1.6f}, {-2.2f, kRingTop + 1.f, -1.f}};
  for (int i = 0; i < 3; ++i) {
    SceneObject& holder = b.Group("Coin", nullptr, places[i]);
    SceneObject& coin = b.Part("Face", &holder.GetTransform(), b.meshes.Coin, {gold}, glm::vec3(0.f),
                               {0.62f, 0.1f, 0.62f}, glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0)));
    auto& spin = coin.AddComponent<SpinAndFloat>();
    spin.Phase = static_cast<float>(i) * 1.7f;
    auto& shadow = coin.AddComponent<BlobShadow>();
    shadow.Radius = 0.35f;
    shadow.Opacity = 0.3f;
    shadow.GroundHeight = kRingTop;
  }
}

}  // namespace

// --- The scene -----------------------------------------------------------------------------------

ShowcaseScene BuildShowcaseScene(Scene& scene) {
  ShowcaseScene result;
  scene.GetTime().SetTargetFrameRate(60);
  Builder b(scene);

  Camera& camera = BuildMainCamera(scene, {.Position = {0.5f, 6.9f, -11.2f},
                                           .LookAt = {0.f, 1.5f, 3.f},
                                           .FieldOfView = 56.f,
                                           .FollowsVirtualCameras = false});
  result.MainCamera = &camera;

  BuildEnvironment(b);

  BoxerParts player = BuildBoxer(b, "Player", {0.35f, kRingTop, -1.6f}, 0.f,
                                 {kPlayerBody, kPlayerShorts, kPlayerGlove}, true, 0.f);
  BoxerParts enemy = BuildBoxer(b, "Enemy", {-0.45f, kRingTop, 2.5f}, 172.f,
                                {kEnemyBody, kEnemyShorts, kEnemyGlove}, false, 1.3f);
  result.Player = player.Root;
  result.Enemy = enemy.Root;
  result.EnemyTorso = enemy.Torso;

  // The punching glove flies free of the body, with its trail and its stretching arm.
  auto playerSkin = Lit(kPlayerBody, 0.35f, "Player Arm");
  SceneObject& arm = b.Part("Player Stretch Arm", nullptr, nullptr, {playerSkin}, glm::vec3(0.f));
  SceneObject& glove = b.Part("Player Punch Glove", nullptr, b.meshes.Glove,
                              {Lit(kPlayerGlove, 0.55f, "Player Glove"), Lit(kCuff, 0.3f, "Cuff")},
                              player.RightHand->Position(), glm::vec3(0.8f));
  auto& trail = glove.AddComponent<TrailRenderer>();
  trail.Time = 0.32f;
  trail.StartWidth = 0.6f;
  trail.EndWidth = 0.05f;
  trail.MinVertexDistance = 0.04f;
  trail.ColorGradient = Gradient({{{1.f, 0.97f, 0.8f, 1.f}, 0.f}, {{1.f, 0.72f, 0.25f, 1.f}, 1.f}},
                                 {{0.95f, 0.f}, {0.6f, 0.5f}, {0.f, 1.f}});
  auto& gloveShadow = glove.AddComponent<BlobShadow>();
  gloveShadow.Radius = 0.4f;
  gloveShadow.Opacity = 0.3f;
  gloveShadow.GroundHeight = kRingTop;
  auto& hook = glove.AddComponent<HookLoop>();
  hook.Hand = player.RightHand;
  hook.Shoulder = player.RightShoulder;
  hook.Arm = arm.GetComponent<MeshRenderer>();
  hook.Target = enemy.Root->GetTransform().Find("Pivot/Body/Head");
  hook.Recoil = &enemy.Body->GetTransform();
  hook.Trail = &trail;
  result.PunchGlove = &glove;
  result.PunchPeriod = hook.Period;
  result.HitTime = hook.HitAt;

  const glm::vec3 hitPoint = hook.Target->Position() + glm::vec3(0.f, 0.f, -0.45f);
  result.Sparks = &BuildSparks(b, hitPoint, hook.Period, hook.HitAt);
  BuildSparkles(b);
  BuildCoins(b);

  BuildShowcaseUi(scene, result);
  return result;
}

}  // namespace sj
