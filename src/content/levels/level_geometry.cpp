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
#include "content/levels/level_props.h"
#include "content/levels/level_spawn_info.h"
#include "game/enemies/crowds/crowd_spawner.h"
#include "game/generation/material_colorizer.h"
#include "game/generation/objects_placer.h"
#include "game/generation/pixelar_object_generator.h"
#include "game/generation/template_bounded_field_instantiator.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace sj {
namespace {

constexpr glm::vec4 kPostColour{1.f, 1.f, 1.f, 1.f};
constexpr float kPostRadius = 0.11f;
constexpr float kRopeThickness = 0.06f;
constexpr float kTileShare = 0.9f;  // of the spacing: a thin seam shows between a picture's tiles

// The meshes and one material per colour, shared by every level the scene builds.
struct LevelAssets {
  std::shared_ptr<Mesh> Box = Mesh::Create(primitives::Box(), "Level Box");
  std::shared_ptr<Mesh> Post = Mesh::Create(primitives::Cylinder(0.5f, 1.f, 14), "Level Post");
  std::map<std::array<float, 4>, std::shared_ptr<Material>> Materials;
  // The chance tables the placers share, resolved to this scene's templates once per file.
  std::map<const ChanceTableData*, std::shared_ptr<const SceneObjectChanceArrayAsset>> Tables;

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
        environmentLayer(scene.Layers().NameToLayer("Environment")),
        props(RegisterLevelPropTemplates(scene)) {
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

  // One flat tile per opaque pixel, made by the image-to-objects generator and painted by its
  // colourizer; row 0 is the bottom row, which lies nearest the player (lowest z). The generator
  // lays the grid along the level's axes from its bottom-left corner, so it is made unturned
  // with the picture centred on the place, and then turned about that centre by the yaw.
  SceneObject& PixelImage(SceneObject& part, const PixelImagePlace& place, std::size_t index) {
    const Image& image = *place.Pixels;
    const glm::vec3 half =
        glm::vec3(image.Width - 1, 0.f, image.Height - 1) * (place.Spacing * 0.5f);
    SceneObject& object = Marker(part, Numbered("Pixel Image", index), place.Position - half);
    auto& generator = object.AddComponent<PixelarObjectGenerator>();
    auto& colorizer = object.AddComponent<MaterialColorizer>();
    generator.texture = std::make_shared<Texture>(image);
    generator.texture->Filter = FilterMode::Point;
    generator.template_ = &props.PixelTile;
    generator.objectSpacing = place.Spacing;
    const glm::vec3 tile(place.Spacing * kTileShare, kPixelTileHeight, place.Spacing * kTileShare);
    // Both listeners live on the generator's own object, as long as its event.
    generator.onObjectGenerated.Subscribe([tile](Color32, SceneObject& made) {
      made.GetTransform().SetLocalScale(tile);
    });
    generator.onObjectGenerated.Subscribe(
        [painter = Ref<MaterialColorizer>(&colorizer)](Color32 colour, SceneObject& made) {
          if (MaterialColorizer* c = painter.Get()) c->Colorize(colour, made);
        });
    generator.Generate();
    const glm::quat turn = EulerDegrees({0.f, place.Yaw, 0.f});
    object.GetTransform().SetLocalPosition(place.Position - turn * half);
    object.GetTransform().SetLocalRotation(turn);
    return object;
  }

  // The table a placer draws from: a shared file's (resolved once per scene), else the weights
  // of the level file as percents. The running sum is rounded, so the percents add up to 100.
  void GiveChances(ObjectsPlacer& placer, const PropChances& props) {
    if (props.TableData) {
      auto& resolved = assets.Tables[props.TableData.get()];
      if (!resolved)
        resolved = std::make_shared<const SceneObjectChanceArrayAsset>(
            ResolveChanceTable(*props.TableData, scene.Templates(), scene.GetLog()));
      placer.chanceArrayAsset = resolved;
      return;
    }
    float total = 0.f;
    for (const ChanceEntry& entry : props.Chances) total += entry.Weight;
    if (total <= 0.f) return;
    float before = 0.f;
    for (const ChanceEntry& entry : props.Chances) {
      const int from = static_cast<int>(std::lround(100.f * before / total));
      before += entry.Weight;
      const int to = static_cast<int>(std::lround(100.f * before / total));
      const ObjectTemplate* found = scene.Templates().Find(entry.Template);
      if (!found) {
        scene.GetLog().Warning(Concat("level ", root.Name(), ": no template \"", entry.Template,
                                      "\" for a place point; left out of its chances"));
        continue;
      }
      placer.chanceArray.ObjectChanceEntries.push_back({found, to - from});
    }
  }

  // A place point is its own placer of one prop at its position and turn.
  SceneObject& PlacePointAt(SceneObject& part, const PlacePoint& point, std::size_t index) {
    SceneObject& object =
        Marker(part, Numbered("Place Point", index), point.At.Position, point.At.Yaw);
    auto& placer = object.AddComponent<ObjectsPlacer>();
    placer.placePoints.emplace_back(&object);
    GiveChances(placer, point.Props);
    return object;
  }

  SceneObject& Placer(SceneObject& part, const PlacerPlace& place, std::size_t index) {
    SceneObject& object = Marker(part, Numbered("Placer", index), place.Position);
    auto& placer = object.AddComponent<ObjectsPlacer>();
    placer.genetartionCount = place.CountMin == place.CountMax
                                  ? IntGenerative::Fixed(place.CountMin)
                                  : IntGenerative::Between(place.CountMin, place.CountMax);
    for (std::size_t i = 0; i < place.Points.size(); ++i) {
      const SpawnPoint& at = place.Points[i];
      // The points are written in the part's space, like every other place.
      SceneObject& point = Marker(part, Numbered("Point", i + 1), at.Position, at.Yaw);
      point.GetTransform().SetParent(&object.GetTransform(), true);
      placer.placePoints.emplace_back(&point);
    }
    GiveChances(placer, place.Props);
    return object;
  }

  SceneObject& Field(SceneObject& part, const FieldPlace& place, std::size_t index) {
    SceneObject& object = Marker(part, Numbered("Field", index), place.Position);
    auto& field = object.AddComponent<TemplateBoundedFieldInstantiator>();
    field.template_ = scene.Templates().Find(place.Template);
    if (!field.template_)
      scene.GetLog().Warning(Concat("level ", root.Name(), ": no template \"", place.Template,
                                    "\" for a field; it stays empty"));
    field.bounds = {glm::vec3(0.f), place.Size};
    field.quantity = place.Count;
    field.Instantiate();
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
      return PlacePointAt(p, c, i);
    });
    Each(data.Placers, part.Placers, [&](const PlacerPlace& c, std::size_t i) -> SceneObject& { return Placer(p, c, i); });
    Each(data.Images, part.Images, [&](const PixelImagePlace& c, std::size_t i) -> SceneObject& { return PixelImage(p, c, i); });
    Each(data.Fields, part.Fields, [&](const FieldPlace& c, std::size_t i) -> SceneObject& { return Field(p, c, i); });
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
  const LevelPropTemplates& props;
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
