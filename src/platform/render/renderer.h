// Renderers: components that draw through materials. Renderer is the base (material slots,
// shared or own copies, sorting) of MeshRenderer, particle systems, trails and sprites, so the
// skin setters find them all by the base type; the render module draws the enabled ones.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace sj {

class Scene;
class BlobShadow;
class Light;
class Camera;

enum class RendererKind { Mesh, Particles, Trail, Sprite };

class Renderer : public Component {
 public:
  RendererKind Kind() const { return kind; }

  // Material slots; slot i colours submesh i (the last slot serves any submesh beyond).
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> value);
  // Slot 0, or null.
  Material* SharedMaterial() const { return materials.empty() ? nullptr : materials[0].get(); }
  const std::shared_ptr<Material>& SharedMaterialHandle(std::size_t slot = 0) const;
  void SetSharedMaterial(std::shared_ptr<Material> value, std::size_t slot = 0);
  // This renderer's own copy of a slot, made from the shared material on first use (a default
  // material of the renderer's kind when the slot is empty); other users are untouched.
  Material& GetMaterial(std::size_t slot = 0);
  bool HasOwnMaterial(std::size_t slot = 0) const;
  // The material a slot draws with (its own copy if made, else the shared one); may be null.
  Material* DrawMaterial(std::size_t slot) const;

  bool CastShadows = true;
  // Among transparent things, a higher order draws later (on top) regardless of distance.
  int SortingOrder = 0;

  void OnEnabled() override;
  void OnDisabled() override;

 protected:
  explicit Renderer(RendererKind kind) : kind(kind) {}
  virtual std::shared_ptr<Material> DefaultMaterial() const;

 private:
  RendererKind kind;
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<bool> owned;
  bool registered = false;
};

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() : Renderer(RendererKind::Mesh) {}
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

  std::shared_ptr<Mesh> SharedMesh;
  // This renderer's own copy of the mesh, made on first use, for deforming it in place.
  Mesh& GetMesh();

  // The mesh bounds in world space (an axis-aligned box around the transformed local box).
  Bounds WorldBounds() const;

 private:
  const Mesh* ownCopy = nullptr;  // compared only, to notice a newly assigned shared mesh
};

// Every enabled renderer, shadow, light and camera of the scene, kept by the components
// themselves as they are enabled and disabled, so the render module never scans all components.
struct RenderRegistry {
  std::vector<Renderer*> Renderers;
  std::vector<BlobShadow*> Shadows;
  std::vector<Light*> Lights;
  std::vector<Camera*> Cameras;
};
RenderRegistry& GetRenderRegistry(Scene& scene);

// The world box around a local box under a transform matrix.
Bounds TransformBounds(const Bounds& local, const glm::mat4& matrix);

}  // namespace sj
