/*
 * Generates one template through the generation manager and keeps a reference to the result so
 * that it can be cleared. The start variant runs this from the manager's before-generate event,
 * and the finish variant can follow it by disabling the endless modifier.
 */
#include "game/generation/object_generation_manager_modifier.h"

#include "game/generation/endless_generation_manager_modifier.h"

namespace sj {

void ObjectGenerationManagerModifier::Generate() {
  if (IGenerationManager* manager = Manager()) _generatedObject = manager->Generate(_template);
}

void ObjectGenerationManagerModifier::Clear() {
  if (IGenerationManager* manager = Manager()) manager->Clear(_generatedObject.Get());
}

void StartObjectGenerationManagerModifier::OnCreated() {
  ObjectGenerationManagerModifier::OnCreated();
  if (!_generateAutomatically) return;
  IGenerationManager* manager = Manager();
  if (!manager) return;
  // Held as a component reference, so that Unsubscribe can find out whether the manager still
  // exists before calling it.
  subscribedManager = dynamic_cast<Component*>(manager);
  beforeGenerateToken = manager->SubscribeBeforeGenerate([this] { Generate(); });
}

void StartObjectGenerationManagerModifier::OnDestroyed() { Unsubscribe(); }

void StartObjectGenerationManagerModifier::Unsubscribe() {
  if (auto* manager = dynamic_cast<IGenerationManager*>(subscribedManager.Get()))
    manager->UnsubscribeBeforeGenerate(beforeGenerateToken);
  // Resetting both makes a repeated call do nothing, as happens when OnDestroyed follows a
  // Generate that has already unsubscribed.
  subscribedManager.Reset();
  beforeGenerateToken = 0;
}

void StartObjectGenerationManagerModifier::Generate() {
  // Off the list first: the start object's own generation raises OnBeforeGenerate again.
  if (_generateAutomatically) Unsubscribe();
  ObjectGenerationManagerModifier::Generate();
}

void FinishObjectGenerationManagerModifier::Generate() {
  ObjectGenerationManagerModifier::Generate();
  if (!_stopEndlessGeneration) return;
  if (auto* endless = GetComponent<EndlessGenerationManagerModifier>()) endless->SetEnabled(false);
}

}  // namespace sj
