/*
 * Converts colours from RGB through XYZ to L*a*b* and blends one colour over another. RGBtoLab
 * chains RGBtoXYZ and XYZtoLab, and the ColorXYZ between them clamps each coordinate before the
 * curve is applied.
 */
#include "game/skins/colour_spaces.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sj {

namespace {

float Linearise(float c) {
  // 1 stays 1, 0.5 gives about 0.243, and values up to 0.04045 take the straight line.
  return c > 0.04045f ? std::pow((c + 0.055f) / 1.055f, 2.2f) : c / 12.92f;
}

// The two branches meet at about 0.2069, so dark colours cross the threshold without a visible
// jump.
float LabCurve(float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116.f; }

}  // namespace

ColorXYZ::ColorXYZ(float x, float y, float z, float alpha) : Alpha(alpha) {
  // The setters do the clamping, so construction keeps the same bounds as later writes.
  SetX(x);
  SetY(y);
  SetZ(z);
}

ColorXYZ::ColorXYZ(const glm::vec4& v) : ColorXYZ(v.x, v.y, v.z, v.w) {}

void ColorXYZ::SetX(float value) { x = std::clamp(value, 0.f, MAX_X); }
void ColorXYZ::SetY(float value) { y = std::clamp(value, 0.f, MAX_Y); }
void ColorXYZ::SetZ(float value) { z = std::clamp(value, 0.f, MAX_Z); }

ColorLAB::ColorLAB(const glm::vec4& rgba) {
  *this = RGBtoLab(rgba.r, rgba.g, rgba.b);
  // Must follow the assignment, which overwrites Alpha with RGBtoLab's default of 1.
  Alpha = rgba.a;
}

// Borrows the writable overload for its index check and only reads the result.
float ColorLAB::operator[](int index) const { return const_cast<ColorLAB&>(*this)[index]; }

float& ColorLAB::operator[](int index) {
  switch (index) {
    case 0: return L;
    case 1: return A;
    case 2: return B;
    case 3: return Alpha;
    default: throw std::out_of_range("Invalid Vector3 index!");
  }
}

bool ColorLAB::operator==(const ColorLAB& o) const {
  return std::abs(L - o.L) < COLOR_COPARISON_EPSILON && std::abs(A - o.A) < COLOR_COPARISON_EPSILON &&
         std::abs(B - o.B) < COLOR_COPARISON_EPSILON;
}

bool ColorLAB::operator!=(const ColorLAB& o) const {
  return std::abs(L - o.L) > COLOR_COPARISON_EPSILON || std::abs(A - o.A) > COLOR_COPARISON_EPSILON ||
         std::abs(B - o.B) > COLOR_COPARISON_EPSILON;
}

ColorXYZ ColorLAB::RGBtoXYZ(float r, float g, float b) {
  r = Linearise(r);
  g = Linearise(g);
  b = Linearise(b);
  return {0.4124f * r + 0.3576f * g + 0.1805f * b, 0.2126f * r + 0.7152f * g + 0.0722f * b,
          0.0193f * r + 0.1192f * g + 0.9505f * b};
}

ColorLAB ColorLAB::XYZtoLab(float x, float y, float z, float alpha) {
  const float fx = LabCurve(x / ColorXYZ::MAX_X);
  const float fy = LabCurve(y / ColorXYZ::MAX_Y);
  const float fz = LabCurve(z / ColorXYZ::MAX_Z);
  // White gives 1 for all three curve values, hence L 100, A 0, B 0; black gives 16/116 each,
  // hence L 0.
  return {116.f * fy - 16.f, 500.f * (fx - fy), 200.f * (fy - fz), alpha};
}

glm::vec4 NormalBlend(const glm::vec4& color, const glm::vec4& overlay) {
  // Opaque red under blue of alpha 0.25 gives red 0.75, blue 0.25 and alpha 0.75 + 0.0625 =
  // 0.8125.
  return color * ((1.f - overlay.a) * color.a) + overlay * overlay.a;
}

}  // namespace sj
