// DefaultCollector: the collector of the default and level generators, an ordered list of the
// scene objects they made. Clearing destroys; objects destroyed elsewhere are forgotten.
#pragma once

#include <vector>

#include "game/generation/collector.h"

namespace sj {

class DefaultCollector : public Collector {
 public:
  const std::vector<Ref<SceneObject>>& Collection() override;
  void Collect(SceneObject& object) override;
  void Clear() override;
  void Clear(SceneObject& object) override;
  void ClearFirst() override;
  void ClearLast() override;
  SceneObject* FirstCollectedEntity() override;
  SceneObject* LastCollectedEntity() override;

 private:
  // Drops the entries whose objects are gone or going.
  void Prune();
  void DestroyObject(SceneObject& object);

  std::vector<Ref<SceneObject>> collection;
};

}  // namespace sj
