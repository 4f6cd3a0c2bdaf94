// The built-in bot of --autoplay in the game scene: it plays as a finger on the joystick would,
// through the input module: a touch starts each prepared level, then it walks the player toward
// the nearest enemy it can reach past walls and ropes (or the piñata of a bonus level), keeping
// off the floor's edges, and flicks
// straight punches (hooks once straight ones keep missing) until the arena is cleared. A level it cannot
// clear in time it gives up (a loss, which rebuilds it). It prints a summary line at the end.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class Camera;
class LevelManager;
class BoxerBehaviour;
class LevelPartBehaviour;
class Transform;
enum class PointerPhase;

class LevelLoopBot : public Component {
 public:
  static constexpr int FINGER_ID = 7;
  float SecondsBeforeTouch = 0.4f;  // the start screen's wait for a touch
  bool TouchesToStart = true;       // off where the screen bot starts the levels
  bool HoldsFinger = false;         // set while another finger plays (the tutorial's gestures)
  float SecondsPerLevel = 60.f;     // game time before the bot gives a level up
  float Reach = 4.f;                // metres from which it punches instead of walking
  float CloseReach = 1.8f;          // after punches that hurt nobody
  int FramesBetweenPunches = 20;    // lets the glove fly out and come back
  // The piñata of a bonus arena, under its part (level_geometry.h names it so).
  static constexpr const char* PINATA_NAME = "Pinata";

  int LevelsWon() const { return levelsWon; }
  int LevelsGivenUp() const { return levelsGivenUp; }

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void OnQuit() override;

 private:
  enum class Gesture { None, Walking, Flicking };

  void Send(PointerPhase phase, glm::vec2 at);
  void Lift();
  void Touch();
  void Play(LevelPartBehaviour& part);
  void Walk(glm::vec2 direction);
  void Flick();
  bool GiveUpIfLate();
  bool OnFloor(const glm::vec3& from, const glm::vec3& to) const;
  bool Clear(const glm::vec3& from, const glm::vec3& to) const;
  bool Unblocked(const glm::vec3& from, const glm::vec3& to) const;
  bool FloorAt(const glm::vec3& at) const;
  glm::vec3 AwayFromEdges(const glm::vec3& at) const;
  glm::vec2 StickFor(const Camera& camera, const glm::vec3& way) const;
  BoxerBehaviour* ChooseEnemy(LevelPartBehaviour& part, const glm::vec3& from) const;
  glm::vec3 NextWaypoint(const glm::vec3& from, const glm::vec3& enemy);
  void CollectWaypoints();
  void AddFloorWaypoints(const Transform& floor);

  Ref<LevelManager> levels;
  Subscription initSubscription;
  Subscription startSubscription;
  Subscription winSubscription;
  double preparedAt = -1.0;  // when the waiting level was prepared; negative once touched
  double startedAt = 0.0;
  Gesture gesture = Gesture::None;
  bool fingerDown = false;
  glm::vec2 fingerAt{0.f};
  double fingerDownAt = 0.0;
  int flickFrame = 0;
  int cooldown = 0;
  int levelsWon = 0;
  const void* aimedAt = nullptr;  // the target of the last frame, only compared
  float aimedHealth = 0.f;
  int missedFlicks = 0;
  std::vector<glm::vec3> waypoints;
  std::vector<float> distances;  // the way search's scratch, kept between searches
  std::vector<bool> done;
  glm::vec3 waypoint{0.f};
  int replanIn = 0;
  int levelsGivenUp = 0;
};

}  // namespace sj
