/*
 * Checks the colour arithmetic against fixed reference values: conversion from RGB to XYZ and on
 * to L*a*b*, the limits on XYZ components, the two ways of comparing L*a*b* colours, and alpha
 * blending. The conversions run as one parameterised test over a table of colours, while the other
 * rules have tests of their own. No scene is needed, since everything here works on plain values.
 */
#include "game/skins/colour_spaces.h"

#include <stdexcept>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

namespace sj {
namespace {

struct ReferenceColour {
  const char* Name;
  glm::vec4 Rgb;
  glm::vec3 Xyz;
  glm::vec3 Lab;
};

class ColourSpaceReferenceTest : public ::testing::TestWithParam<ReferenceColour> {};

// XYZ components stay near 0 to 1 while L* runs to 100, hence the much wider tolerance for L*a*b*.
// Alpha is only carried over, so it must match exactly, including Black's 0.5.
TEST_P(ColourSpaceReferenceTest, ConvertsToXyzAndLab) {
  const ReferenceColour& c = GetParam();
  const ColorXYZ xyz = ColorLAB::RGBtoXYZ(c.Rgb.r, c.Rgb.g, c.Rgb.b);
  EXPECT_NEAR(xyz.X(), c.Xyz.x, 1e-4f);
  EXPECT_NEAR(xyz.Y(), c.Xyz.y, 1e-4f);
  EXPECT_NEAR(xyz.Z(), c.Xyz.z, 1e-4f);
  const ColorLAB lab(c.Rgb);
  EXPECT_NEAR(lab.L, c.Lab.x, 0.05f);
  EXPECT_NEAR(lab.A, c.Lab.y, 0.05f);
  EXPECT_NEAR(lab.B, c.Lab.z, 0.05f);
  EXPECT_EQ(lab.Alpha, c.Rgb.a);
}

// Red's L*a*b* is the textbook (53.24, 80.09, 67.20); 0.5 is raised to 2.2 after the offset
// (0.2434), 0.04 lies on the straight part and is divided by 12.92.
INSTANTIATE_TEST_SUITE_P(
    References, ColourSpaceReferenceTest,
    ::testing::Values(
        ReferenceColour{"White", {1, 1, 1, 1}, {0.9505f, 1.f, 1.089f}, {100.f, 0.f, 0.f}},
        ReferenceColour{"Black", {0, 0, 0, 0.5f}, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},
        ReferenceColour{"Red", {1, 0, 0, 1}, {0.4124f, 0.2126f, 0.0193f}, {53.24f, 80.09f, 67.20f}},
        ReferenceColour{"MidGrey", {0.5f, 0.5f, 0.5f, 1}, {0.2313f, 0.2434f, 0.2650f}, {56.45f, 0.f, 0.f}},
        ReferenceColour{"DarkGrey", {0.04f, 0.04f, 0.04f, 1},
                        {0.04f / 12.92f * 0.9505f, 0.04f / 12.92f, 0.04f / 12.92f * 1.089f},
                        {2.797f, 0.f, 0.f}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ColorXyzTest, ClampsEveryWriteToTheWhitePointBox) {
  // X, Y and Z are each clamped to the range from 0 to the white point: 2 becomes 0.9505, -1
  // becomes 0 and 5 becomes 1.089. Alpha is not clamped and stays 3.
  ColorXYZ c(2.f, -1.f, 5.f, 3.f);
  EXPECT_EQ(c.ToVector(), glm::vec4(0.9505f, 0.f, 1.089f, 3.f));
  c.SetX(1.2f);
  c.SetY(-0.1f);
  c.SetZ(0.5f);
  EXPECT_EQ(c.X(), 0.9505f);
  EXPECT_EQ(c.Y(), 0.f);
  EXPECT_EQ(c.Z(), 0.5f);
  EXPECT_TRUE(ColorXYZ(glm::vec4(1.f, 1.f, 2.f, 1.f)).Equals(ColorXYZ::D65()));
}

TEST(ColorLabTest, ComparesWithinTheToleranceButEqualsExactly) {
  const ColorLAB a(50.f, 10.f, -10.f);
  // Differs by half the tolerance in L and also in alpha, 0.2 against the default 1. The operators
  // overlook both, so == ignores alpha; Equals accepts neither.
  const ColorLAB halfOff(50.f + ColorLAB::COLOR_COPARISON_EPSILON / 2, 10.f, -10.f, 0.2f);
  EXPECT_TRUE(a == halfOff);
  EXPECT_FALSE(a != halfOff);
  EXPECT_FALSE(a.Equals(halfOff));
  EXPECT_TRUE(a.Equals(ColorLAB(50.f, 10.f, -10.f, 1.f)));
  const ColorLAB far(50.f, 10.5f, -10.f);
  EXPECT_TRUE(a != far);
  EXPECT_FALSE(a == far);
}

TEST(ColorLabTest, IndexesItsFourComponentsAndRefusesOthers) {
  ColorLAB c(1.f, 2.f, 3.f, 4.f);
  EXPECT_EQ(c[0] + c[1] + c[2] + c[3], 10.f);
  c[2] = 7.f;
  EXPECT_EQ(c.B, 7.f);
  EXPECT_THROW(c[4], std::out_of_range);
  EXPECT_THROW(c[-1], std::out_of_range);
  EXPECT_EQ(ColorLAB::FromVector(c.ToVector()).B, 7.f);
}

TEST(NormalBlendTest, OpaqueOverlayWinsClearOneKeepsThePremultipliedBase) {
  const glm::vec4 base(0.2f, 0.4f, 0.6f, 0.5f);
  EXPECT_EQ(NormalBlend(base, {1.f, 0.f, 0.f, 1.f}), glm::vec4(1.f, 0.f, 0.f, 1.f));
  // The base is weighted by its own alpha even under a clear overlay: (0.2, 0.4, 0.6, 0.5) becomes
  // (0.1, 0.2, 0.3, 0.25).
  EXPECT_EQ(NormalBlend(base, {1.f, 1.f, 1.f, 0.f}), base * 0.5f);
  // Each channel is overlay times its alpha plus base times base alpha times the remainder. Red
  // gives 0 + 0.5, blue 0.5 + 0.5, and alpha 0.5 * 0.5 + 0.5 = 0.75.
  const glm::vec4 half = NormalBlend({1.f, 1.f, 1.f, 1.f}, {0.f, 0.f, 1.f, 0.5f});
  EXPECT_FLOAT_EQ(half.r, 0.5f);
  EXPECT_FLOAT_EQ(half.b, 1.f);
  EXPECT_FLOAT_EQ(half.a, 0.75f);
}

}  // namespace
}  // namespace sj
