// The level templates: the arenas of the game as plain data read from assets/levels/ (format in
// assets/levels/README.md). A template is a name and its arena parts in order; each part lists its
// floor pieces, ropes, walls, drop-offs, spawns and places. The level generator picks templates
// from a set; the level builder (level_geometry.h) turns one into scene objects.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/generation/scene_object_chance_array_asset.h"

namespace sj {

class Log;
struct Image;

// The difficulty tiers an enemy spawn may ask for; the roster picks a kind for the tier.
enum class EnemyTier { SuperEasy, Easy, Medium, Hard, Boss };
inline constexpr std::array<std::string_view, 5> kEnemyTierNames{"SuperEasy", "Easy", "Medium",
                                                                 "Hard", "Boss"};
std::string_view EnemyTierName(EnemyTier tier);

// Positions are metres in the level's space: x across, y up, z forward (the player looks along +z).
// A floor piece is a box whose top face is at Position.y; Rotation tilts it (ramps) in degrees.
struct FloorPiece {
  glm::vec3 Position{0.f};
  glm::vec3 Size{1.f};
  glm::vec3 Rotation{0.f};  // x pitch, y yaw, z roll
  glm::vec4 Colour{0.38f, 0.78f, 0.8f, 1.f};
};

// Posts at both ends of an edge with ropes strung between them; they stop a knock-back.
struct RopeEdge {
  glm::vec2 From{0.f};  // x, z
  glm::vec2 To{0.f};
  float Base = 0.f;     // the floor's height under it
  float Height = 1.4f;  // of the posts above the floor
  int Ropes = 3;
  glm::vec4 Colour{1.f, 0.36f, 0.5f, 1.f};
};

// A solid wall: a box standing on Position (the centre of its bottom face).
struct WallPiece {
  glm::vec3 Position{0.f};
  glm::vec3 Size{1.f};
  float Yaw = 0.f;
  glm::vec4 Colour{0.24f, 0.44f, 0.68f, 1.f};
};

// An open edge: nothing stands on it, and a boxer knocked over it falls to its death.
struct DropOffEdge {
  glm::vec2 From{0.f};
  glm::vec2 To{0.f};
  float Height = 0.f;
};

struct SpawnPoint {
  glm::vec3 Position{0.f};
  float Yaw = 0.f;  // degrees about y; 0 faces +z
};

// An enemy boxer: by tier (the roster chooses the kind) or by a named enemy kind.
struct EnemySpawn {
  SpawnPoint At;
  std::optional<EnemyTier> Tier;
  std::string Kind;  // empty when a tier is given
};

// A rectangle of floor where a crowd spawner drops its crowd enemies.
struct CrowdArea {
  glm::vec3 Position{0.f};
  glm::vec2 Size{2.f};  // x, z
  int Count = 5;
};

// A trigger volume standing on Position that pauses the level when the player reaches it.
struct CheckpointPlace {
  glm::vec3 Position{0.f};
  glm::vec3 Size{2.f, 2.f, 1.f};
};

struct CoinSpawnerPlace {
  glm::vec3 Position{0.f};
  int Coins = 5;
  float Radius = 1.f;
};

struct ChanceEntry {
  std::string Template;
  float Weight = 1.f;
};

// A chance table of props: weights written in the level file, or a shared table file under
// assets/ (read when the template loads; a bad table file is logged and places nothing).
struct PropChances {
  std::vector<ChanceEntry> Chances;  // empty when Table is given
  std::string Table;                 // e.g. "levels/props/street_props.json"
  std::shared_ptr<const ChanceTableData> TableData;
};

// A point where the placer puts one object drawn from its chance table.
struct PlacePoint {
  SpawnPoint At;
  PropChances Props;
};

// An objects placer: up to a count (between CountMin and CountMax) of props at its points, at
// most one per point; with no points one prop at its own position.
struct PlacerPlace {
  glm::vec3 Position{0.f};
  int CountMin = 1;
  int CountMax = 1;
  std::vector<SpawnPoint> Points;
  PropChances Props;
};

// A box (centred on Position, Size across) strewn with Count copies of one template.
struct FieldPlace {
  std::string Template;
  glm::vec3 Position{0.f};
  glm::vec3 Size{1.f};
  int Count = 20;
};

// A small picture whose pixels become objects laid flat on the floor, Spacing metres apart.
// The image is read when the template loads; a picture that cannot be read is left out.
struct PixelImagePlace {
  std::string Path;  // under assets/
  glm::vec3 Position{0.f};  // the picture's centre
  float Spacing = 0.5f;
  float Yaw = 0.f;
  std::shared_ptr<const Image> Pixels;
};

// A box-shaped level object: a glass pane, a bouncy block, a bridge, a pushable or the piñata.
struct ObjectPlace {
  glm::vec3 Position{0.f};  // the centre of its bottom face
  glm::vec3 Size{1.f};
  float Yaw = 0.f;
};

// A bridge: its place, and the part's enemies (1 = its first) that must be down before it rises.
struct BridgePlace {
  ObjectPlace At;
  std::vector<int> Guards;
};

struct LevelPartData {
  std::vector<FloorPiece> Floors;
  std::vector<RopeEdge> Ropes;
  std::vector<WallPiece> Walls;
  std::vector<DropOffEdge> DropOffs;
  std::optional<glm::vec3> Beginning;  // on the first part only
  std::optional<glm::vec3> Ending;     // on the last part only
  SpawnPoint Player;
  std::vector<EnemySpawn> Enemies;
  std::vector<CrowdArea> Crowds;
  std::vector<CheckpointPlace> Checkpoints;
  std::vector<CoinSpawnerPlace> CoinSpawners;
  std::vector<PlacePoint> PlacePoints;
  std::vector<PlacerPlace> Placers;
  std::vector<PixelImagePlace> Images;
  std::vector<FieldPlace> Fields;
  std::vector<ObjectPlace> GlassPanes;
  std::vector<ObjectPlace> BouncyBlocks;
  std::vector<BridgePlace> Bridges;
  std::vector<ObjectPlace> Pushables;
  std::optional<ObjectPlace> Pinata;  // a piñata part is won by breaking it
};

struct LevelTemplateData {
  std::string Name;
  std::string Source;  // the file it came from, as log lines name it
  std::vector<LevelPartData> Parts;

  int EnemyCount() const;
};

// What a template is checked against while it loads.
struct LevelLoadContext {
  // Pixel image paths resolve inside this folder.
  std::filesystem::path AssetsFolder;
  // The enemy kinds a spawn may name; empty: kinds are not checked.
  std::vector<std::string> EnemyKinds;
  // Where the lines of the chance table files a template names go (ParseLevelTemplate sets it).
  Log* TableLog = nullptr;
};
LevelLoadContext DefaultLevelLoadContext();

// One template from a file's bytes; `source` names it in log lines. Nothing when a field is bad
// (every problem logged, naming the file and the field).
std::optional<LevelTemplateData> ParseLevelTemplate(std::string_view json, std::string_view source,
                                                    Log& log,
                                                    const LevelLoadContext& context = {});

struct LevelSet {
  std::string Name;  // the folder's name: "new", "old", "dashing", "checkpoints"
  std::vector<LevelTemplateData> Templates;
  int Rejected = 0;  // files left out
  bool UsesBuiltIn = false;  // nothing loaded, so the built-in arena stands in
};

// Every *.json of `folder`, in file-name order; a rejected file is left out with its lines. A set
// left empty holds the built-in arena and says so.
LevelSet LoadLevelSet(const std::filesystem::path& folder, Log& log,
                      const LevelLoadContext& context);
LevelSet LoadLevelSet(const std::filesystem::path& folder, Log& log);

// The arena in code: one open mat with ropes, the player and three enemies.
LevelTemplateData BuiltInLevelTemplate();

// assets/levels/ and the names of its shipped sets.
std::filesystem::path LevelDirectory();
inline constexpr std::array<std::string_view, 4> kLevelSetNames{"new", "old", "dashing",
                                                                "checkpoints"};

}  // namespace sj
