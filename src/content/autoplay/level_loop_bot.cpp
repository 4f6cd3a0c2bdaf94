#include "content/autoplay/level_loop_bot.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/core/level_manager.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/levels/level_behaviour.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_part_behaviour.h"
#include "game/player/player_behaviour.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

namespace sj {
namespace {

// How far the finger is dragged to walk, and lifted up the screen to punch, in pixels.
constexpr float kDrag = 60.f;
// The walk's floor check: a ray down every step of the way, and that far to both sides.
constexpr float kFloorStep = 0.4f;
constexpr float kFloorMargin = 0.35f;
constexpr float kArrived = 0.6f;  // a waypoint this close is passed
constexpr int kReplanFrames = 10;
constexpr int kMissesBeforeCloser = 3;
constexpr int kMissesBeforeHook = 2;
// A hook's sway: half the full swing, in shares of the screen's shorter side as the player reads
// it (200 px of the default 540).
constexpr float kHookSway = 0.5f * static_cast<float>(PlayerBehaviour::FULL_SWING_SHARE);
constexpr float kCornerInset = 0.8f;
constexpr float kChestHeight = 0.9f;  // where a wall or a rope would stop the walk
// The edge check around the player: floor looked for on a ring this far out, in this many
// directions; a missing piece pushes the walk back inside.
constexpr float kEdgeRadius = 1.3f;
constexpr int kEdgeDirections = 12;
constexpr float kEdgeWeight = 0.7f;
constexpr float kEdgeBehind = 0.3f;  // how far behind, as a cosine, an edge is a danger

// Where the finger lands: the middle of the joystick's lower half of the screen.
glm::vec2 Landing(Scene& scene) {
  const ScreenInfo& screen = Screen(scene);
  return {static_cast<float>(screen.Width) * 0.5f, static_cast<float>(screen.Height) * 0.2f};
}

const Transform* BodyOf(const BoxerBehaviour* boxer) {
  if (!boxer) return nullptr;
  const RagdollBehaviour* ragdoll = boxer->RagdollBehaviour.Get();
  return ragdoll && ragdoll->PelvisRigidbody ? ragdoll->PelvisRigidbody : &boxer->GetTransform();
}

LevelPartBehaviour* CurrentPart(Scene& scene) {
  const LevelController* controller = LevelController::Instance(scene);
  const LevelBehaviour* level = controller ? controller->CurrentLevelBehaviour.Get() : nullptr;
  return level ? level->GetCurrentLevelPart() : nullptr;
}

}  // namespace

void LevelLoopBot::OnEnabled() {
  levels = Ref<LevelManager>(LevelManager::Instance(GetScene()));
  LevelManager* manager = levels.Get();
  if (!manager) {
    GetLog().Warning("LevelLoopBot: no level manager in the scene; the bot stays idle");
    return;
  }
  initSubscription = manager->OnLevelInit.SubscribeScoped([this] {
    preparedAt = GetTime().Now();
  });
  startSubscription = manager->OnLevelStart.SubscribeScoped([this] {
    startedAt = GetTime().Now();
    preparedAt = -1.0;
    CollectWaypoints();
  });
  winSubscription = manager->OnLevelWin.SubscribeScoped([this] { ++levelsWon; });
}

void LevelLoopBot::OnDisabled() {
  initSubscription.Reset();
  startSubscription.Reset();
  winSubscription.Reset();
}

void LevelLoopBot::Send(PointerPhase phase, glm::vec2 at) {
  Input(GetScene()).Inject({FINGER_ID, at, phase});
  fingerAt = at;
}

void LevelLoopBot::Lift() {
  if (fingerDown) Send(PointerPhase::Up, fingerAt);
  fingerDown = false;
  gesture = Gesture::None;
}

// A tap on the joystick area: down now, up on the next frame (without a drag it is no punch).
void LevelLoopBot::Touch() {
  if (fingerDown) {
    Lift();
    preparedAt = -1.0;
    return;
  }
  Send(PointerPhase::Down, Landing(GetScene()));
  fingerDown = true;
}

void LevelLoopBot::OnFrame() {
  LevelManager* manager = levels.Get();
  if (!manager) return;
  switch (manager->LevelState()) {
    case LevelStateType::NotPlaying:
      if (fingerDown && preparedAt < 0.0) Lift();
      if (TouchesToStart && preparedAt >= 0.0 && GetTime().Now() - preparedAt >= SecondsBeforeTouch)
        Touch();
      return;
    case LevelStateType::Playing:
      if (HoldsFinger) return Lift();
      if (GiveUpIfLate()) return;
      if (LevelPartBehaviour* part = CurrentPart(GetScene())) Play(*part);
      return;
    default:
      Lift();  // won, lost or paused: the finger waits for the next level
      return;
  }
}

bool LevelLoopBot::GiveUpIfLate() {
  if (GetTime().Now() - startedAt < SecondsPerLevel) return false;
  LevelManager* manager = levels.Get();
  Lift();
  ++levelsGivenUp;
  std::printf("autoplay: level %d not cleared in %.0f s, giving it up\n", manager->Level(),
              static_cast<double>(SecondsPerLevel));
  std::fflush(stdout);
  manager->LoseLevel();
  return true;
}

void LevelLoopBot::Play(LevelPartBehaviour& part) {
  if (gesture == Gesture::Flicking) return Flick();
  if (cooldown > 0) --cooldown;
  const PlayerBehaviour* player = part.Player.Get();
  const BoxerBehaviour* boxer = player ? player->BoxerBehaviour.Get() : nullptr;
  const Transform* body = BodyOf(boxer);
  BoxerBehaviour* enemy = body ? ChooseEnemy(part, body->Position()) : nullptr;
  const Transform* target = enemy ? BodyOf(enemy) : nullptr;
  // Once the boxers are down, the crowd is what is left to clear; then the part's own aim point
  // (a bonus level's piñata).
  if (!target && body) target = part.GetClosestSimpleEnemy(body->Position());
  if (!target && body) target = part.GetClosestTarget(body->Position());
  const Camera* camera = Camera::Main(GetScene());
  if (!body || !target || !camera) return Lift();
  const glm::vec3 away = AwayFromEdges(body->Position());
  const glm::vec3 to = target->Position() - body->Position();
  const float distance = glm::length(glm::vec2(to.x, to.z));
  // Punches that hurt nobody (a rope or a wall in the way, or just too far) bring the bot closer.
  // A crowd figure falls at once, so a new one aimed at is the sign of a hit.
  const BoxerHealthBehaviour* aimedHealthBehaviour =
      enemy ? enemy->BoxerHealthBehaviour.Get() : nullptr;
  const float health = aimedHealthBehaviour ? aimedHealthBehaviour->CurrentHealth() : 1.f;
  const void* aim = enemy ? static_cast<const void*>(enemy) : target;
  if (aim != aimedAt || health < aimedHealth) missedFlicks = 0;
  aimedAt = aim;
  aimedHealth = health;
  const float reach = missedFlicks >= kMissesBeforeCloser ? CloseReach : Reach;
  if (distance > reach) {
    glm::vec3 way = NextWaypoint(body->Position(), target->Position()) - body->Position();
    way.y = 0.f;
    if (glm::length(way) > 1e-3f) way = glm::normalize(way);
    return Walk(StickFor(*camera, way + away * kEdgeWeight));
  }
  // With an edge behind it the bot steps in toward the enemy before it punches: a blow there would
  // knock it off. An edge beside or ahead is no danger.
  const glm::vec3 toward = glm::normalize(glm::vec3(to.x, 0.f, to.z));
  if (glm::dot(away, toward) > kEdgeBehind && distance > CloseReach)
    return Walk(StickFor(*camera, away));
  // A walk's lift must come after the gesture window, or it would read as a flick.
  // Until then the finger rests on its landing point, so the boxer stands.
  if (gesture == Gesture::Walking &&
      GetTime().RealNow() - fingerDownAt < PlayerBehaviour::GESTURE_SECONDS + 0.1f)
    return Send(PointerPhase::Move, Landing(GetScene()));
  Lift();
  if (cooldown == 0) Flick();
}

// The joystick walks along the camera's view: up the screen is the camera's forward.
glm::vec2 LevelLoopBot::StickFor(const Camera& camera, const glm::vec3& way) const {
  const glm::vec3 view = camera.GetTransform().Forward();
  const glm::vec3 forward = glm::normalize(glm::vec3(view.x, 0.f, view.z));
  const glm::vec3 right{forward.z, 0.f, -forward.x};
  const glm::vec2 stick{glm::dot(way, right), glm::dot(way, forward)};
  return glm::length(stick) > 1e-3f ? glm::normalize(stick) : glm::vec2(0.f, 1.f);
}

bool LevelLoopBot::FloorAt(const glm::vec3& at) const {
  const LayerMask floor = GetScene().Layers().Mask({"Floor"});
  const float top = at.y + 2.f;
  return PhysicsWorld::Of(GetScene()).Raycast({at.x, top, at.z}, {0.f, -1.f, 0.f}, top + 4.f, floor)
      .has_value();
}

// The sum of the directions around the player with no floor a step out, turned inward; zero with
// floor all around.
glm::vec3 LevelLoopBot::AwayFromEdges(const glm::vec3& at) const {
  glm::vec3 away{0.f};
  for (int i = 0; i < kEdgeDirections; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kEdgeDirections;
    const glm::vec3 direction{std::cos(angle), 0.f, std::sin(angle)};
    if (!FloorAt(at + direction * kEdgeRadius)) away -= direction;
  }
  return glm::length(away) > 1e-3f ? glm::normalize(away) : away;
}

// The nearest enemy with no wall or rope between, else the nearest one: a punch at an enemy
// behind a rope only hits the rope.
BoxerBehaviour* LevelLoopBot::ChooseEnemy(LevelPartBehaviour& part, const glm::vec3& from) const {
  BoxerBehaviour* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const Ref<EnemyBehaviour>& e : part.GetEnemies()) {
    BoxerBehaviour* enemy = e ? e->BoxerBehaviour() : nullptr;
    const Transform* body = BodyOf(enemy);
    if (!body) continue;
    const float distance = glm::distance(from, body->Position());
    if (distance < bestDistance && Unblocked(from, body->Position())) {
      bestDistance = distance;
      best = enemy;
    }
  }
  if (best) return best;
  const EnemyBehaviour* closest = part.GetClosestEnemyBoxer(from);
  return closest ? closest->BoxerBehaviour() : nullptr;
}

// Floor under every step of the way, with a margin to both sides, so a walk never leaves a
// bridge or an island.
bool LevelLoopBot::OnFloor(const glm::vec3& from, const glm::vec3& to) const {
  PhysicsWorld& world = PhysicsWorld::Of(GetScene());
  const LayerMask floor = GetScene().Layers().Mask({"Floor"});
  glm::vec2 along(to.x - from.x, to.z - from.z);
  const float length = glm::length(along);
  if (length < 1e-3f) return true;
  along /= length;
  const glm::vec2 side = glm::vec2(-along.y, along.x) * kFloorMargin;
  const float top = std::max(from.y, to.y) + 2.f;
  for (float d = 0.f; d <= length; d += kFloorStep)
    for (const glm::vec2 offset : {glm::vec2(0.f), side, -side}) {
      const glm::vec2 at = glm::vec2(from.x, from.z) + along * d + offset;
      if (!world.Raycast({at.x, top, at.y}, {0.f, -1.f, 0.f}, top + 4.f, floor)) return false;
    }
  return true;
}

// Straight at the enemy when the way is clear; otherwise toward the first waypoint of the
// shortest clear way through the level's waypoints (floor pieces, player and enemy spawns).
glm::vec3 LevelLoopBot::NextWaypoint(const glm::vec3& from, const glm::vec3& enemy) {
  if (replanIn-- > 0) return waypoint;
  replanIn = kReplanFrames;
  waypoint = enemy;
  if (Clear(from, enemy)) return waypoint;
  // Dijkstra from the enemy back toward the player, over the few waypoints of one level.
  const std::size_t count = waypoints.size();
  distances.assign(count, std::numeric_limits<float>::infinity());
  done.assign(count, false);
  for (std::size_t i = 0; i < count; ++i)
    if (Clear(waypoints[i], enemy)) distances[i] = glm::distance(waypoints[i], enemy);
  float best = std::numeric_limits<float>::infinity();
  for (std::size_t round = 0; round < count; ++round) {
    std::size_t next = count;
    for (std::size_t i = 0; i < count; ++i)
      if (!done[i] && (next == count || distances[i] < distances[next])) next = i;
    if (next == count || !std::isfinite(distances[next])) break;
    done[next] = true;
    const glm::vec3& point = waypoints[next];
    const float near = glm::distance(glm::vec2(from.x, from.z), glm::vec2(point.x, point.z));
    if (near >= kArrived && distances[next] + near < best && Clear(from, point)) {
      best = distances[next] + near;
      waypoint = point;
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (done[i]) continue;
      const float through = distances[next] + glm::distance(point, waypoints[i]);
      if (through < distances[i] && Clear(point, waypoints[i])) distances[i] = through;
    }
  }
  return waypoint;
}

// Floor all the way and no wall or rope across it.
bool LevelLoopBot::Clear(const glm::vec3& from, const glm::vec3& to) const {
  return OnFloor(from, to) && Unblocked(from, to);
}

bool LevelLoopBot::Unblocked(const glm::vec3& from, const glm::vec3& to) const {
  const glm::vec3 a{from.x, std::max(from.y, 0.f) + kChestHeight, from.z};
  const glm::vec3 b{to.x, std::max(to.y, 0.f) + kChestHeight, to.z};
  const float length = glm::distance(a, b);
  if (length < 1e-3f) return true;
  const LayerMask walls = GetScene().Layers().Mask({"Environment"});
  return !PhysicsWorld::Of(GetScene()).Raycast(a, (b - a) / length, length, walls);
}

// The floor pieces, player and enemy spawns of the level being played, read once per level.
void LevelLoopBot::CollectWaypoints() {
  waypoints.clear();
  replanIn = 0;
  const LevelController* controller = LevelController::Instance(GetScene());
  const LevelBehaviour* level = controller ? controller->CurrentLevelBehaviour.Get() : nullptr;
  if (!level) return;
  // Part N / Floor N and Part N / Player Spawn, under the level's root.
  for (const Transform* part : level->GetTransform().Children())
    for (const Transform* t : part->Children()) {
      const std::string& name = t->Object().Name();
      if (name == "Player Spawn" || name.starts_with("Enemy Spawn ")) waypoints.push_back(t->Position());
      if (name.starts_with("Floor ")) AddFloorWaypoints(*t);
    }
}

// A floor piece (a box scaled to its size) gives its centre and its corners, set in from the
// edges, so a way can turn the corners of a ring of narrow floors.
void LevelLoopBot::AddFloorWaypoints(const Transform& floor) {
  waypoints.push_back(floor.Position());
  const glm::vec3 size = floor.LocalScale();
  const glm::vec2 half = glm::max(glm::vec2(size.x, size.z) * 0.5f - kCornerInset, glm::vec2(0.f));
  for (const glm::vec2 corner : {glm::vec2(-1.f, -1.f), glm::vec2(1.f, -1.f), glm::vec2(1.f, 1.f),
                                 glm::vec2(-1.f, 1.f)}) {
    const glm::vec3 local{corner.x * half.x / size.x, 0.5f, corner.y * half.y / size.z};
    waypoints.push_back(floor.TransformPoint(local));
  }
}

void LevelLoopBot::Walk(glm::vec2 direction) {
  const glm::vec2 landing = Landing(GetScene());
  if (gesture != Gesture::Walking) {
    Lift();
    Send(PointerPhase::Down, landing);
    fingerDown = true;
    fingerDownAt = GetTime().RealNow();
    gesture = Gesture::Walking;
    return;
  }
  Send(PointerPhase::Move, landing + direction * kDrag);
}

// A straight punch: down, a frame still, up the screen, lifted: one step per frame.
void LevelLoopBot::Flick() {
  const glm::vec2 landing = Landing(GetScene());
  if (gesture != Gesture::Flicking) {
    gesture = Gesture::Flicking;
    flickFrame = 0;
  }
  switch (flickFrame++) {
    case 0:
      Send(PointerPhase::Down, landing);
      fingerDown = true;
      break;
    case 1: {
      // After straight punches that hurt nobody the finger sways aside first: a hook curls
      // round what stands in the way (a pane, a rope, a big enemy's guard).
      const bool hook = missedFlicks >= kMissesBeforeHook;
      const float side = (missedFlicks % 2 == 0) ? 1.f : -1.f;
      const ScreenInfo& screen = Screen(GetScene());
      const float sway = kHookSway * static_cast<float>(std::min(screen.Width, screen.Height));
      Send(PointerPhase::Move, landing + glm::vec2(hook ? side * sway : 0.f, 0.f));
      break;
    }
    case 2: Send(PointerPhase::Move, landing + glm::vec2(0.f, kDrag)); break;
    default:
      Lift();
      cooldown = FramesBetweenPunches;
      ++missedFlicks;  // until the target's health says otherwise
      break;
  }
}

void LevelLoopBot::OnQuit() {
  // The stored level is read back from the store, so a run whose saving failed says what the
  // next run will really find.
  LevelManager* manager = levels.Get();
  const int stored = manager ? manager->StoredLevel() : 0;
  const bool saved = !manager || manager->IsLevelSaved();
  std::printf("summary: autoplay won %d level%s, gave up %d, stored level %d%s\n", levelsWon,
              levelsWon == 1 ? "" : "s", levelsGivenUp, stored,
              saved ? "" : " (saving failed: later levels were not stored, see the log)");
  std::fflush(stdout);
}

}  // namespace sj
