// SceneObjectProvider: the provider of object templates for the generic generation manager, and
// SceneObjectSelector, the selector kind it holds. DefaultProvider is the one the game uses.
#pragma once

#include "game/generation/provider.h"
#include "game/generation/selector.h"
#include "platform/core/object_template.h"

namespace sj {

class SceneObjectProvider;
using SceneObjectSelector = Selector<SceneObjectProvider, const ObjectTemplate*>;

class SceneObjectProvider
    : public Provider<SceneObjectProvider, SceneObjectSelector, const ObjectTemplate*> {};

}  // namespace sj
