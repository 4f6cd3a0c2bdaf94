/*
 * Keeps the material slots of renderers and their entries in the scene's registry, and lets a mesh
 * renderer trade a shared mesh for a private copy. The slot list and the list of ownership flags
 * run in parallel, so a change to the length of one must be made to the other. Drawing reads the
 * same slots that the copying accessor writes, so a copy shows as soon as it is made.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/core/scene.h"

namespace sj {

RenderRegistry& GetRenderRegistry(Scene& scene) { return scene.PerScene<RenderRegistry>(); }

Bounds TransformBounds(const Bounds& local, const glm::mat4& m) {
  // Arvo's method: the world box of a transformed box from the matrix's absolute columns.
  glm::vec3 center = glm::vec3(m * glm::vec4(local.Center(), 1.f));
  glm::vec3 half = local.Size() * 0.5f;
  glm::vec3 extent(0.f);
  // A box of half size (1, 2, 0) turned 90 degrees about z gets the extent (2, 1, 0).
  for (int col = 0; col < 3; ++col) extent += glm::abs(glm::vec3(m[col])) * half[col];
  return {center - extent, center + extent};
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> value) {
  materials = std::move(value);
  owned.assign(materials.size(), false);
}

const std::shared_ptr<Material>& Renderer::SharedMaterialHandle(std::size_t slot) const {
  // The method returns a reference, so an out-of-range slot needs an empty handle that outlives
  // the call.
  static const std::shared_ptr<Material> none;
  return slot < materials.size() ? materials[slot] : none;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> value, std::size_t slot) {
  if (slot >= materials.size()) {
    materials.resize(slot + 1);
    owned.resize(slot + 1, false);
  }
  materials[slot] = std::move(value);
  owned[slot] = false;
}

Material& Renderer::GetMaterial(std::size_t slot) {
  if (slot >= materials.size()) {
    materials.resize(slot + 1);
    owned.resize(slot + 1, false);
  }
  // Only the first call clones; later ones return the same material until one of the setters
  // clears the flag.
  if (!owned[slot]) {
    materials[slot] = materials[slot] ? materials[slot]->Clone() : DefaultMaterial();
    owned[slot] = true;
  }
  return *materials[slot];
}

bool Renderer::HasOwnMaterial(std::size_t slot) const { return slot < owned.size() && owned[slot]; }

Material* Renderer::DrawMaterial(std::size_t slot) const {
  if (materials.empty()) return nullptr;
  // With two materials, submesh 5 draws with slot 1. A null slot within range stays null.
  return materials[std::min(slot, materials.size() - 1)].get();
}

std::shared_ptr<Material> Renderer::DefaultMaterial() const { return Material::Create(); }

void Renderer::OnEnabled() {
  if (registered) return;
  GetRenderRegistry(GetScene()).Renderers.push_back(this);
  registered = true;
}

void Renderer::OnDisabled() {
  if (!registered) return;
  std::erase(GetRenderRegistry(GetScene()).Renderers, this);
  registered = false;
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : Renderer(RendererKind::Mesh), SharedMesh(std::move(mesh)) {
  if (material) SetSharedMaterial(std::move(material));
}

Mesh& MeshRenderer::GetMesh() {
  // Assigning another mesh to SharedMesh breaks the match, so the next call copies that one too
  // instead of handing it out for deforming.
  if (!SharedMesh || SharedMesh.get() != ownCopy) {
    SharedMesh = SharedMesh ? std::make_shared<Mesh>(*SharedMesh) : std::make_shared<Mesh>();
    ownCopy = SharedMesh.get();
  }
  return *SharedMesh;
}

Bounds MeshRenderer::WorldBounds() const {
  if (!SharedMesh) return {GetTransform().Position(), GetTransform().Position()};
  return TransformBounds(SharedMesh->GetBounds(), GetTransform().LocalToWorld());
}

}  // namespace sj
