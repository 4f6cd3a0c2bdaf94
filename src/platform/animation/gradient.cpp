#include "platform/animation/gradient.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace sj {

namespace {

template <class Key>
void SortKeys(std::vector<Key>& keys) {
  for (auto& k : keys) k.Time = std::clamp(k.Time, 0.f, 1.f);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.Time < b.Time; });
}

// Walks sorted keys to the pair around `time` and blends `value(key)` between them.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Get value) {
  if (time <= keys.front().Time) return value(keys.front());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Key& b = keys[i];
    if (time > b.Time) continue;
    const Key& a = keys[i - 1];
    if (mode == GradientMode::Fixed) return value(b);
    float span = b.Time - a.Time;
    float t = span > 0 ? (time - a.Time) / span : 1.f;
    return glm::mix(value(a), value(b), t);
  }
  return value(keys.back());
}

}  // namespace

Gradient::Gradient()
    : colorKeys{{glm::vec4(1.f), 0.f}, {glm::vec4(1.f), 1.f}}, alphaKeys{{1.f, 0.f}, {1.f, 1.f}} {}

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas,
                   GradientMode mode)
    : Mode(mode) {
  SetKeys(std::move(colors), std::move(alphas));
}

Gradient Gradient::TwoColors(const glm::vec4& start, const glm::vec4& end) {
  return Gradient({{start, 0.f}, {end, 1.f}}, {{start.a, 0.f}, {end.a, 1.f}});
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
  colorKeys = std::move(keys);
  SortKeys(colorKeys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
  alphaKeys = std::move(keys);
  SortKeys(alphaKeys);
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  SetColorKeys(std::move(colors));
  SetAlphaKeys(std::move(alphas));
}

glm::vec4 Gradient::Evaluate(float time) const {
  time = std::clamp(time, 0.f, 1.f);
  glm::vec3 rgb(1.f);
  float alpha = 1.f;
  if (!colorKeys.empty())
    rgb = Sample<GradientColorKey, glm::vec3>(colorKeys, time, Mode,
                                              [](const auto& k) { return glm::vec3(k.Color); });
  if (!alphaKeys.empty())
    alpha = Sample<GradientAlphaKey, float>(alphaKeys, time, Mode,
                                            [](const auto& k) { return k.Alpha; });
  return {rgb, alpha};
}

void to_json(nlohmann::json& out, const Gradient& gradient) {
  nlohmann::json colors = nlohmann::json::array();
  for (const auto& k : gradient.ColorKeys())
    colors.push_back({{"color", {k.Color.r, k.Color.g, k.Color.b, k.Color.a}}, {"time", k.Time}});
  nlohmann::json alphas = nlohmann::json::array();
  for (const auto& k : gradient.AlphaKeys()) alphas.push_back({{"alpha", k.Alpha}, {"time", k.Time}});
  out = {{"mode", static_cast<int>(gradient.Mode)}, {"colorKeys", colors}, {"alphaKeys", alphas}};
}

void from_json(const nlohmann::json& in, Gradient& gradient) {
  std::vector<GradientColorKey> colors;
  for (const auto& k : in.at("colorKeys")) {
    const auto& c = k.at("color");
    colors.push_back({{c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(),
                       c.size() > 3 ? c.at(3).get<float>() : 1.f},
                      k.at("time").get<float>()});
  }
  std::vector<GradientAlphaKey> alphas;
  for (const auto& k : in.at("alphaKeys"))
    alphas.push_back({k.at("alpha").get<float>(), k.at("time").get<float>()});
  int mode = in.value("mode", 0);
  gradient = Gradient(std::move(colors), std::move(alphas),
                      mode == 1 ? GradientMode::Fixed : GradientMode::Blend);
}

}  // namespace sj
