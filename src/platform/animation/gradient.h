// A colour gradient: colour keys and alpha keys with times in 0..1, evaluated at a time in 0..1.
// Trails, particles and the skins use it; a default gradient is white and opaque over its whole
// length. It reads and writes a plain data form so stored skins can hold gradients.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include <glm/vec4.hpp>

namespace sj {

class DataField;
class DataValue;

struct GradientColorKey {
  glm::vec4 Color{1.f};  // alpha is ignored: the alpha keys give it
  float Time = 0.f;
  bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
  float Alpha = 1.f;
  float Time = 0.f;
  bool operator==(const GradientAlphaKey&) const = default;
};

enum class GradientMode { Blend = 0, Fixed = 1 };

class Gradient {
 public:
  // White and opaque over the whole length.
  Gradient();
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
           GradientMode mode = GradientMode::Blend);
  // From one colour (alpha included) at time 0 to another at time 1.
  static Gradient TwoColors(const glm::vec4& start, const glm::vec4& end);

  // Keys are kept sorted by time, times clamped to 0..1.
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys; }
  void SetColorKeys(std::vector<GradientColorKey> keys);
  void SetAlphaKeys(std::vector<GradientAlphaKey> keys);
  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  // The same, reusing this gradient's storage: no allocation once it has held as many keys
  // (a skin blend rewrites its gradients every frame).
  void AssignKeys(std::span<const GradientColorKey> colors, std::span<const GradientAlphaKey> alphas);

  GradientMode Mode = GradientMode::Blend;

  // The colour at `time` (clamped to 0..1). Blend interpolates between neighbouring keys; Fixed
  // gives the value of the first key at or after `time`. No keys: white, opaque.
  glm::vec4 Evaluate(float time) const;

  bool operator==(const Gradient&) const = default;

 private:
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
};

// The stored form: {"mode": 0, "colorKeys": [{"color": [r, g, b, a], "time": t}, ...],
// "alphaKeys": [{"alpha": a, "time": t}, ...]} (mode 0 blend, 1 fixed). Times and alphas lie in
// 0..1, colour channels in 0..16 (bright colours above 1 are allowed), at most 64 keys of each.
DataValue GradientToData(const Gradient& gradient);
// Reads the stored form at `field` of a data file; nothing, with a line per fault naming the
// file and the field, when it is not one (an unknown key is only a warning).
std::optional<Gradient> ReadGradient(const DataField& field);

}  // namespace sj
