/*
 * Turns the scene's renderers into one sorted list of draw items per frame and passes it to a
 * backend. OnRenderPhase calls PrepareFrame, which first advances particles and trails and then
 * gathers, and finally lets the backend draw. Gathering copies the light and camera into the
 * shared frame, derives the frustum and billboard axes, and then walks the renderers. Meshes are
 * referenced in place, while particles, trails, sprites and shadows append world-space geometry to
 * common dynamic buffers. Everything reaches the lists through Push, and both lists are sorted at
 * the end.
 */
#include "platform/render/render.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/render/overlay.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"

namespace sj {

namespace {

// Lets the module run without a window: frames are still gathered and counted, but nothing is
// drawn and texture handles are 0.
class NullRenderBackend : public RenderBackend {
 public:
  bool IsHeadless() const override { return true; }
  void Draw(const RenderFrame&, const ShaderLibrary&, OverlayHooks&) override {}
  std::uintptr_t NativeTextureHandle(const Texture&) override { return 0; }
};

// Below the 2500 split used in Push, so the shadows land in the opaque list although they blend,
// and are drawn after opaque items with a lower queue.
constexpr int kShadowQueue = 2450;
constexpr float kShadowLift = 0.01f;  // above the ground, against depth fighting

// The six planes of the view volume (x, y, z normal pointing in, w distance) from a GL
// view-projection matrix.
void ExtractFrustum(const glm::mat4& m, glm::vec4 planes[6]) {
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes[0] = row3 + row0;
  planes[1] = row3 - row0;
  planes[2] = row3 + row1;
  planes[3] = row3 - row1;
  planes[4] = row3 + row2;
  planes[5] = row3 - row2;
  // Scaling by the normal's length turns the plane equation into a distance in world units, which
  // Visible compares with a radius.
  for (int i = 0; i < 6; ++i) planes[i] /= glm::length(glm::vec3(planes[i]));
}

// The corners must go round the edge of the quad, since the two triangles share the diagonal from
// corner 0 to corner 2. The indices are absolute positions in the frame's vertex buffer.
void AddQuad(RenderFrame& frame, const glm::vec3 corners[4], const glm::vec2 uvs[4],
             const glm::vec4& color) {
  const auto base = static_cast<std::uint32_t>(frame.DynamicVertices.size());
  for (int i = 0; i < 4; ++i) frame.DynamicVertices.push_back({corners[i], uvs[i], color});
  frame.DynamicIndices.insert(frame.DynamicIndices.end(),
                              {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

std::unique_ptr<RenderBackend> MakeNullRenderBackend() {
  return std::make_unique<NullRenderBackend>();
}

RenderModule* GetRenderModule(Scene& scene) { return scene.GetModule<RenderModule>(); }

// A null backend pointer is replaced by the null backend, so the other methods can use backend
// without checking it.
RenderModule::RenderModule(Scene& owner, std::unique_ptr<RenderBackend> renderBackend)
    : scene(owner), backend(renderBackend ? std::move(renderBackend) : MakeNullRenderBackend()) {
  shadowMaterial = Material::Create(shaders::kBlobShadow);
  shadowMaterial->Name = "Blob Shadow";
  shadowMaterial->Blend = BlendMode::Alpha;
  shadowMaterial->RenderQueue = kShadowQueue;
  shadowMaterial->DoubleSided = true;
}

RenderModule::~RenderModule() = default;

// The frame must be complete before the backend sees it. Draw is called even when there is no
// camera, with HasCamera false and empty lists. PrepareFrame on its own does not raise the count.
void RenderModule::OnRenderPhase() {
  PrepareFrame();
  backend->Draw(frame, shaderLibrary, Overlay(scene));
  ++framesDrawn;
}

// Effects move first so that the gathered geometry shows this frame's state. Each call advances
// the particles by the frame's delta again, so it belongs once in a frame.
void RenderModule::PrepareFrame() {
  UpdateEffects();
  GatherFrame();
}

void RenderModule::UpdateEffects() {
  Time& time = scene.GetTime();
  // A copy: an effect's callbacks must not change the list under the walk.
  const auto& renderers = GetRenderRegistry(scene).Renderers;
  scratch.assign(renderers.begin(), renderers.end());
  // No camera, layer or frustum test happens here: active effects keep running while out of view,
  // so they look right when they come back.
  for (Renderer* r : scratch) {
    if (!r->IsActiveAndEnabled()) continue;
    if (r->Kind() == RendererKind::Particles) {
      auto& system = static_cast<ParticleSystem&>(*r);
      system.Simulate(system.UseUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
    } else if (r->Kind() == RendererKind::Trail) {
      static_cast<TrailRenderer&>(*r).Sample(time.Now());
    }
  }
}

bool RenderModule::Visible(const Bounds& world) const {
  const glm::vec3 center = world.Center();
  // Half the diagonal, the radius of a sphere around the whole box. The test is cheap and errs
  // towards keeping: a 2 x 2 x 2 box has a radius of about 1.73 and is dropped only when its
  // centre lies farther than that outside some plane.
  const float radius = glm::length(world.Size()) * 0.5f;
  for (const glm::vec4& plane : frustum)
    if (glm::dot(glm::vec3(plane), center) + plane.w < -radius) return false;
  return true;
}

void RenderModule::CheckShader(const Material& material) {
  if (shaderLibrary.Has(material.Shader())) return;
  // insert reports false for a name already in the set, so each unknown shader is logged once,
  // however many materials or frames use it.
  if (!reportedShaders.insert(material.Shader()).second) return;
  scene.GetLog().Warning(Concat("material '", material.Name, "' uses unknown shader '",
                                material.Shader(), "'; it is drawn in its plain colour"));
}

void RenderModule::Push(const DrawItem& item) {
  // Empty items end here, so callers may push without checking. Nothing is reported about their
  // shader either.
  if (!item.MaterialToUse || item.IndexCount == 0) return;
  CheckShader(*item.MaterialToUse);
  auto& list = item.Queue < 2500 ? frame.Opaque : frame.Transparent;
  list.push_back(item);
  // The combined size after the insertion numbers the items 1, 2, 3 and so on across both lists.
  // No two are equal, which makes the sorting order total and repeatable.
  list.back().Sequence = static_cast<std::uint32_t>(frame.Opaque.size() + frame.Transparent.size());
}

void RenderModule::GatherFrame() {
  // The lists are emptied before the camera check below, so a frame without a camera cannot show
  // the previous one's items. clear keeps the capacity for reuse.
  frame.Opaque.clear();
  frame.Transparent.clear();
  frame.DynamicVertices.clear();
  frame.DynamicIndices.clear();
  frame.CulledRenderers = 0;
  frame.ParticleQuads = 0;
  const ScreenInfo& screen = Screen(scene);
  frame.ViewportWidth = screen.Width;
  frame.ViewportHeight = screen.Height;
  frame.Settings = GetRenderSettings(scene);

  if (Light* light = Light::Main(scene)) {
    frame.LightDirection = glm::normalize(light->Direction());
    frame.LightColor = glm::vec3(light->Color) * light->Intensity;
  } else {
    // With no main light, a white light from above at a slant stands in, so the shapes still show
    // some shading.
    frame.LightDirection = glm::normalize(glm::vec3(0.3f, -1.f, 0.4f));
    frame.LightColor = glm::vec3(1.f);
  }

  Camera* camera = Camera::Main(scene);
  frame.HasCamera = camera != nullptr;
  // View, projection and camera position keep their earlier values here, so readers of the frame
  // must check HasCamera first.
  if (!camera) return;
  frame.View = camera->ViewMatrix();
  frame.Projection = camera->ProjectionMatrix();
  frame.ViewProjection = frame.Projection * frame.View;
  frame.CameraPosition = camera->GetTransform().Position();
  frame.Background = camera->BackgroundColor;
  frame.BackgroundGradient = camera->UseGradient;
  frame.GradientTop = camera->GradientTop;
  frame.GradientBottom = camera->GradientBottom;
  // These axes, the mask and the frustum have to be set before the walk below, because the
  // gathering methods read them.
  cameraRight = camera->GetTransform().Right();
  cameraUp = camera->GetTransform().Up();
  cullingMask = camera->CullingMask;
  ExtractFrustum(frame.ViewProjection, frustum);

  for (Renderer* r : GetRenderRegistry(scene).Renderers) {
    if (!r->IsActiveAndEnabled()) continue;
    const int layer = r->Object().Layer();
    // Bit n of the mask stands for layer n: with a mask of 5, layers 0 and 2 pass and layer 1 is
    // skipped. A layer outside 0 to 31 has no bit and passes; testing the range first also avoids
    // an undefined shift.
    if (layer >= 0 && layer < 32 && !((cullingMask >> layer) & 1u)) continue;
    switch (r->Kind()) {
      case RendererKind::Mesh: GatherMesh(static_cast<MeshRenderer&>(*r)); break;
      case RendererKind::Particles: GatherParticles(static_cast<ParticleSystem&>(*r)); break;
      case RendererKind::Trail: GatherTrail(static_cast<TrailRenderer&>(*r)); break;
      case RendererKind::Sprite: GatherSprite(static_cast<SpriteRenderer&>(*r)); break;
    }
  }
  GatherShadows();

  // std::sort with the gathering order as the last key: stable without stable_sort's buffer.
  auto opaqueOrder = [](const DrawItem& a, const DrawItem& b) {
    if (a.Queue != b.Queue) return a.Queue < b.Queue;
    if (a.Distance != b.Distance) return a.Distance < b.Distance;
    return a.Sequence < b.Sequence;
  };
  // Farther items come first because blending needs what lies behind to be drawn already.
  // SortingOrder outranks distance: in one queue, an item with order 1 at 10 units is drawn after
  // one with order 0 at 2 units.
  auto transparentOrder = [](const DrawItem& a, const DrawItem& b) {
    if (a.Queue != b.Queue) return a.Queue < b.Queue;
    if (a.SortingOrder != b.SortingOrder) return a.SortingOrder < b.SortingOrder;
    if (a.Distance != b.Distance) return a.Distance > b.Distance;
    return a.Sequence < b.Sequence;
  };
  SortItems(frame.Opaque, opaqueOrder);
  SortItems(frame.Transparent, transparentOrder);
}

// Distances 5, 2, 9 in the same queue give the index order 1, 0, 2 for opaque items. The
// comparison reads items, which must stay untouched until the sort is over; the final swap hands
// the old storage to sortedItems for the next call.
template <class Order>
void RenderModule::SortItems(std::vector<DrawItem>& items, Order order) {
  sortOrder.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) sortOrder[i] = static_cast<std::uint32_t>(i);
  std::sort(sortOrder.begin(), sortOrder.end(),
            [&](std::uint32_t a, std::uint32_t b) { return order(items[a], items[b]); });
  sortedItems.clear();
  for (std::uint32_t i : sortOrder) sortedItems.push_back(items[i]);
  items.swap(sortedItems);
}

void RenderModule::GatherMesh(MeshRenderer& renderer) {
  const Mesh* mesh = renderer.SharedMesh.get();
  if (!mesh || mesh->IndexCount() == 0) return;
  const glm::mat4& model = renderer.GetTransform().LocalToWorld();
  // Culling and distance both use the world-space box, so the mesh's own bounds have to cover its
  // vertices.
  const Bounds world = TransformBounds(mesh->GetBounds(), model);
  if (!Visible(world)) {
    ++frame.CulledRenderers;
    return;
  }
  DrawItem item;
  // The item holds plain pointers and owns nothing; mesh, material and renderer must outlive the
  // use of the frame.
  item.MeshToDraw = mesh;
  item.Source = &renderer;
  item.Model = model;
  item.Distance = glm::distance(world.Center(), frame.CameraPosition);
  item.SortingOrder = renderer.SortingOrder;
  // A negative determinant means an odd number of mirrored axes: a scale of (-1, 1, 1) flips the
  // winding, while (-1, -1, 1) is just a rotation and does not.
  item.MirroredWinding = glm::determinant(glm::mat3(model)) < 0.f;
  // One item is reused for all submeshes, with only the material, range and queue changing. They
  // share one distance, so within a queue and list Sequence keeps them in submesh order. A submesh
  // without a material is skipped while the others are still drawn.
  for (std::size_t i = 0; i < mesh->SubmeshCount(); ++i) {
    const Material* material = renderer.DrawMaterial(i);
    if (!material) continue;
    MeshData::Submesh range = mesh->GetSubmesh(i);
    item.MaterialToUse = material;
    item.FirstIndex = range.FirstIndex;
    item.IndexCount = range.IndexCount;
    item.Queue = material->EffectiveRenderQueue();
    Push(item);
  }
}

// The whole system becomes one item, sorted by the average particle position; the particles inside
// it keep their stored order. There is no frustum test, so particles off screen are counted in
// ParticleQuads too.
void RenderModule::GatherParticles(ParticleSystem& system) {
  if (system.ParticleCount() == 0) return;
  const Material* material = system.DrawMaterial(0);
  if (!material) return;
  const auto first = static_cast<std::uint32_t>(frame.DynamicIndices.size());
  const glm::vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  glm::vec3 center(0.f);
  for (const Particle& p : system.Particles()) {
    const glm::vec3 at = system.WorldPosition(p);
    const float half = system.ParticleSize(p) * 0.5f;
    const float angle = glm::radians(p.Rotation);
    const float c = std::cos(angle), s = std::sin(angle);
    // Rotates the camera's axes within the screen plane. At 90 degrees right becomes cameraUp and
    // up becomes -cameraRight, a counter-clockwise quarter turn for the viewer.
    const glm::vec3 right = (cameraRight * c + cameraUp * s) * half;
    const glm::vec3 up = (cameraUp * c - cameraRight * s) * half;
    // Clockwise as seen from the camera, like every front face.
    const glm::vec3 corners[4] = {at - right - up, at - right + up, at + right + up, at + right - up};
    AddQuad(frame, corners, uvs, system.ParticleColor(p));
    center += at;
  }
  center /= static_cast<float>(system.ParticleCount());
  frame.ParticleQuads += static_cast<int>(system.ParticleCount());
  DrawItem item;
  item.MaterialToUse = material;
  item.Source = &system;
  item.FirstIndex = first;
  item.IndexCount = static_cast<std::uint32_t>(frame.DynamicIndices.size()) - first;
  item.Distance = glm::distance(center, frame.CameraPosition);
  item.Queue = material->EffectiveRenderQueue();
  item.SortingOrder = system.SortingOrder;
  Push(item);
}

void RenderModule::GatherTrail(TrailRenderer& trail) {
  const auto& points = trail.Points();
  const glm::vec3 head = trail.GetTransform().Position();
  const bool withHead = trail.Emitting;
  // While emitting, the object's current position is added as a last point, so the ribbon reaches
  // the object between samples. Fewer than two points make no segment.
  const std::size_t count = points.size() + (withHead ? 1 : 0);
  if (count < 2) return;
  const Material* material = trail.DrawMaterial(0);
  if (!material) return;
  auto at = [&](std::size_t i) { return i < points.size() ? points[i].Position : head; };
  // Colour and width run along the length: 0 at the object, 1 at the oldest end.
  float total = 0.f;
  for (std::size_t i = 1; i < count; ++i) total += glm::distance(at(i - 1), at(i));
  // Points that all but coincide have no usable length, and the division by total below would
  // break down.
  if (total <= 1e-5f) return;
  const auto first = static_cast<std::uint32_t>(frame.DynamicIndices.size());
  const auto base = static_cast<std::uint32_t>(frame.DynamicVertices.size());
  // The walk starts at the oldest point, a full length away from the head, and subtracts as it
  // goes. Points at 0, 3 and 4 along a trail of length 4 get t = 1, 0.25 and 0; the clamp absorbs
  // rounding.
  float fromHead = total;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) fromHead -= glm::distance(at(i - 1), at(i));
    const float t = std::clamp(fromHead / total, 0.f, 1.f);
    const glm::vec3 p = at(i);
    // The direction runs from the previous point to the next, which smooths the corners; at either
    // end the point itself replaces the missing neighbour.
    glm::vec3 along = at(std::min(i + 1, count - 1)) - at(i > 0 ? i - 1 : 0);
    glm::vec3 toCamera = frame.CameraPosition - p;
    // Perpendicular to both the trail and the line to the camera, so the ribbon turns its flat
    // side to the viewer. When the trail points straight at the camera the product vanishes, and
    // cameraRight is used instead.
    glm::vec3 side = glm::cross(along, toCamera);
    float len = glm::length(side);
    side = len > 1e-6f ? side / len : cameraRight;
    const float half = 0.5f * (trail.StartWidth + (trail.EndWidth - trail.StartWidth) * t);
    const glm::vec4 color = trail.ColorGradient.Evaluate(t);
    frame.DynamicVertices.push_back({p - side * half, {t, 0.f}, color});
    frame.DynamicVertices.push_back({p + side * half, {t, 1.f}, color});
  }
  for (std::uint32_t i = 0; i + 1 < count; ++i) {
    // Each point left two vertices, so segment i uses 2i to 2i + 3 after base. Three points make 6
    // vertices and 12 indices.
    std::uint32_t a = base + i * 2, b = a + 1, c = a + 3, d = a + 2;
    frame.DynamicIndices.insert(frame.DynamicIndices.end(), {a, b, c, a, c, d});
  }
  DrawItem item;
  item.MaterialToUse = material;
  item.Source = &trail;
  item.FirstIndex = first;
  item.IndexCount = static_cast<std::uint32_t>(frame.DynamicIndices.size()) - first;
  item.Distance = glm::distance(trail.WorldBounds().Center(), frame.CameraPosition);
  item.Queue = material->EffectiveRenderQueue();
  item.SortingOrder = trail.SortingOrder;
  Push(item);
}

void RenderModule::GatherSprite(SpriteRenderer& renderer) {
  const auto& sprite = renderer.GetSprite();
  if (!sprite) return;
  const Material* material = renderer.DrawMaterial(0);
  if (!material) return;
  const glm::vec2 size = renderer.QuadSize();
  if (size.x == 0.f || size.y == 0.f) return;
  const Transform& t = renderer.GetTransform();
  // Places the pivot at the local origin: size (2, 4) with pivot (0.5, 0) gives lo = (-1, 0) and
  // hi = (1, 4), so the sprite stands on its position.
  const glm::vec2 lo = -sprite->Pivot * size, hi = (glm::vec2(1.f) - sprite->Pivot) * size;
  glm::vec3 corners[4];
  // A billboard takes position and scale from its transform but ignores its rotation, as the
  // camera's axes replace it. The other branch applies the full transform.
  if (renderer.Billboard) {
    const glm::vec3 scale = t.LossyScale();
    const glm::vec3 origin = t.Position();
    const glm::vec3 r = cameraRight * scale.x, u = cameraUp * scale.y;
    corners[0] = origin + r * lo.x + u * lo.y;
    corners[1] = origin + r * lo.x + u * hi.y;
    corners[2] = origin + r * hi.x + u * hi.y;
    corners[3] = origin + r * hi.x + u * lo.y;
  } else {
    corners[0] = t.TransformPoint({lo.x, lo.y, 0.f});
    corners[1] = t.TransformPoint({lo.x, hi.y, 0.f});
    corners[2] = t.TransformPoint({hi.x, hi.y, 0.f});
    corners[3] = t.TransformPoint({hi.x, lo.y, 0.f});
  }
  // Billboards skip the culling and are always submitted. Returning before AddQuad leaves no
  // unused geometry in the buffers.
  if (!Visible(renderer.WorldBounds()) && !renderer.Billboard) {
    ++frame.CulledRenderers;
    return;
  }
  glm::vec4 uv = sprite->UVRect();
  // Flipping swaps texture edges rather than corners, so the winding stays as it was.
  if (renderer.FlipX) std::swap(uv.x, uv.z);
  if (renderer.FlipY) std::swap(uv.y, uv.w);
  const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
  const auto first = static_cast<std::uint32_t>(frame.DynamicIndices.size());
  AddQuad(frame, corners, uvs, renderer.Color);
  DrawItem item;
  item.MaterialToUse = material;
  item.Source = &renderer;
  item.FirstIndex = first;
  item.IndexCount = 6;
  // Measured from the transform's position, which is where the pivot sits, and not from the middle
  // of the quad.
  item.Distance = glm::distance(t.Position(), frame.CameraPosition);
  item.Queue = material->EffectiveRenderQueue();
  item.SortingOrder = renderer.SortingOrder;
  Push(item);
}

// All visible discs go into one item, so they cost a single draw entry. Culled shadows are not
// counted in CulledRenderers.
void RenderModule::GatherShadows() {
  const auto first = static_cast<std::uint32_t>(frame.DynamicIndices.size());
  // The coordinates run from -1 to 1 rather than 0 to 1, which puts the centre of the disc at (0,
  // 0).
  const glm::vec2 uvs[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  for (BlobShadow* shadow : GetRenderRegistry(scene).Shadows) {
    if (!shadow->IsActiveAndEnabled()) continue;
    BlobShadow::Disc disc;
    if (!shadow->ComputeDisc(disc)) continue;
    const glm::vec3 c = disc.Center + glm::vec3(0.f, kShadowLift, 0.f);
    const float r = disc.Radius;
    if (!Visible({c - glm::vec3(r, 0.f, r), c + glm::vec3(r, 0.f, r)})) continue;
    // Wound clockwise when seen from above.
    const glm::vec3 corners[4] = {c + glm::vec3(-r, 0.f, -r), c + glm::vec3(-r, 0.f, r),
                                  c + glm::vec3(r, 0.f, r), c + glm::vec3(r, 0.f, -r)};
    glm::vec4 color = shadow->Color * shadowMaterial->Color();
    // The computed alpha replaces the product's, so the alpha of the two colours has no effect and
    // only their RGB tints the shadow.
    color.a = disc.Alpha;
    AddQuad(frame, corners, uvs, color);
  }
  DrawItem item;
  item.MaterialToUse = shadowMaterial.get();
  item.FirstIndex = first;
  item.IndexCount = static_cast<std::uint32_t>(frame.DynamicIndices.size()) - first;
  item.Queue = shadowMaterial->EffectiveRenderQueue();
  // With no visible shadow IndexCount is 0 and Push discards the item. Otherwise its distance
  // stays 0, which puts it first among opaque items of the same queue.
  Push(item);
}

}  // namespace sj
