// The generator role: makes a value (a scene object) from an input (a template), places it after
// the one made before through its positioner, and hands it to its collector. Generator is the
// component base that DefaultGenerator and LevelGenerator bind to their own types.
#pragma once

#include <memory>

#include "game/generation/collector.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class SceneObject;

// A generator of TOutValue from TInValue; IGenerator<T> (no input) makes one from nothing.
template <class TOutValue, class TInValue = void>
class IGenerator {
 public:
  virtual ~IGenerator() = default;
  virtual TOutValue Generate(TInValue inValue) = 0;
};
template <class TOutValue>
class IGenerator<TOutValue, void> {
 public:
  virtual ~IGenerator() = default;
  virtual TOutValue Generate() = 0;
};

// A generator whose products a collector keeps, so that they can be cleared.
class ICollectingGenerator {
 public:
  virtual ~ICollectingGenerator() = default;
  virtual Collector* BaseCollector() = 0;
  virtual void Clear() = 0;
  virtual void Clear(SceneObject& object) = 0;
  // Restarts the chain of placements at the generator's own position.
  virtual void ResetPosition() = 0;
};

// TSelf is the binding class (handed to the positioner); TPositioner has Initialize(TSelf&).
template <class TSelf, class TCollector, class TPositioner, class TOutValue,
          class TInValue = TOutValue>
class Generator : public Component,
                  public ICollectingGenerator,
                  public IGenerator<TOutValue, TInValue> {
 public:
  // Set on the component.
  Ref<TCollector> collector;

  Collector* BaseCollector() override { return collector.Get(); }
  void Clear() override {
    if (TCollector* c = collector.Get()) c->Clear();
  }
  void Clear(SceneObject& object) override {
    if (TCollector* c = collector.Get()) c->Clear(object);
  }
  virtual void Initialize() {
    if (positioner) positioner->Initialize(static_cast<TSelf&>(*this));
  }

  TCollector* GetCollector() const { return collector.Get(); }
  TPositioner* GetPositioner() const { return positioner.get(); }

 protected:
  std::unique_ptr<TPositioner> positioner;
};

}  // namespace sj
