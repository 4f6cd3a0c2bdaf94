// ObjectGenerationManagerModifier: generates one given template through the manager (a start or
// a finish piece) and can clear it again. The start modifier puts its object before the first
// regular piece; the finish modifier can stop endless generation once the finish is out.
#pragma once

#include "game/generation/generation_manager_modifier.h"
#include "platform/core/event.h"
#include "platform/core/object_template.h"
#include "platform/core/ref.h"

namespace sj {

class ObjectGenerationManagerModifier : public GenerationManagerModifier {
 public:
  // Set on the component.
  const ObjectTemplate* _template = nullptr;

  virtual void Generate();
  void Clear();

  SceneObject* GeneratedObject() const { return _generatedObject.Get(); }

 private:
  Ref<SceneObject> _generatedObject;
};

// Rules: with _generateAutomatically the object is generated once, just before the first
// regular generation (inside its OnBeforeGenerate), and never again by itself.
class StartObjectGenerationManagerModifier : public ObjectGenerationManagerModifier {
 public:
  bool _generateAutomatically = true;

  void OnCreated() override;
  void OnDestroyed() override;
  void Generate() override;

 private:
  void Unsubscribe();

  Ref<Component> subscribedManager;
  EventToken beforeGenerateToken = 0;
};

class FinishObjectGenerationManagerModifier : public ObjectGenerationManagerModifier {
 public:
  // Whether generating the finish disables the EndlessGenerationManagerModifier beside it.
  bool _stopEndlessGeneration = true;

  void Generate() override;
};

}  // namespace sj
