#include "content/autoplay/level_fight_printer.h"

#include <iostream>

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"
#include "game/boxers/gloves/glove_properties_behaviour.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "game/enemies/enemy_action.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/levels/level_behaviour.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_part_behaviour.h"
#include "game/player/player_behaviour.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/planner/planner_agent.h"

namespace sj {
namespace {

float Carried(const GloveLauncherBehaviour* launcher) {
  const GlovePropertiesBehaviour* properties =
      launcher ? launcher->GetGlovePropertiesBehaviour() : nullptr;
  return properties ? properties->Damage() : 0.f;
}

LevelPartBehaviour* CurrentPart(Scene& scene) {
  const LevelController* controller = LevelController::Instance(scene);
  const LevelBehaviour* level = controller ? controller->CurrentLevelBehaviour.Get() : nullptr;
  return level ? level->GetCurrentLevelPart() : nullptr;
}

}  // namespace

std::ostream& LevelFightPrinter::Out() const { return output ? *output : std::cout; }

void LevelFightPrinter::OnDisabled() {
  enemies.clear();
  part = {};
}

void LevelFightPrinter::OnFrame() {
  LevelPartBehaviour* current = CurrentPart(GetScene());
  if (!current) return;
  if (current != part.Get()) Watch(*current);
  ReportEnemies();
  ReportPlayer();
}

void LevelFightPrinter::Watch(LevelPartBehaviour& next) {
  part = Ref<LevelPartBehaviour>(&next);
  enemies.clear();
  auto watch = [](Watched& w, BoxerBehaviour& boxer, std::string name) {
    w.Name = std::move(name);
    BoxerHealthBehaviour* health = boxer.BoxerHealthBehaviour.Get();
    w.Health = Ref<BoxerHealthBehaviour>(health);
    w.LastHealth = health ? health->CurrentHealth() : 0.f;
    w.Down = health && health->HasDied();
    if (const GlovesController* gloves = boxer.GlovesController.Get()) {
      w.Gloves = {gloves->LeftGloveLauncher, gloves->RightGloveLauncher};
      for (std::size_t g = 0; g < 2; ++g) w.Carried[g] = Carried(w.Gloves[g].Get());
    }
  };
  player = {};
  PlayerBehaviour* controller = next.Player.Get();
  playerController = Ref<PlayerBehaviour>(controller);
  if (BoxerBehaviour* boxer = controller ? controller->BoxerBehaviour.Get() : nullptr) {
    watch(player, *boxer, "the player");
    // Said as it happens, before the loss it causes.
    if (BoxerHealthBehaviour* health = player.Health.Get())
      player.Died = health->OnDied.SubscribeScoped([this] { ReportPlayerDown(); });
  }
  enemies.reserve(next.GetEnemies().size());  // the handlers below keep pointers into it
  for (const Ref<EnemyBehaviour>& brain : next.GetEnemies()) {
    BoxerBehaviour* boxer = brain ? brain->BoxerBehaviour() : nullptr;
    if (!boxer) continue;
    Watched& enemy = enemies.emplace_back();
    watch(enemy, *boxer, boxer->BoxerRoot().Name());
    if (PlannerAgent* agent = brain->Agent())
      enemy.ActionStarted = agent->OnActionStarted.SubscribeScoped(
          [this, who = &enemy](PlannerAction& action) {
            const auto* step = dynamic_cast<const EnemyAction*>(&action);
            Out() << "enemy: " << who->Name << " " << (step ? step->ActionName() : "action")
                  << std::endl;
          });
  }
}

void LevelFightPrinter::ReportEnemies() {
  for (Watched& enemy : enemies) {
    const BoxerHealthBehaviour* health = enemy.Health.Get();
    if (!health) continue;
    const float now = health->CurrentHealth();
    if (now < enemy.LastHealth)
      Out() << "hit: " << enemy.Name << " damage=" << enemy.LastHealth - now << " health=" << now
            << std::endl;
    enemy.LastHealth = now;
    if (health->HasDied() && !enemy.Down) Out() << "down: " << enemy.Name << std::endl;
    enemy.Down = health->HasDied();
  }
}

const LevelFightPrinter::Watched* LevelFightPrinter::Striker() {
  const Watched* striker = nullptr;
  for (Watched& enemy : enemies)
    for (std::size_t g = 0; g < 2; ++g) {
      const float carried = Carried(enemy.Gloves[g].Get());
      if (enemy.Carried[g] > 0.f && carried == 0.f && !striker) striker = &enemy;
      enemy.Carried[g] = carried;
    }
  return striker;
}

void LevelFightPrinter::ReportPlayer() {
  const Watched* striker = Striker();
  const BoxerHealthBehaviour* health = player.Health.Get();
  if (!health) return;
  const float now = health->CurrentHealth();
  if (now < player.LastHealth && striker)
    Out() << "hit: " << striker->Name << " on the player damage=" << player.LastHealth - now
          << " health=" << now << std::endl;
  player.LastHealth = now;
}

// A boxer that falls off dies once its body is well below every floor.
void LevelFightPrinter::ReportPlayerDown() {
  const PlayerBehaviour* controller = playerController.Get();
  const bool fell = controller && controller->BodyPosition().y < FELL_BELOW;
  Out() << "down: the player, " << (fell ? "fell off" : "knocked out") << std::endl;
}

}  // namespace sj
