// ArenaFloorMap: what the enemies know of the arena's floor, read from the physics world one
// 0.25 m column at a time (the top floor's height, and whether scenery stands there) and kept for
// a second of physics steps. It answers whether a boxer may take a straight step (floor all round
// it, no scenery and no other boxer in its way) and where to walk next on the way round a gap to
// a goal. One per scene, shared by the enemy brains through ArenaFloorMap::Of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/layers.h"

namespace sj {

class Collider;
class PhysicsWorld;
class Scene;

// Rules:
// - A column has floor when a ray down its centre meets the "Floor" layer above LOWEST_FLOOR
//   (a sunk bridge is no floor). It is blocked when scenery ("Environment", "Kinematic
//   Environment", "Pushable", the bouncy blocks' trigger zones included) lies within BODY_RADIUS
//   of a point BODY_HEIGHT over that floor.
// - A column's clearance is how many rings of columns round it (0..WIDE_CLEARANCE) all have floor
//   within MAX_CLIMB of its height; -1 for a column without floor or a blocked one. A column a
//   boxer may enter needs SAFE_CLEARANCE, or, while the boxer stands where it has less (thrown
//   to an edge), as much as it has there and more at the step's end: every step of an enemy's own
//   is then on the arena or on its way back in.
// - A step is straight; every column under it (sampled four times per column) must be enterable
//   and within MAX_CLIMB of the one before, and no point of it may come within BOXER_SPACING of
//   another boxer's capsule unless the step starts nearer still (two boxers too close may part).
//   A boxer that has died is no boxer here.
// - Ways: a search over enterable columns (eight neighbours, no corner cutting, columns next to
//   other boxers left out) to a safe column from which the goal is within reach; failing that, to
//   the reachable safe column nearest the goal. The walk heads for the farthest column of that
//   way that a straight step reaches.
// - Columns are forgotten every REFRESH_STEPS physics steps, so risen bridges, broken glass and
//   moved crates are seen; the tables are sized once, so a warm map never allocates.
class ArenaFloorMap {
 public:
  static constexpr float CELL = 0.25f;          // column width, m
  static constexpr int SAFE_CLEARANCE = 2;      // rings of floor a step needs round it
  static constexpr int WIDE_CLEARANCE = 3;      // from here on a way costs nothing extra
  static constexpr float NARROW_COST = 1.5f;    // extra cost per metre below WIDE_CLEARANCE
  static constexpr float MAX_CLIMB = 0.45f;     // the mover's step height
  static constexpr float LOWEST_FLOOR = -2.5f;  // a boxer below -3 is out of the world
  static constexpr float PROBE_TOP = 40.f;      // rays start this high
  static constexpr float BODY_RADIUS = 0.35f;   // scenery this close blocks a column
  static constexpr float BODY_HEIGHT = 0.75f;   // over its floor, where scenery is looked for
  static constexpr float BOXER_SPACING = 0.6f;  // from a step to another boxer's capsule
  static constexpr float BOXER_SEARCH_RADIUS = 12.f;
  static constexpr int REFRESH_STEPS = 50;
  static constexpr int MAX_SEARCH_CELLS = 3000;
  static constexpr int MAX_WAYPOINT_CELLS = 12;  // a walk heads at most 3 m along its way

  enum class WayKind {
    Walk,   // toward Point, the next point of the way
    There,  // the goal is within reach from where the boxer stands
    Stuck,  // nowhere reachable is nearer the goal than where it stands
  };
  struct Way {
    WayKind Kind = WayKind::Stuck;
    glm::vec3 Point{0.f};
  };

  ArenaFloorMap(Scene& scene, PhysicsWorld& world);
  ~ArenaFloorMap();
  ArenaFloorMap(const ArenaFloorMap&) = delete;
  ArenaFloorMap& operator=(const ArenaFloorMap&) = delete;

  // The scene's map, made on first use.
  static ArenaFloorMap& Of(Scene& scene);

  // The floor under the point's column, none where it has no floor.
  std::optional<float> FloorHeight(const glm::vec3& point);
  // The clearance of the point's column (see the rules).
  int Clearance(const glm::vec3& point);
  // Whether a boxer whose feet are at `from` may walk straight to `to`; `self` is its own
  // capsule, never counted as another boxer.
  bool IsSafeStep(const glm::vec3& from, const glm::vec3& to, const Collider* self);
  // The farthest point of the straight step that is safe to walk to (`from` when none is).
  glm::vec3 SafeStepEnd(const glm::vec3& from, const glm::vec3& to, const Collider* self);
  // Where a boxer whose feet are at `feet` walks next to get within `reach` of `goal`, the
  // reach measured from a point `bodyRise` above the feet (where the boxer's body is).
  Way FindWay(const glm::vec3& feet, const glm::vec3& goal, float reach, float bodyRise,
              const Collider* self);
  // Forgets every column now (the floor was moved by code, as tests do).
  void Forget();

 private:
  struct Column;
  struct Node;
  struct NearBoxer {
    glm::vec2 At;
    float Spacing;  // how near its centre a way may come
  };
  using CellIndex = glm::ivec2;

  static CellIndex CellOf(const glm::vec3& point);
  static glm::vec2 CentreOf(CellIndex cell);
  Column& Probe(CellIndex cell);
  int ClearanceOf(CellIndex cell);
  bool Enterable(CellIndex cell, int required);
  bool NearOtherBoxer(CellIndex cell) const;
  int RequiredClearance(CellIndex start);
  bool IsSafeLine(const glm::vec3& from, const glm::vec3& to, int required, bool avoidBoxers);
  void GatherBoxersNear(const glm::vec3& from, const glm::vec3& to, const Collider* self);
  bool WayKeepsSpacing(const glm::vec3& from, const glm::vec3& to) const;
  void RefreshIfOld();
  void FindOtherBoxers(const glm::vec3& around, const Collider* self);
  Node* FindNode(CellIndex cell);
  Node* AddNode(CellIndex cell);
  Way WayTo(const Node& end, const glm::vec3& feet, int required);

  Scene& scene;
  PhysicsWorld& world;
  LayerMask floorMask = 0;
  LayerMask sceneryMask = 0;
  LayerMask boxerMask = 0;
  std::vector<Column> columns;  // open addressing, a power of two in size
  std::uint32_t generation = 1;
  long long generationStep = -1;
  std::size_t columnsInUse = 0;
  std::vector<Node> nodes;  // the search's, open addressing as well
  std::uint32_t searchGeneration = 1;
  std::vector<std::pair<float, int>> open;  // a heap of (estimated cost, node index)
  std::vector<CellIndex> way;
  std::vector<glm::vec2> otherBoxers;  // for a way
  std::vector<NearBoxer> nearBoxers;   // for a step
  std::vector<Collider*> overlaps;
};

}  // namespace sj
