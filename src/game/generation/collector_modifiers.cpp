/*
 * Trims generated pieces from the oldest end on each frame, by count or by distance to the target,
 * and does nothing when no collector is found.
 */
#include "game/generation/collector_modifiers.h"

#include <glm/geometric.hpp>

#include "game/generation/collector.h"
#include "game/generation/target_manager.h"

namespace sj {

Collector* CollectorModifier::TargetCollector() {
  if (auto* own = GetComponent<Collector>()) return own;
  IGenerationManager* manager = Manager();
  return manager ? manager->BaseCollector() : nullptr;
}

void CountBasedCollectorModifier::OnFrame() {
  Collector* collector = TargetCollector();
  if (!collector) return;
  // A negative limit counts as 0; cast directly, it would become a huge size and nothing would be
  // trimmed.
  const auto maxCount = static_cast<std::size_t>(std::max(_maxCount, 0));
  while (collector->Count() > maxCount) collector->ClearFirst();
}

void DistanceBasedCollectorModifier::OnFrame() {
  Collector* collector = TargetCollector();
  TargetManager* targets = TargetManager::Instance(GetScene());
  Transform* target = targets ? targets->Target() : nullptr;
  if (!collector || !target) return;
  while (SceneObject* first = collector->FirstCollectedEntity()) {
    // The first piece within range ends the trimming, so a newer one farther away stays for now.
    // Distance has no direction: a piece far ahead counts like one far behind.
    if (glm::distance(first->GetTransform().Position(), target->Position()) <= _distance) return;
    collector->ClearFirst();
  }
}

}  // namespace sj
