// The generation manager role: ties one provider to one generator and raises events around each
// generation. IGenerationManager is what the modifiers drive; GenerationManagerBase is the
// component base that GenerationManager and LevelGenerationManager bind to their own types.
#pragma once

#include <functional>
#include <type_traits>

#include "game/core/routine_processors_collection.h"
#include "game/generation/collector.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object_template.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace sj {

class IGenerationManager {
 public:
  virtual ~IGenerationManager() = default;
  virtual EventToken SubscribeBeforeGenerate(std::function<void()> handler) = 0;
  virtual void UnsubscribeBeforeGenerate(EventToken token) = 0;
  // One generation from the provider's next template.
  virtual void Generate() = 0;
  virtual void Generate(int quantity) = 0;
  // One generation from the given template; gives what was made (null for nothing).
  virtual SceneObject* Generate(const ObjectTemplate* object) = 0;
  virtual Collector* BaseCollector() = 0;
  virtual void Clear() = 0;
  // Clear() after `seconds` of game time (never, if the manager goes first).
  virtual void Clear(float seconds) = 0;
  virtual void Clear(SceneObject* object) = 0;
  virtual SceneObject& Self() = 0;
  // Where the next object would be anchored.
  virtual Transform* EndPoint() = 0;
};

// Rules:
// - Generate(): OnBeforeGenerate, then the generator makes an object from the provider's next
//   template, then OnGenerate with it. Generate(template) is the same with a given template.
// - When created, the generator is the first TGenerator on the manager's object or its
//   descendants (one found there replaces the one set on the component).
// - A missing provider or generator makes nothing (OnGenerate then hears a default result).
template <class TSelf, class TProvider, class TGenerator, class TGenerationData,
          class TGenerationResult>
class GenerationManagerBase : public Component, public IGenerationManager {
 public:
  Event<> OnBeforeGenerate;
  Event<TGenerationResult> OnGenerate;

  TProvider* Provider() const { return provider.Get(); }
  void SetProvider(TProvider* value) { provider = value; }
  TGenerator* Generator() const { return generator.Get(); }
  void SetGenerator(TGenerator* value) { generator = value; }

  void OnCreated() override {
    if (TGenerator* found = Object().template GetComponentInChildren<TGenerator>(true)) generator = found;
  }

  EventToken SubscribeBeforeGenerate(std::function<void()> handler) override {
    return OnBeforeGenerate.Subscribe(std::move(handler));
  }
  void UnsubscribeBeforeGenerate(EventToken token) override { OnBeforeGenerate.Unsubscribe(token); }

  void Generate() override {
    OnBeforeGenerate.Raise();
    TGenerationResult result = InlineGenerate();
    OnGenerate.Raise(result);
  }
  void Generate(int quantity) override {
    for (int i = 0; i < quantity; ++i) Generate();
  }
  SceneObject* Generate(const ObjectTemplate* object) override {
    OnBeforeGenerate.Raise();
    TGenerationResult result = InlineGenerate(object);
    OnGenerate.Raise(result);
    if constexpr (std::is_convertible_v<TGenerationResult, SceneObject*>)
      return result;
    else
      return nullptr;
  }

  Collector* BaseCollector() override {
    TGenerator* g = generator.Get();
    return g ? g->BaseCollector() : nullptr;
  }
  void Clear() override {
    if (TGenerator* g = generator.Get()) g->Clear();
  }
  void Clear(float seconds) override {
    StartRoutine(RoutineProcessorsCollection::InvokeAfter(seconds, [this] { Clear(); }));
  }
  void Clear(SceneObject* object) override {
    TGenerator* g = generator.Get();
    if (g && object) g->Clear(*object);
  }
  SceneObject& Self() override { return Object(); }

 protected:
  virtual TGenerationResult InlineGenerate() {
    TProvider* p = provider.Get();
    TGenerator* g = generator.Get();
    if (!p || !g) return TGenerationResult{};
    return g->Generate(p->Provide());
  }
  virtual TGenerationResult InlineGenerate(const ObjectTemplate* object) {
    TGenerator* g = generator.Get();
    if (!g) return TGenerationResult{};
    if constexpr (std::is_convertible_v<const ObjectTemplate*, TGenerationData>)
      return g->Generate(static_cast<TGenerationData>(object));
    else
      return TGenerationResult{};
  }

  Ref<TProvider> provider;
  Ref<TGenerator> generator;
};

}  // namespace sj
