// Collector: keeps the scene objects a generator made, in the order it made them, and destroys
// them on request. The generation managers clear through it and the collector modifiers trim it
// from the front; DefaultCollector is the list-backed one.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class SceneObject;

// Rules:
// - Objects destroyed by someone else drop out of the collection on its next use, so the
//   first and last entries are always live objects (or there are none).
// - Clearing an object that is not collected changes nothing.
class Collector : public Component {
 public:
  // The collected objects, oldest first.
  virtual const std::vector<Ref<SceneObject>>& Collection() = 0;
  virtual void Collect(SceneObject& object) = 0;
  // Destroys every collected object and forgets them.
  virtual void Clear() = 0;
  virtual void Clear(SceneObject& object) = 0;
  virtual void ClearFirst() = 0;
  virtual void ClearLast() = 0;
  // The oldest (newest) collected object, or null when there is none.
  virtual SceneObject* FirstCollectedEntity() = 0;
  virtual SceneObject* LastCollectedEntity() = 0;

  std::size_t Count() { return Collection().size(); }
};

}  // namespace sj
