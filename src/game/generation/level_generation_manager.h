// LevelGenerationManager: the scene's one owner of the level provider in force and the level
// generator. The level controller swaps and initialises providers through it, has it build the
// levels ahead and clear the ones behind; its operations pass on to provider and generator and
// raise no generation events.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/core/singleton_component.h"
#include "game/generation/generation_manager_base.h"
#include "game/generation/level_generator.h"
#include "game/generation/level_provider.h"

namespace sj {

// Rules:
// - When created: the generator is the first LevelGenerator on its object or descendants; the
//   first manager of the scene registers (and moves to the scene root), a later one destroys
//   its own scene object; the registered one initialises the provider set on it and the
//   generator.
// - Generate(int) takes a level number here (not a quantity): it generates that level.
// - The delayed clears run after scaled seconds, and not at all if the manager goes first.
// - ResetGeneration is not supported (std::logic_error); nothing in the game calls it.
class LevelGenerationManager
    : public GenerationManagerBase<LevelGenerationManager, LevelProvider, LevelGenerator,
                                   const ObjectTemplate*, SceneObject*> {
 public:
  using GenerationManagerBase::Clear;

  // The registered manager of the scene, or null.
  static LevelGenerationManager* Instance(Scene& scene);

  void OnCreated() override;

  const std::vector<Ref<SceneObject>>* GetLevels() const;
  const std::vector<Ref<SceneObject>>* GetLevels(std::int32_t level) const;
  SceneObject* GetLevel() const;
  SceneObject* GetLevel(std::int32_t level) const;
  template <class T>
  T* GetLevel() const {
    LevelGenerator* g = generator.Get();
    return g ? g->GetLevel<T>() : nullptr;
  }
  template <class T>
  T* GetLevel(std::int32_t level) const {
    LevelGenerator* g = generator.Get();
    return g ? g->GetLevel<T>(level) : nullptr;
  }

  const ObjectTemplate* GetTemplate();
  const ObjectTemplate* GetTemplate(std::int32_t level);

  // The current level, from the provider's template for it.
  void Generate() override;
  // The given level, from the provider's template for it.
  void Generate(int level) override;
  SceneObject* Generate(const ObjectTemplate* object) override;

  void Clear(std::int32_t level);
  void Clear(float seconds, std::int32_t level);
  void ClearFirst(std::int32_t level);
  void ClearFirst();
  void ClearFirst(float seconds);
  void ClearFirst(float seconds, std::int32_t level);

  // The last collected level's transform, or the manager's own once there is none.
  Transform* EndPoint() override;
  // Not supported: throws std::logic_error.
  void ResetGeneration();

  bool IsRegistered() const { return Instance(GetScene()) == this; }

 private:
  std::optional<EmbeddedSingletonComponent<LevelGenerationManager>> registration;
};

}  // namespace sj
