// Perceptual colour spaces for the skins' colour tools: ColorXYZ (CIE XYZ under the D65 white)
// and ColorLAB (CIE L*a*b*), so two skin colours can be compared by how different they look,
// and NormalBlend, one colour laid over another by its alpha. Plain maths, no scene needed.
#pragma once

#include <glm/vec4.hpp>

namespace sj {

// Rules: construction and every write of X, Y or Z clamp the value to the white point's box
// (X 0..0.9505, Y 0..1, Z 0..1.089); Alpha is never clamped. Construction from x, y, z gives
// alpha 1.
class ColorXYZ {
 public:
  static constexpr float MAX_X = 0.9505f;
  static constexpr float MAX_Y = 1.f;
  static constexpr float MAX_Z = 1.089f;

  ColorXYZ(float x, float y, float z, float alpha = 1.f);
  explicit ColorXYZ(const glm::vec4& xyzAlpha);
  // The reference white.
  static ColorXYZ D65() { return {MAX_X, MAX_Y, MAX_Z}; }

  float X() const { return x; }
  float Y() const { return y; }
  float Z() const { return z; }
  void SetX(float value);
  void SetY(float value);
  void SetZ(float value);
  float Alpha = 1.f;

  glm::vec4 ToVector() const { return {x, y, z, Alpha}; }
  // Every component equal exactly, alpha included.
  bool Equals(const ColorXYZ& other) const { return ToVector() == other.ToVector(); }

 private:
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
};

// Rules of the comparisons: Equals is exact (alpha included); == holds when L, A and B each
// differ by less than COLOR_COPARISON_EPSILON, != when one differs by more, so a difference of
// exactly the epsilon is neither; alpha takes no part in either operator.
struct ColorLAB {
  static constexpr float COLOR_COPARISON_EPSILON = 0.01f;

  float L = 0.f;
  float A = 0.f;
  float B = 0.f;
  float Alpha = 1.f;

  ColorLAB() = default;
  ColorLAB(float l, float a, float b, float alpha = 1.f) : L(l), A(a), B(b), Alpha(alpha) {}
  // From an RGBA colour (channels 0..1), keeping its alpha.
  explicit ColorLAB(const glm::vec4& rgba);

  // 0 L, 1 A, 2 B, 3 Alpha; any other index throws std::out_of_range("Invalid Vector3 index!").
  float operator[](int index) const;
  float& operator[](int index);

  glm::vec4 ToVector() const { return {L, A, B, Alpha}; }
  static ColorLAB FromVector(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
  bool Equals(const ColorLAB& other) const { return ToVector() == other.ToVector(); }
  bool operator==(const ColorLAB& other) const;
  bool operator!=(const ColorLAB& other) const;

  // sRGB channels to XYZ: linearised with an exponent of 2.2 above 0.04045, then the D65 matrix.
  static ColorXYZ RGBtoXYZ(float r, float g, float b);
  static ColorLAB XYZtoLab(float x, float y, float z, float alpha = 1.f);
  static ColorLAB XYZtoLab(const ColorXYZ& xyz) { return XYZtoLab(xyz.X(), xyz.Y(), xyz.Z(), xyz.Alpha); }
  static ColorLAB RGBtoLab(float r, float g, float b) { return XYZtoLab(RGBtoXYZ(r, g, b)); }
};

// `overlay` laid over `color`: each channel, alpha included, is
// color x (1 - overlay alpha) x color alpha + overlay x overlay alpha.
glm::vec4 NormalBlend(const glm::vec4& color, const glm::vec4& overlay);

}  // namespace sj
