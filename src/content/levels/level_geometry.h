// The level builder: turns one level template into scene objects under a level's root: the floor
// pieces on the "Floor" layer, ropes and walls on "Environment" (drop-off edges left open), the
// level objects with their behaviours (level_objects.h), the props' placers, the floor pictures
// (made by the image-to-objects generator) and the scattered fields, and named markers for everything the level controller wires up
// ("Beginning", "Ending", "Part 1" with its "Player Spawn", "Enemy Spawn 1", "Checkpoint 1"...).
// The controller calls it from a level template's Build; the result spares it name look-ups.
#pragma once

#include <vector>

#include "content/levels/level_template.h"

namespace sj {

class LevelSpawnInfo;
class Scene;
class SceneObject;

// One arena part's objects, in the order of its template's lists. Every pointer is a child of
// Root (a marker's world position is the template's point under the level's root).
struct LevelPartObjects {
  SceneObject* Root = nullptr;  // "Part N"
  SceneObject* PlayerSpawn = nullptr;
  std::vector<SceneObject*> Floors;
  std::vector<SceneObject*> Ropes;  // each holds its posts and ropes
  std::vector<SceneObject*> Walls;
  std::vector<SceneObject*> DropOffs;  // markers at the edge's middle, facing along it
  std::vector<LevelSpawnInfo*> EnemySpawns;
  std::vector<SceneObject*> Checkpoints;  // each with its trigger volume
  std::vector<SceneObject*> CrowdAreas;
  std::vector<SceneObject*> CoinSpawners;
  std::vector<SceneObject*> PlacePoints;  // each with its ObjectsPlacer, the point its own
  std::vector<SceneObject*> Placers;      // each with its ObjectsPlacer and "Point N" children
  std::vector<SceneObject*> Images;  // each a PixelarObjectGenerator holding one tile per opaque pixel
  std::vector<SceneObject*> Fields;  // each a TemplateBoundedFieldInstantiator with its pieces
  std::vector<SceneObject*> GlassPanes;
  std::vector<SceneObject*> BouncyBlocks;
  std::vector<SceneObject*> Bridges;
  std::vector<SceneObject*> Pushables;
  SceneObject* Pinata = nullptr;
};

struct LevelGeometry {
  SceneObject* Beginning = nullptr;
  SceneObject* Ending = nullptr;
  std::vector<LevelPartObjects> Parts;
};

LevelGeometry BuildLevelGeometry(Scene& scene, const LevelTemplateData& level,
                                 SceneObject& levelRoot);

// Every floor, wall, rope and post of a generated level, and each part of its glass panes (shards
// too), bouncy blocks, bridges, pushables and pinata; they wear their own level's skin.
void AddLevelSkinSetters(const LevelGeometry& geometry);

}  // namespace sj
