#include "content/autoplay/level_event_printer.h"

#include <iostream>
#include <string_view>

#include "game/core/level_manager.h"
#include "game/levels/level_behaviour.h"
#include "game/levels/level_controller.h"
#include "platform/core/scene_object.h"

namespace sj {

void LevelEventPrinter::OnEnabled() { Subscribe(); }

void LevelEventPrinter::OnFirstFrame() { Subscribe(); }

void LevelEventPrinter::Subscribe() {
  if (subscriptions[0]) return;
  LevelManager* manager = LevelManager::Instance(GetScene());
  if (!manager) return;
  const auto events = manager->Events();
  for (std::size_t i = 0; i < events.size(); ++i) {
    const std::string_view name = events[i].Name;
    subscriptions[i] = events[i].Raised->SubscribeScoped([this, manager, name] {
      std::ostream& out = output ? *output : std::cout;
      // Flushed per line: the log of a run that dies mid-level still shows how far it got.
      out << name << " level=" << manager->Level();
      if (name == "OnLevelStart") PrintTemplate(out);
      out << std::endl;
    });
  }
}

// The level being started is named after the level template it was built from.
void LevelEventPrinter::PrintTemplate(std::ostream& out) {
  const LevelController* controller = LevelController::Instance(GetScene());
  const LevelBehaviour* level = controller ? controller->CurrentLevelBehaviour.Get() : nullptr;
  if (level) out << " template=" << level->Object().Name();
}

void LevelEventPrinter::OnDisabled() {
  for (Subscription& s : subscriptions) s.Reset();
}

}  // namespace sj
