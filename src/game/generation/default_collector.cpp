/*
 * Keeps generated objects in creation order and destroys them on request. The list is pruned
 * before its ends are read, which is what makes dereferencing the front or back entry valid.
 * Entries leave the list before their destruction is requested, so code that runs during it no
 * longer finds them here.
 */
#include "game/generation/default_collector.h"

#include <algorithm>

#include "platform/core/scene.h"

namespace sj {
namespace {

bool IsGone(const Ref<SceneObject>& entry) {
  SceneObject* object = entry.Get();
  // An object can still exist after its destruction was requested, so both states count as gone.
  return !object || object->IsDestroyRequested();
}

}  // namespace

void DefaultCollector::Prune() { std::erase_if(collection, IsGone); }

void DefaultCollector::DestroyObject(SceneObject& object) { GetScene().Destroy(object); }

const std::vector<Ref<SceneObject>>& DefaultCollector::Collection() {
  Prune();
  return collection;
}

void DefaultCollector::Collect(SceneObject& object) {
  Prune();
  collection.emplace_back(&object);
}

void DefaultCollector::Clear() {
  std::vector<Ref<SceneObject>> cleared;
  // The swap empties the collection before the first destruction, so changes made to it meanwhile
  // cannot disturb the loop below.
  cleared.swap(collection);
  for (const Ref<SceneObject>& entry : cleared)
    if (!IsGone(entry)) DestroyObject(*entry);
}

void DefaultCollector::Clear(SceneObject& object) {
  auto it = std::find_if(collection.begin(), collection.end(),
                         [&object](const Ref<SceneObject>& entry) { return entry == &object; });
  if (it == collection.end()) return;
  collection.erase(it);
  // An object already on its way out is only forgotten, not destroyed a second time.
  if (!object.IsDestroyRequested()) DestroyObject(object);
}

void DefaultCollector::ClearFirst() {
  Prune();
  if (collection.empty()) return;
  // The reference is taken before the erase, which removes the entry but leaves the object alive
  // for DestroyObject.
  SceneObject& first = *collection.front();
  collection.erase(collection.begin());
  DestroyObject(first);
}

void DefaultCollector::ClearLast() {
  Prune();
  if (collection.empty()) return;
  SceneObject& last = *collection.back();
  collection.pop_back();
  DestroyObject(last);
}

SceneObject* DefaultCollector::FirstCollectedEntity() {
  Prune();
  return collection.empty() ? nullptr : collection.front().Get();
}

SceneObject* DefaultCollector::LastCollectedEntity() {
  Prune();
  return collection.empty() ? nullptr : collection.back().Get();
}

}  // namespace sj
