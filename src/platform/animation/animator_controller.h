// The definition an Animator runs: parameters and layers of states and transitions. Built once
// (by the content layer for each kind of body), checked with Validate, then shared immutable by
// every animator that plays it.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/animator_layer.h"
#include "platform/animation/animator_parameter.h"

namespace sj {

class Log;

// Shared, immutable once animators use it (hand it over as shared_ptr<const ...>).
class AnimatorController {
 public:
  explicit AnimatorController(std::string name = {}) : Name(std::move(name)) {}

  std::string Name;

  void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.f);
  const std::vector<AnimatorParameter>& Parameters() const { return parameters; }
  const AnimatorParameter* FindParameter(ParameterId id) const;

  // Layers keep their address as more are added.
  AnimatorLayer& AddLayer(std::string name, float weight = 1.f);
  std::deque<AnimatorLayer>& Layers() { return layers; }
  const std::deque<AnimatorLayer>& Layers() const { return layers; }

  // Checks every reference (states, parameters and their types, clips, blend sizes, name
  // collisions) and logs one line per problem naming the controller; false when any is found.
  bool Validate(Log& log) const;

 private:
  std::vector<AnimatorParameter> parameters;
  std::deque<AnimatorLayer> layers;
};

}  // namespace sj
