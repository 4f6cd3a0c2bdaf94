#include "game/enemies/arena_floor_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/physics_world.h"

namespace sj {

namespace {

constexpr std::size_t kColumnCapacity = std::size_t{1} << 15;
constexpr std::size_t kNodeCapacity = std::size_t{1} << 14;
constexpr float kTableLoad = 0.7f;  // a fuller table is cleared (columns) or stops growing (nodes)
constexpr std::size_t kOpenCapacity = 8 * ArenaFloorMap::MAX_SEARCH_CELLS;
constexpr std::size_t kBoxerCapacity = 64;
constexpr std::int8_t kUnknown = -2;
constexpr float kBoxerCapsuleRadius = 0.25f;
// Columns this near another boxer's feet are left out of a way.
constexpr float kBoxerBlock = ArenaFloorMap::BOXER_SPACING + kBoxerCapsuleRadius;
constexpr float kBoxerChestHeight = 0.9f;  // the boxers are looked for this high over the floor
// A column counts as the way's end when the goal is this share of the reach from it, so the
// walk ends within reach of the real body, not only of the column's centre.
constexpr float kReachShare = 0.9f;
// A straight step is looked at this often (m): a quarter column, so it clips no corner unseen.
constexpr float kLineSample = 0.25f * ArenaFloorMap::CELL;

struct RingOffset {
  int X;
  int Z;
  int Ring;
};

// Every column within WIDE_CLEARANCE columns, nearest ring first: ring k holds the offsets with
// (k-1)^2 < x^2 + z^2 <= k^2.
constexpr std::array<RingOffset, 28> kRings = [] {
  std::array<RingOffset, 28> rings{};
  std::size_t n = 0;
  for (int ring = 1; ring <= ArenaFloorMap::WIDE_CLEARANCE; ++ring)
    for (int x = -ring; x <= ring; ++x)
      for (int z = -ring; z <= ring; ++z) {
        const int square = x * x + z * z;
        if (square > (ring - 1) * (ring - 1) && square <= ring * ring) rings[n++] = {x, z, ring};
      }
  return rings;
}();

constexpr std::array<glm::ivec2, 8> kNeighbours{
    {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};

std::size_t Hash(glm::ivec2 cell) {
  const auto x = static_cast<std::uint32_t>(cell.x);
  const auto z = static_cast<std::uint32_t>(cell.y);
  return static_cast<std::size_t>((x * 73856093u) ^ (z * 19349663u));
}

float Horizontal(const glm::vec3& a, const glm::vec3& b) {
  return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// A boxer's capsule that counts: not the asking boxer's own, nor one whose boxer has died (its
// body lies where its ragdoll fell).
bool IsOtherStandingBoxer(const Collider& capsule, const Collider* self) {
  if (&capsule == self) return false;
  const BoxerBehaviour* boxer = capsule.Object().GetComponentInParent<BoxerBehaviour>(true);
  const BoxerHealthBehaviour* health = boxer ? boxer->BoxerHealthBehaviour.Get() : nullptr;
  return !(health && health->HasDied());
}

struct MapSlot {
  std::unique_ptr<ArenaFloorMap> Map;
};

float DistanceToSegment(const glm::vec2& point, const glm::vec2& a, const glm::vec2& b) {
  const glm::vec2 along = b - a;
  const float length2 = glm::dot(along, along);
  const float t = length2 > 0.f ? std::clamp(glm::dot(point - a, along) / length2, 0.f, 1.f) : 0.f;
  return glm::distance(point, a + t * along);
}

// The boxer's capsule radius on the ground, its scale taken in (a big boxer is wider).
float CapsuleRadius(const Collider& capsule) {
  const auto* shape = dynamic_cast<const CapsuleCollider*>(&capsule);
  const float radius = shape ? shape->Radius() : kBoxerCapsuleRadius;
  return radius * capsule.GetTransform().LossyScale().x;
}

}  // namespace

struct ArenaFloorMap::Column {
  CellIndex Cell{0};
  std::uint32_t Generation = 0;
  float Height = 0.f;
  bool HasFloor = false;
  bool Blocked = false;
  std::int8_t Clearance = kUnknown;
};

struct ArenaFloorMap::Node {
  CellIndex Cell{0};
  std::uint32_t Generation = 0;
  float Cost = 0.f;
  float Height = 0.f;
  int Parent = -1;
  bool Closed = false;
};

// --- Set-up --------------------------------------------------------------------------------------

ArenaFloorMap::ArenaFloorMap(Scene& scene, PhysicsWorld& world)
    : scene(scene), world(world), columns(kColumnCapacity), nodes(kNodeCapacity) {
  const LayerTable& layers = scene.Layers();
  floorMask = layers.Mask({"Floor"});
  sceneryMask = layers.Mask({"Environment", "Kinematic Environment", "Pushable"});
  boxerMask = layers.Mask({"Player", "Enemy"});
  open.reserve(kOpenCapacity);
  way.reserve(MAX_SEARCH_CELLS);
  otherBoxers.reserve(kBoxerCapacity);
  nearBoxers.reserve(kBoxerCapacity);
  overlaps.reserve(kBoxerCapacity);
}

ArenaFloorMap::~ArenaFloorMap() = default;

ArenaFloorMap& ArenaFloorMap::Of(Scene& scene) {
  std::unique_ptr<ArenaFloorMap>& map = scene.PerScene<MapSlot>().Map;
  if (!map) map = std::make_unique<ArenaFloorMap>(scene, PhysicsWorld::Of(scene));
  return *map;
}

void ArenaFloorMap::Forget() {
  ++generation;
  columnsInUse = 0;
  generationStep = scene.GetTime().PhysicsStepCount();
}

void ArenaFloorMap::RefreshIfOld() {
  const long long step = scene.GetTime().PhysicsStepCount();
  if (generationStep < 0 || step < generationStep || step - generationStep >= REFRESH_STEPS)
    Forget();
}

// --- Columns -------------------------------------------------------------------------------------

ArenaFloorMap::CellIndex ArenaFloorMap::CellOf(const glm::vec3& point) {
  return {static_cast<int>(std::floor(point.x / CELL)),
          static_cast<int>(std::floor(point.z / CELL))};
}

glm::vec2 ArenaFloorMap::CentreOf(CellIndex cell) { return (glm::vec2(cell) + 0.5f) * CELL; }

ArenaFloorMap::Column& ArenaFloorMap::Probe(CellIndex cell) {
  RefreshIfOld();
  if (static_cast<float>(columnsInUse) > kTableLoad * static_cast<float>(kColumnCapacity)) Forget();
  const std::size_t mask = kColumnCapacity - 1;
  std::size_t slot = Hash(cell) & mask;
  while (columns[slot].Generation == generation) {
    if (columns[slot].Cell == cell) return columns[slot];
    slot = (slot + 1) & mask;
  }
  Column& column = columns[slot];
  column = Column{cell, generation};
  ++columnsInUse;
  const glm::vec2 centre = CentreOf(cell);
  const auto hit = world.Raycast({centre.x, PROBE_TOP, centre.y}, {0.f, -1.f, 0.f},
                                 PROBE_TOP - LOWEST_FLOOR, floorMask);
  if (!hit) return column;
  column.HasFloor = true;
  column.Height = hit->Point.y;
  column.Blocked = world.OverlapSphere({centre.x, column.Height + BODY_HEIGHT, centre.y},
                                       BODY_RADIUS, overlaps, sceneryMask, true) > 0;
  return column;
}

int ArenaFloorMap::ClearanceOf(CellIndex cell) {
  const Column& column = Probe(cell);
  if (column.Clearance != kUnknown) return column.Clearance;
  const bool standable = column.HasFloor && !column.Blocked;
  const float height = column.Height;
  int clearance = standable ? WIDE_CLEARANCE : -1;
  for (const RingOffset& offset : kRings) {
    if (!standable) break;
    const Column& near = Probe(cell + CellIndex(offset.X, offset.Z));
    if (near.HasFloor && std::abs(near.Height - height) <= MAX_CLIMB) continue;
    clearance = offset.Ring - 1;
    break;
  }
  // Probed again: a column table that filled up in between was cleared.
  Probe(cell).Clearance = static_cast<std::int8_t>(clearance);
  return clearance;
}

std::optional<float> ArenaFloorMap::FloorHeight(const glm::vec3& point) {
  const Column& column = Probe(CellOf(point));
  return column.HasFloor ? std::optional<float>(column.Height) : std::nullopt;
}

int ArenaFloorMap::Clearance(const glm::vec3& point) { return ClearanceOf(CellOf(point)); }

int ArenaFloorMap::RequiredClearance(CellIndex start) {
  return std::clamp(ClearanceOf(start), 0, SAFE_CLEARANCE);
}

bool ArenaFloorMap::Enterable(CellIndex cell, int required) {
  return ClearanceOf(cell) >= required;
}

// --- Steps ---------------------------------------------------------------------------------------

bool ArenaFloorMap::NearOtherBoxer(CellIndex cell) const {
  const glm::vec2 centre = CentreOf(cell);
  return std::any_of(otherBoxers.begin(), otherBoxers.end(), [&](const glm::vec2& boxer) {
    return glm::distance(centre, boxer) < kBoxerBlock;
  });
}

bool ArenaFloorMap::IsSafeLine(const glm::vec3& from, const glm::vec3& to, int required,
                               bool avoidBoxers) {
  const glm::vec2 a(from.x, from.z);
  const glm::vec2 b(to.x, to.z);
  const int samples = std::max(1, static_cast<int>(std::ceil(glm::distance(a, b) / kLineSample)));
  CellIndex previous = CellOf(from);
  float previousHeight = from.y;
  for (int s = 1; s <= samples; ++s) {
    const glm::vec2 point = glm::mix(a, b, static_cast<float>(s) / static_cast<float>(samples));
    const CellIndex cell = CellOf({point.x, 0.f, point.y});
    if (cell == previous) continue;
    if (!Enterable(cell, required) || (avoidBoxers && NearOtherBoxer(cell))) return false;
    const float height = Probe(cell).Height;
    if (std::abs(height - previousHeight) > MAX_CLIMB) return false;
    previous = cell;
    previousHeight = height;
  }
  return true;
}

// The other standing boxers near the straight way, each with how near its centre may come.
void ArenaFloorMap::GatherBoxersNear(const glm::vec3& from, const glm::vec3& to,
                                     const Collider* self) {
  nearBoxers.clear();
  const glm::vec3 middle = (from + to) * 0.5f;
  const float radius = 0.5f * Horizontal(from, to) + BOXER_SPACING;
  world.OverlapSphere(middle + glm::vec3(0.f, kBoxerChestHeight, 0.f), radius, overlaps, boxerMask);
  for (const Collider* other : overlaps) {
    if (!IsOtherStandingBoxer(*other, self) || nearBoxers.size() == kBoxerCapacity) continue;
    const glm::vec3 at = other->GetTransform().Position();
    nearBoxers.push_back({{at.x, at.z}, BOXER_SPACING + CapsuleRadius(*other)});
  }
}

// No point of the way may come nearer another boxer than its spacing unless the start is nearer
// still: a boxer never walks into or through another, and two that stand too close may part.
bool ArenaFloorMap::WayKeepsSpacing(const glm::vec3& from, const glm::vec3& to) const {
  const glm::vec2 a(from.x, from.z);
  const glm::vec2 b(to.x, to.z);
  return std::none_of(nearBoxers.begin(), nearBoxers.end(), [&](const NearBoxer& boxer) {
    const float nearest = DistanceToSegment(boxer.At, a, b);
    return nearest < boxer.Spacing && nearest < glm::distance(a, boxer.At) - 1e-3f;
  });
}

bool ArenaFloorMap::IsSafeStep(const glm::vec3& from, const glm::vec3& to, const Collider* self) {
  const CellIndex start = CellOf(from);
  const int required = RequiredClearance(start);
  if (!IsSafeLine(from, to, required, false)) return false;
  // From a spot short of safe, only a step that ends better off is taken.
  const CellIndex end = CellOf(to);
  if (required < SAFE_CLEARANCE && end != start && ClearanceOf(end) <= required) return false;
  GatherBoxersNear(from, to, self);
  return WayKeepsSpacing(from, to);
}

glm::vec3 ArenaFloorMap::SafeStepEnd(const glm::vec3& from, const glm::vec3& to,
                                     const Collider* self) {
  const glm::vec2 a(from.x, from.z);
  const glm::vec2 b(to.x, to.z);
  const int samples = std::max(1, static_cast<int>(std::ceil(glm::distance(a, b) / (0.5f * CELL))));
  const int required = RequiredClearance(CellOf(from));
  GatherBoxersNear(from, to, self);
  glm::vec3 reached = from;
  for (int s = 1; s <= samples; ++s) {
    glm::vec3 point = glm::mix(from, to, static_cast<float>(s) / static_cast<float>(samples));
    if (!IsSafeLine(reached, point, required, false) || !WayKeepsSpacing(from, point)) break;
    if (const std::optional<float> floor = FloorHeight(point)) point.y = *floor;
    reached = point;
  }
  return reached != from && IsSafeStep(from, reached, self) ? reached : from;
}

// --- Ways ----------------------------------------------------------------------------------------

void ArenaFloorMap::FindOtherBoxers(const glm::vec3& around, const Collider* self) {
  otherBoxers.clear();
  world.OverlapSphere(around, BOXER_SEARCH_RADIUS, overlaps, boxerMask);
  const glm::vec2 start(around.x, around.z);
  for (const Collider* other : overlaps) {
    if (!IsOtherStandingBoxer(*other, self) || otherBoxers.size() == kBoxerCapacity) continue;
    const glm::vec3 at = other->GetTransform().Position();
    // One standing over the start is left to the step's own spacing rule: leaving must stay open.
    if (glm::distance(glm::vec2(at.x, at.z), start) < kBoxerBlock) continue;
    otherBoxers.emplace_back(at.x, at.z);
  }
}

ArenaFloorMap::Node* ArenaFloorMap::FindNode(CellIndex cell) {
  const std::size_t mask = kNodeCapacity - 1;
  for (std::size_t slot = Hash(cell) & mask; nodes[slot].Generation == searchGeneration;
       slot = (slot + 1) & mask)
    if (nodes[slot].Cell == cell) return &nodes[slot];
  return nullptr;
}

ArenaFloorMap::Node* ArenaFloorMap::AddNode(CellIndex cell) {
  const std::size_t mask = kNodeCapacity - 1;
  std::size_t slot = Hash(cell) & mask;
  std::size_t used = 0;
  while (nodes[slot].Generation == searchGeneration) {
    if (++used > static_cast<std::size_t>(kTableLoad * static_cast<float>(kNodeCapacity)))
      return nullptr;
    slot = (slot + 1) & mask;
  }
  nodes[slot] = Node{cell, searchGeneration};
  return &nodes[slot];
}

// The farthest column of the way (at most MAX_WAYPOINT_CELLS on) that a straight step from the
// feet reaches safely; from a spot short of safe, one that is better off, too.
ArenaFloorMap::Way ArenaFloorMap::WayTo(const Node& end, const glm::vec3& feet, int required) {
  way.clear();
  for (const Node* node = &end; node; node = node->Parent >= 0 ? &nodes[node->Parent] : nullptr)
    way.push_back(node->Cell);
  std::reverse(way.begin(), way.end());
  const auto pointOf = [&](CellIndex cell) {
    const glm::vec2 centre = CentreOf(cell);
    return glm::vec3(centre.x, Probe(cell).Height, centre.y);
  };
  const int last = std::min(static_cast<int>(way.size()) - 1, MAX_WAYPOINT_CELLS);
  for (int k = last; k > 1; --k) {
    const CellIndex cell = way[static_cast<std::size_t>(k)];
    if (required < SAFE_CLEARANCE && ClearanceOf(cell) <= required) continue;
    if (IsSafeLine(feet, pointOf(cell), required, true)) return {WayKind::Walk, pointOf(cell)};
  }
  return {WayKind::Walk, pointOf(way[std::min<std::size_t>(1, way.size() - 1)])};
}

ArenaFloorMap::Way ArenaFloorMap::FindWay(const glm::vec3& feet, const glm::vec3& goal, float reach,
                                          float bodyRise, const Collider* self) {
  RefreshIfOld();
  const auto distanceToGoal = [&](CellIndex cell, float height) {
    const glm::vec2 centre = CentreOf(cell);
    return glm::distance(glm::vec3(centre.x, height + bodyRise, centre.y), goal);
  };
  const CellIndex start = CellOf(feet);
  if (distanceToGoal(start, feet.y) <= reach) return {WayKind::There, goal};
  FindOtherBoxers(feet, self);
  const int required = RequiredClearance(start);

  ++searchGeneration;
  open.clear();
  Node* first = AddNode(start);
  first->Height = feet.y;
  const auto indexOf = [&](const Node* node) { return static_cast<int>(node - nodes.data()); };
  const auto estimate = [&](CellIndex cell) {
    const glm::vec2 centre = CentreOf(cell);
    return std::max(0.f, glm::distance(centre, glm::vec2(goal.x, goal.z)) - reach);
  };
  open.emplace_back(estimate(start), indexOf(first));
  // Only a safe column ends a way: from a spot short of safe, any safe one is better.
  const bool startSafe = required == SAFE_CLEARANCE;
  const Node* best = startSafe ? first : nullptr;
  float bestDistance = startSafe ? distanceToGoal(start, feet.y) : kInfiniteDistance;
  int expanded = 0;
  const auto later = std::greater<>();
  const auto enterable = [&](CellIndex cell) {
    return Enterable(cell, required) && !NearOtherBoxer(cell);
  };
  while (!open.empty() && expanded < MAX_SEARCH_CELLS) {
    std::pop_heap(open.begin(), open.end(), later);
    Node& node = nodes[static_cast<std::size_t>(open.back().second)];
    open.pop_back();
    if (node.Closed) continue;
    node.Closed = true;
    ++expanded;
    if (ClearanceOf(node.Cell) >= SAFE_CLEARANCE) {
      const float distance = distanceToGoal(node.Cell, node.Height);
      if (distance <= kReachShare * reach) return WayTo(node, feet, required);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = &node;
      }
    }
    for (const glm::ivec2& step : kNeighbours) {
      const CellIndex next = node.Cell + step;
      if (!enterable(next)) continue;
      const bool diagonal = step.x != 0 && step.y != 0;
      if (diagonal && !(enterable(node.Cell + CellIndex(step.x, 0)) &&
                        enterable(node.Cell + CellIndex(0, step.y))))
        continue;
      const float height = Probe(next).Height;
      if (std::abs(height - node.Height) > MAX_CLIMB) continue;
      const float length = diagonal ? CELL * 1.41421356f : CELL;
      const float narrow = ClearanceOf(next) < WIDE_CLEARANCE ? NARROW_COST : 0.f;
      const float cost = node.Cost + length * (1.f + narrow);
      Node* reached = FindNode(next);
      if (!reached) reached = AddNode(next);
      if (!reached || reached->Closed || (reached->Parent >= 0 && cost >= reached->Cost)) continue;
      if (reached == first) continue;
      reached->Cost = cost;
      reached->Height = height;
      reached->Parent = indexOf(&node);
      if (open.size() == kOpenCapacity) continue;
      open.emplace_back(cost + estimate(next), indexOf(reached));
      std::push_heap(open.begin(), open.end(), later);
    }
  }
  if (!best || best == first) return {WayKind::Stuck, feet};
  return WayTo(*best, feet, required);
}

}  // namespace sj
