#include "content/levels/level_geometry.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/prefabs/coin_templates.h"
#include "content/prefabs/crowd_templates.h"
#include "content/prefabs/skin_setters.h"
#include "content/levels/level_objects.h"
#include "content/levels/level_spawn_info.h"
#include "game/enemies/crowds/crowd_spawner.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"

namespace sj {
namespace {

constexpr glm::vec4 kPostColour{1.f, 1.f, 1.f, 1.f};
constexpr float kPostRadius = 0.11f;
constexpr float kRopeThickness = 0.06f;
constexpr float kTileHeight = 0.04f;

// The meshes and one material per colour, shared by every level the scene builds.
struct LevelAssets {
  std::shared_ptr<Mesh> Box = Mesh::Create(primitives::Box(), "Level Box");
  std::shared_ptr<Mesh> Post = Mesh::Create(primitives::Cylinder(0.5f, 1.f, 14), "Level Post");
  std::map<std::array<float, 4>, std::shared_ptr<Material>> Materials;

  const std::shared_ptr<Material>& Colour(const glm::vec4& colour) {
    std::shared_ptr<Material>& material = Materials[{colour.r, colour.g, colour.b, colour.a}];
    if (!material) {
      material = Material::Create(shaders::kLit, colour);
      material->SetFloat(properties::kSmoothness, 0.1f);
      material->Name = "Level Colour";
    }
    return material;
  }
};

class Builder {
 public:
  Builder(Scene& scene, SceneObject& root)
      : scene(scene),
        root(root),
        assets(scene.PerScene<LevelAssets>()),
        floorLayer(scene.Layers().NameToLayer("Floor")),
        environmentLayer(scene.Layers().NameToLayer("Environment")) {
    PhysicsWorld::Of(scene);
  }

  LevelGeometry Build(const LevelTemplateData& level) {
    LevelGeometry result;
    for (std::size_t i = 0; i < level.Parts.size(); ++i) {
      const LevelPartData& data = level.Parts[i];
      if (data.Beginning) result.Beginning = &Marker(root, "Beginning", *data.Beginning);
      if (data.Ending) result.Ending = &Marker(root, "Ending", *data.Ending);
      result.Parts.push_back(BuildPart(data, i + 1));
    }
    return result;
  }

 private:
  static std::string Numbered(const char* name, std::size_t index) {
    return std::string(name) + " " + std::to_string(index);
  }

  SceneObject& Marker(SceneObject& parent, std::string name, const glm::vec3& at,
                      float yaw = 0.f) {
    SceneObject& object = scene.CreateObject(std::move(name), &parent.GetTransform());
    object.GetTransform().SetLocalPosition(at);
    object.GetTransform().SetLocalRotation(EulerDegrees({0.f, yaw, 0.f}));
    return object;
  }

  // A box-shaped body: its mesh and collider share the object's scale.
  SceneObject& Block(SceneObject& parent, std::string name, const glm::vec3& centre,
                     const glm::quat& rotation, const glm::vec3& size, const glm::vec4& colour,
                     int layer) {
    SceneObject& object = scene.CreateObject(std::move(name), &parent.GetTransform());
    object.GetTransform().SetLocalPosition(centre);
    object.GetTransform().SetLocalRotation(rotation);
    object.GetTransform().SetLocalScale(size);
    object.SetLayer(layer);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SharedMesh = assets.Box;
    renderer.SetSharedMaterials({assets.Colour(colour)});
    object.AddComponent<BoxCollider>();
    return object;
  }

  // A box standing on `place.Position` (the centre of its bottom face).
  SceneObject& Standing(SceneObject& parent, std::string name, const ObjectPlace& place,
                        const glm::vec4& colour, int layer) {
    return Block(parent, std::move(name), place.Position + glm::vec3(0.f, place.Size.y * 0.5f, 0.f),
                 EulerDegrees({0.f, place.Yaw, 0.f}), place.Size, colour, layer);
  }

  SceneObject& Floor(SceneObject& part, const FloorPiece& piece, std::size_t index) {
    // The template gives the top face; the box's centre lies half its thickness below it,
    // along the tilted piece's own up.
    const glm::quat rotation = EulerDegrees(piece.Rotation);
    const glm::vec3 centre = piece.Position - rotation * glm::vec3(0.f, piece.Size.y * 0.5f, 0.f);
    return Block(part, Numbered("Floor", index), centre, rotation, piece.Size, piece.Colour,
                 floorLayer);
  }

  SceneObject& Ropes(SceneObject& part, const RopeEdge& edge, std::size_t index) {
    const glm::vec3 from(edge.From.x, edge.Base, edge.From.y);
    const glm::vec3 to(edge.To.x, edge.Base, edge.To.y);
    const glm::vec3 along = to - from;
    const float length = glm::length(along);
    const float yaw = glm::degrees(std::atan2(along.x, along.z));
    SceneObject& group = Marker(part, Numbered("Ropes", index), (from + to) * 0.5f, yaw);
    for (const float end : {-0.5f * length, 0.5f * length}) {
      SceneObject& post = scene.CreateObject("Post", &group.GetTransform());
      post.GetTransform().SetLocalPosition({0.f, edge.Height * 0.5f, end});
      post.GetTransform().SetLocalScale({2.f * kPostRadius, edge.Height, 2.f * kPostRadius});
      post.SetLayer(environmentLayer);
      auto& renderer = post.AddComponent<MeshRenderer>();
      renderer.SharedMesh = assets.Post;
      renderer.SetSharedMaterials({assets.Colour(kPostColour)});
      post.AddComponent<BoxCollider>();
    }
    // The ropes run between the posts' centres, evenly spaced below the top.
    for (int r = 0; r < edge.Ropes; ++r) {
      const float height = edge.Height * static_cast<float>(r + 1) / static_cast<float>(edge.Ropes + 1) + 0.1f;
      Block(group, "Rope", {0.f, height, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f),
            {kRopeThickness, kRopeThickness, length}, edge.Colour, environmentLayer);
    }
    return group;
  }

  SceneObject& DropOff(SceneObject& part, const DropOffEdge& edge, std::size_t index) {
    const glm::vec2 middle = (edge.From + edge.To) * 0.5f;
    const glm::vec2 along = edge.To - edge.From;
    return Marker(part, Numbered("Drop-off", index), {middle.x, edge.Height, middle.y},
                  glm::degrees(std::atan2(along.x, along.y)));
  }

  SceneObject& Checkpoint(SceneObject& part, const CheckpointPlace& place, std::size_t index) {
    SceneObject& object = Marker(part, Numbered("Checkpoint", index), place.Position);
    auto& volume = object.AddComponent<BoxCollider>();
    volume.SetSize(place.Size);
    volume.SetCenter({0.f, place.Size.y * 0.5f, 0.f});
    volume.SetTrigger(true);
    return object;
  }

  // The area is a box collider that only marks the rectangle: it is switched off, so nothing
  // collides with it. The spawner fills it when the part is set up.
  SceneObject& CrowdSpawnerAt(SceneObject& part, const CrowdArea& area, std::size_t index) {
    SceneObject& object = Marker(part, Numbered("Crowd Area", index), area.Position);
    auto& box = object.AddComponent<BoxCollider>();
    box.SetEnabled(false);
    box.SetSize({area.Size.x, 1.f, area.Size.y});
    auto& spawner = object.AddComponent<CrowdSpawner>();
    spawner.EnemyTemplate = &RegisterCrowdTemplates(scene);
    spawner.NumberOfEnemies = area.Count;
    return object;
  }

  // One flat tile per opaque pixel, the picture centred on its place; row 0 is the bottom row,
  // which lies nearest the player (lowest z).
  SceneObject& PixelImage(SceneObject& part, const PixelImagePlace& place, std::size_t index) {
    SceneObject& object = Marker(part, Numbered("Pixel Image", index), place.Position, place.Yaw);
    const Image& image = *place.Pixels;
    const glm::vec2 half = glm::vec2(image.Width - 1, image.Height - 1) * (place.Spacing * 0.5f);
    const glm::vec3 tile(place.Spacing * 0.9f, kTileHeight, place.Spacing * 0.9f);
    for (int y = 0; y < image.Height; ++y)
      for (int x = 0; x < image.Width; ++x) {
        const glm::u8vec4 pixel = image.At(x, y);
        if (pixel.a == 0) continue;
        const glm::vec3 at(static_cast<float>(x) * place.Spacing - half.x, kTileHeight * 0.5f,
                           static_cast<float>(y) * place.Spacing - half.y);
        SceneObject& pixelObject = scene.CreateObject("Pixel", &object.GetTransform());
        pixelObject.GetTransform().SetLocalPosition(at);
        pixelObject.GetTransform().SetLocalScale(tile);
        auto& renderer = pixelObject.AddComponent<MeshRenderer>();
        renderer.SharedMesh = assets.Box;
        renderer.SetSharedMaterials({assets.Colour(glm::vec4(pixel) / 255.f)});
      }
    return object;
  }

  template <class T, class Make>
  static void Each(const std::vector<T>& items, std::vector<SceneObject*>& out, Make make) {
    for (std::size_t i = 0; i < items.size(); ++i) out.push_back(&make(items[i], i + 1));
  }

  LevelPartObjects BuildPart(const LevelPartData& data, std::size_t number) {
    LevelPartObjects part;
    SceneObject& p = scene.CreateObject(Numbered("Part", number), &root.GetTransform());
    part.Root = &p;
    using P = const ObjectPlace&;
    Each(data.Floors, part.Floors, [&](const FloorPiece& f, std::size_t i) -> SceneObject& { return Floor(p, f, i); });
    Each(data.Ropes, part.Ropes, [&](const RopeEdge& e, std::size_t i) -> SceneObject& { return Ropes(p, e, i); });
    Each(data.Walls, part.Walls, [&](const WallPiece& w, std::size_t i) -> SceneObject& {
      return Standing(p, Numbered("Wall", i), {w.Position, w.Size, w.Yaw}, w.Colour, environmentLayer);
    });
    Each(data.DropOffs, part.DropOffs, [&](const DropOffEdge& e, std::size_t i) -> SceneObject& { return DropOff(p, e, i); });
    part.PlayerSpawn = &Marker(p, "Player Spawn", data.Player.Position, data.Player.Yaw);
    for (std::size_t i = 0; i < data.Enemies.size(); ++i) {
      const EnemySpawn& spawn = data.Enemies[i];
      auto& info = Marker(p, Numbered("Enemy Spawn", i + 1), spawn.At.Position, spawn.At.Yaw)
                       .AddComponent<LevelSpawnInfo>();
      info.Tier = spawn.Tier;
      info.Kind = spawn.Kind;
      part.EnemySpawns.push_back(&info);
    }
    Each(data.Checkpoints, part.Checkpoints, [&](const CheckpointPlace& c, std::size_t i) -> SceneObject& { return Checkpoint(p, c, i); });
    Each(data.Crowds, part.CrowdAreas, [&](const CrowdArea& c, std::size_t i) -> SceneObject& {
      return CrowdSpawnerAt(p, c, i);
    });
    Each(data.CoinSpawners, part.CoinSpawners, [&](const CoinSpawnerPlace& c, std::size_t i) -> SceneObject& {
      SceneObject& marker = Marker(p, Numbered("Coin Spawner", i), c.Position);
      WireCoinSpawner(scene, marker, c.Coins, c.Radius);
      return marker;
    });
    Each(data.PlacePoints, part.PlacePoints, [&](const PlacePoint& c, std::size_t i) -> SceneObject& {
      return Marker(p, Numbered("Place Point", i), c.At.Position, c.At.Yaw);
    });
    Each(data.Images, part.Images, [&](const PixelImagePlace& c, std::size_t i) -> SceneObject& { return PixelImage(p, c, i); });
    // The level objects come with their behaviours (level_objects.h).
    Each(data.GlassPanes, part.GlassPanes, [&](P o, std::size_t i) -> SceneObject& {
      return BuildGlassPane(scene, p, Numbered("Glass Pane", i), o);
    });
    Each(data.BouncyBlocks, part.BouncyBlocks, [&](P o, std::size_t i) -> SceneObject& {
      return BuildBouncyBlock(scene, p, Numbered("Bouncy Block", i), o);
    });
    Each(data.Bridges, part.Bridges, [&](const BridgePlace& b, std::size_t i) -> SceneObject& {
      return BuildBridge(scene, p, Numbered("Bridge", i), b.At);
    });
    Each(data.Pushables, part.Pushables, [&](P o, std::size_t i) -> SceneObject& {
      return BuildPushable(scene, p, Numbered("Pushable", i), o, i);
    });
    if (data.Pinata) part.Pinata = &BuildPinata(scene, p, "Pinata", *data.Pinata);
    return part;
  }

  Scene& scene;
  SceneObject& root;
  LevelAssets& assets;
  int floorLayer;
  int environmentLayer;
};

}  // namespace

LevelGeometry BuildLevelGeometry(Scene& scene, const LevelTemplateData& level,
                                 SceneObject& levelRoot) {
  return Builder(scene, levelRoot).Build(level);
}

void AddLevelSkinSetters(const LevelGeometry& geometry) {
  for (const LevelPartObjects& part : geometry.Parts) {
    AddFloorSkinSetters(part.Floors);
    AddWallSkinSetters(part.Walls);
    AddLevelObjectSkinSetters(part.GlassPanes);
    AddLevelObjectSkinSetters(part.BouncyBlocks, true);
    AddLevelObjectSkinSetters(part.Bridges);
    AddLevelObjectSkinSetters(part.Pushables);
    if (part.Pinata) AddPinataSkinSetters(*part.Pinata);
    for (SceneObject* ropes : part.Ropes)
      if (ropes) AddRopeSkinSetters(*ropes);
  }
}

}  // namespace sj
