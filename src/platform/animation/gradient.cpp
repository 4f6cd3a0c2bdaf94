/*
 * Evaluates colour gradients and converts them to and from stored data. Keys that come from
 * callers pass through SortKeys, so Evaluate can rely on ordered times in 0..1; it samples colour
 * and alpha as two separate tracks that need not share key times or counts. ReadGradient validates
 * all parts before it builds a Gradient through the ordinary constructor, and GradientToData
 * writes the same field names back.
 */
#include "platform/animation/gradient.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "platform/core/data_reader.h"

namespace sj {

namespace {

// Clamping must come before sorting, as it can make times equal: keys given at 2 and 1.5 both end
// at 1 and keep their given order, although the second was earlier.
template <class Key>
void SortKeys(std::vector<Key>& keys) {
  for (auto& k : keys) k.Time = std::clamp(k.Time, 0.f, 1.f);
  const auto earlier = [](const Key& a, const Key& b) { return a.Time < b.Time; };
  if (std::is_sorted(keys.begin(), keys.end(), earlier)) return;  // stable_sort allocates
  std::stable_sort(keys.begin(), keys.end(), earlier);
}

// Walks sorted keys to the pair around `time` and blends `value(key)` between them.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Get value) {
  // Needs at least one key, as front() of an empty vector is undefined; Evaluate tests for that
  // before calling.
  if (time <= keys.front().Time) return value(keys.front());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Key& b = keys[i];
    if (time > b.Time) continue;
    const Key& a = keys[i - 1];
    // Fixed takes the later key of the pair: with keys at 0, 0.5 and 1, time 0.2 gives the value
    // stored at 0.5.
    if (mode == GradientMode::Fixed) return value(b);
    float span = b.Time - a.Time;
    // Share of the way from a to b: for keys at 0.2 and 0.6, time 0.3 gives 0.1 / 0.4 = 0.25.
    float t = span > 0 ? (time - a.Time) / span : 1.f;
    return glm::mix(value(a), value(b), t);
  }
  return value(keys.back());
}

}  // namespace

// A gradient without keys evaluates to the same white, but it compares unequal to this one because
// equality looks at the stored keys.
Gradient::Gradient()
    : colorKeys{{glm::vec4(1.f), 0.f}, {glm::vec4(1.f), 1.f}}, alphaKeys{{1.f, 0.f}, {1.f, 1.f}} {}

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas,
                   GradientMode mode)
    : Mode(mode) {
  SetKeys(std::move(colors), std::move(alphas));
}

Gradient Gradient::TwoColors(const glm::vec4& start, const glm::vec4& end) {
  // The alphas are repeated as alpha keys because Evaluate drops the alpha of a colour key.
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

void Gradient::AssignKeys(std::span<const GradientColorKey> colors,
                          std::span<const GradientAlphaKey> alphas) {
  // assign copies into the existing capacity, where moving in a new vector would replace the
  // storage. The spans must not point into this gradient's own keys, which assign does not allow.
  colorKeys.assign(colors.begin(), colors.end());
  alphaKeys.assign(alphas.begin(), alphas.end());
  SortKeys(colorKeys);
  SortKeys(alphaKeys);
}

glm::vec4 Gradient::Evaluate(float time) const {
  time = std::clamp(time, 0.f, 1.f);
  glm::vec3 rgb(1.f);
  float alpha = 1.f;
  // An empty track keeps its default, so a gradient with only alpha keys is white with varying
  // alpha.
  if (!colorKeys.empty())
    rgb = Sample<GradientColorKey, glm::vec3>(colorKeys, time, Mode,
                                              [](const auto& k) { return glm::vec3(k.Color); });
  if (!alphaKeys.empty())
    alpha = Sample<GradientAlphaKey, float>(alphaKeys, time, Mode,
                                            [](const auto& k) { return k.Alpha; });
  return {rgb, alpha};
}

namespace {

constexpr DataRange<float> TIME_RANGE{0.f, 1.f};
constexpr DataRange<float> ALPHA_RANGE{0.f, 1.f};
constexpr DataRange<float> CHANNEL_RANGE{0.f, 16.f};
constexpr DataRange<int> MODE_RANGE{0, 1};
constexpr DataLength KEY_COUNT{0, 64};

DataValue Number(float value) { return DataValue::Number(static_cast<double>(value)); }

std::optional<GradientColorKey> ReadColorKey(const DataField& key) {
  if (!key.Object()) return std::nullopt;
  key.KnownKeys({"color", "time"});
  const DataField color = key["color"];
  const auto time = key["time"].Number(TIME_RANGE);
  if (!color.List({3, 4}) || !time) return std::nullopt;
  // All channels are read before the test below, so one bad channel doesn't keep the others from
  // being checked.
  const auto r = color[0].Number(CHANNEL_RANGE);
  const auto g = color[1].Number(CHANNEL_RANGE);
  const auto b = color[2].Number(CHANNEL_RANGE);
  // A three-entry colour gets alpha 1; a fourth entry that is present but bad still rejects the
  // key.
  const auto a = color[3].Present() ? color[3].Number(CHANNEL_RANGE) : std::optional(1.f);
  if (!r || !g || !b || !a) return std::nullopt;
  return GradientColorKey{{*r, *g, *b, *a}, *time};
}

std::optional<GradientAlphaKey> ReadAlphaKey(const DataField& key) {
  if (!key.Object()) return std::nullopt;
  key.KnownKeys({"alpha", "time"});
  const auto alpha = key["alpha"].Number(ALPHA_RANGE);
  const auto time = key["time"].Number(TIME_RANGE);
  if (!alpha || !time) return std::nullopt;
  return GradientAlphaKey{*alpha, *time};
}

// Every key of a list, or nothing when one of them is bad (each fault has its line).
template <class Key, class Read>
std::optional<std::vector<Key>> ReadKeys(const DataField& list, Read read) {
  if (!list.List(KEY_COUNT)) return std::nullopt;
  std::vector<Key> keys;
  bool good = true;
  for (const DataField& item : list.Items()) {
    // Reading goes on after a bad key so that later ones are checked too; good stays false once
    // any key has failed.
    auto key = read(item);
    good = good && key.has_value();
    if (key) keys.push_back(*key);
  }
  if (!good) return std::nullopt;
  return keys;
}

}  // namespace

DataValue GradientToData(const Gradient& gradient) {
  DataValue colors = DataValue::List();
  for (const auto& k : gradient.ColorKeys()) {
    DataValue key = DataValue::Object();
    // color refers to the list held in key, so it is filled before key is moved into colors.
    DataValue& color = key.Set("color", DataValue::List());
    for (int channel = 0; channel < 4; ++channel) color.Append(Number(k.Color[channel]));
    key.Set("time", Number(k.Time));
    colors.Append(std::move(key));
  }
  DataValue alphas = DataValue::List();
  for (const auto& k : gradient.AlphaKeys()) {
    DataValue key = DataValue::Object();
    key.Set("alpha", Number(k.Alpha));
    key.Set("time", Number(k.Time));
    alphas.Append(std::move(key));
  }
  DataValue out = DataValue::Object();
  out.Set("mode", DataValue::Integer(static_cast<int>(gradient.Mode)));
  out.Set("colorKeys", std::move(colors));
  out.Set("alphaKeys", std::move(alphas));
  return out;
}

std::optional<Gradient> ReadGradient(const DataField& field) {
  if (!field.Object()) return std::nullopt;
  field.KnownKeys({"mode", "colorKeys", "alphaKeys"});
  const auto mode = field["mode"].NumberOr(0, MODE_RANGE);
  auto colors = ReadKeys<GradientColorKey>(field["colorKeys"], ReadColorKey);
  auto alphas = ReadKeys<GradientAlphaKey>(field["alphaKeys"], ReadAlphaKey);
  // Tested only after all three parts were read, so faults in both lists come out in one pass.
  // Empty lists are accepted, since KEY_COUNT starts at 0.
  if (!mode || !colors || !alphas) return std::nullopt;
  return Gradient(std::move(*colors), std::move(*alphas),
                  *mode == 1 ? GradientMode::Fixed : GradientMode::Blend);
}

}  // namespace sj
