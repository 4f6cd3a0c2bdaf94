// The render module: each frame it advances particles and trails, gathers what the main camera
// sees into a sorted RenderFrame and hands it to its backend (OpenGL in a window, nothing
// headless). The app adds it; content uses the renderer components it includes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/core/scene.h"
#include "platform/render/shader_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"

namespace sj {

class OverlayHooks;
class Texture;

// A vertex of the frame's dynamic geometry (particles, trails, sprites, shadows), in world space.
struct DrawVertex {
  glm::vec3 Position{0.f};
  glm::vec2 UV{0.f};
  glm::vec4 Color{1.f};
};

struct DrawItem {
  const Mesh* MeshToDraw = nullptr;  // null: a range of the frame's dynamic indices
  const Material* MaterialToUse = nullptr;
  const Renderer* Source = nullptr;  // null for the blob shadows
  glm::mat4 Model{1.f};
  std::uint32_t FirstIndex = 0;
  std::uint32_t IndexCount = 0;
  float Distance = 0.f;  // from the camera, for sorting
  int Queue = 2000;
  int SortingOrder = 0;
  bool MirroredWinding = false;  // the model matrix flips handedness (a negative scale)
  std::uint32_t Sequence = 0;    // gathering order, the last sorting key (a stable order)
};

struct RenderFrame {
  bool HasCamera = false;
  int ViewportWidth = 0;
  int ViewportHeight = 0;
  glm::mat4 View{1.f};
  glm::mat4 Projection{1.f};
  glm::mat4 ViewProjection{1.f};
  glm::vec3 CameraPosition{0.f};
  glm::vec4 Background{0.f, 0.f, 0.f, 1.f};
  bool BackgroundGradient = false;
  glm::vec4 GradientTop{0.f};
  glm::vec4 GradientBottom{0.f};
  glm::vec3 LightDirection{0.f, -1.f, 0.f};
  glm::vec3 LightColor{1.f};  // colour times intensity
  RenderSettings Settings;

  std::vector<DrawItem> Opaque;       // queue < 2500, drawn in order
  std::vector<DrawItem> Transparent;  // queue >= 2500, drawn in order
  std::vector<DrawVertex> DynamicVertices;
  std::vector<std::uint32_t> DynamicIndices;

  int CulledRenderers = 0;
  int ParticleQuads = 0;
};

// What draws a frame: the OpenGL backend in a window, the null backend headless. The one
// virtual seam of rendering.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool IsHeadless() const = 0;
  // Draws the frame into the window's framebuffer, then the overlay hooks.
  virtual void Draw(const RenderFrame& frame, const ShaderLibrary& shaders, OverlayHooks& overlay) = 0;
  // The native handle of a texture (a GL texture name), uploaded when needed, for the overlay
  // to draw it; 0 headless.
  virtual std::uintptr_t NativeTextureHandle(const Texture& texture) = 0;
};

std::unique_ptr<RenderBackend> MakeNullRenderBackend();

// What is drawn: enabled renderers on layers in the main camera's CullingMask whose bounds meet
// its view; opaque items (queue < 2500) front to back, then the blob shadows, then transparent
// items back to front with a higher SortingOrder later. The same in windowed and headless runs.
class RenderModule : public SceneModule {
 public:
  RenderModule(Scene& scene, std::unique_ptr<RenderBackend> backend);
  ~RenderModule() override;

  void OnRenderPhase() override;

  // Advances effects by this frame's time and gathers the frame, without drawing.
  void PrepareFrame();
  const RenderFrame& LastFrame() const { return frame; }
  RenderBackend& Backend() { return *backend; }
  bool IsHeadless() const { return backend->IsHeadless(); }
  ShaderLibrary& Shaders() { return shaderLibrary; }
  // See RenderBackend::NativeTextureHandle; the UI canvas draws sprites through it.
  std::uintptr_t NativeTextureHandle(const Texture& texture) { return backend->NativeTextureHandle(texture); }
  long long FramesDrawn() const { return framesDrawn; }

  // The material drawn for blob shadows (its colour tints every shadow).
  Material& ShadowMaterial() { return *shadowMaterial; }

 private:
  void UpdateEffects();
  void GatherFrame();
  void GatherMesh(MeshRenderer& renderer);
  void GatherParticles(ParticleSystem& system);
  void GatherTrail(TrailRenderer& trail);
  void GatherSprite(SpriteRenderer& sprite);
  void GatherShadows();
  void Push(const DrawItem& item);
  template <class Order>
  void SortItems(std::vector<DrawItem>& items, Order order);
  void CheckShader(const Material& material);
  bool Visible(const Bounds& world) const;

  Scene& scene;
  std::unique_ptr<RenderBackend> backend;
  ShaderLibrary shaderLibrary;
  RenderFrame frame;
  std::shared_ptr<Material> shadowMaterial;
  std::unordered_set<std::string> reportedShaders;
  std::vector<Renderer*> scratch;
  // Draw lists sort as indices, then are laid out in that order once: an item is a matrix and
  // more, too big to move about in a sort. Both buffers are kept.
  std::vector<std::uint32_t> sortOrder;
  std::vector<DrawItem> sortedItems;
  glm::vec4 frustum[6];
  glm::vec3 cameraRight{1.f, 0.f, 0.f};
  glm::vec3 cameraUp{0.f, 1.f, 0.f};
  std::uint32_t cullingMask = 0xffffffffu;
  long long framesDrawn = 0;
};

// The scene's render module, or null when none was added.
RenderModule* GetRenderModule(Scene& scene);

}  // namespace sj
