#include "platform/animation/animator_controller.h"

#include <string>
#include <utility>

#include "platform/animation/animator_motion.h"
#include "platform/animation/animator_state.h"
#include "platform/animation/animator_transition.h"
#include "platform/core/log.h"

namespace sj {

void AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                      float defaultValue) {
  ParameterId id(name);
  parameters.push_back(AnimatorParameter{std::move(name), id, type, defaultValue});
}

const AnimatorParameter* AnimatorController::FindParameter(ParameterId id) const {
  for (const auto& p : parameters)
    if (p.Id == id) return &p;
  return nullptr;
}

AnimatorLayer& AnimatorController::AddLayer(std::string name, float weight) {
  AnimatorLayer& layer = layers.emplace_back();
  layer.Name = std::move(name);
  layer.Weight = weight;
  return layer;
}

namespace {

bool IsNumeric(AnimatorParameterType type) {
  return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
}

bool ConditionFits(ConditionMode mode, AnimatorParameterType type) {
  switch (mode) {
    case ConditionMode::If:
      return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case ConditionMode::IfNot:
      return type == AnimatorParameterType::Bool;
    case ConditionMode::Greater:
    case ConditionMode::Less:
      return IsNumeric(type);
    case ConditionMode::Equals:
    case ConditionMode::NotEqual:
      return type == AnimatorParameterType::Int;
  }
  return false;
}

}  // namespace

bool AnimatorController::Validate(Log& log) const {
  bool ok = true;
  auto problem = [&](const std::string& where, const std::string& what) {
    log.Error(Concat("Animator controller ", Name, ": ", where, ": ", what));
    ok = false;
  };
  for (std::size_t i = 0; i < parameters.size(); ++i)
    for (std::size_t j = i + 1; j < parameters.size(); ++j)
      if (parameters[i].Id == parameters[j].Id)
        problem("parameter " + parameters[j].Name,
                parameters[i].Name == parameters[j].Name ? "is declared twice"
                                                          : "has the hash of " + parameters[i].Name);
  auto checkFloat = [&](const std::string& where, ParameterId id) {
    const AnimatorParameter* p = FindParameter(id);
    if (!p)
      problem(where, "names no parameter");
    else if (p->Type != AnimatorParameterType::Float)
      problem(where, "parameter " + p->Name + " is not a float");
  };
  for (const AnimatorLayer& layer : layers) {
    const std::string layerName = "layer " + layer.Name;
    const int stateCount = static_cast<int>(layer.States.size());
    if (stateCount == 0) {
      problem(layerName, "has no states");
      continue;
    }
    if (layer.DefaultState < 0 || layer.DefaultState >= stateCount)
      problem(layerName, "default state is out of range");
    for (const AnimatorState& state : layer.States) {
      const std::string where = layerName + " state " + state.Name;
      const AnimatorMotion& m = state.Motion;
      if (m.Kind != MotionKind::None && m.Children.empty()) problem(where, "has no clips");
      if (m.Children.size() > kMaxBlendChildren)
        problem(where, "blends more than " + std::to_string(kMaxBlendChildren) + " clips");
      for (const BlendChild& child : m.Children)
        if (!child.Clip) problem(where, "has an empty clip");
      if (m.Kind == MotionKind::Blend1D || m.Kind == MotionKind::Blend2D)
        checkFloat(where + " blend x", m.ParameterX);
      if (m.Kind == MotionKind::Blend2D) checkFloat(where + " blend y", m.ParameterY);
      if (state.SpeedParameter.IsValid()) checkFloat(where + " speed", state.SpeedParameter);
    }
    for (std::size_t t = 0; t < layer.Transitions.size(); ++t) {
      const AnimatorTransition& tr = layer.Transitions[t];
      const std::string where = layerName + " transition " + std::to_string(t);
      if (tr.From != kAnyState && (tr.From < 0 || tr.From >= stateCount))
        problem(where, "source state is out of range");
      if (tr.To < 0 || tr.To >= stateCount) problem(where, "destination state is out of range");
      if (tr.Conditions.empty() && !tr.HasExitTime)
        problem(where, "has neither conditions nor an exit time");
      for (const AnimatorCondition& c : tr.Conditions) {
        const AnimatorParameter* p = FindParameter(c.Parameter);
        if (!p)
          problem(where, "condition names no parameter");
        else if (!ConditionFits(c.Mode, p->Type))
          problem(where, "condition does not fit parameter " + p->Name);
      }
    }
  }
  return ok;
}

}  // namespace sj
