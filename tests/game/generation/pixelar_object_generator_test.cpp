// The image-to-objects generator: one object per opaque pixel, bottom row nearest, announced
// with its colour, which the colourizer paints; Clear empties it; a sprite's rectangle is used.
#include "game/generation/pixelar_object_generator.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "game/generation/default_collector.h"
#include "game/generation/material_colorizer.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace sj {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 128};
constexpr Color32 kClear{9, 9, 9, 0};

class PixelarObjectGeneratorTest : public ::testing::Test {
 protected:
  PixelarObjectGeneratorTest() {
    scene.GetLog().SetStderr(false);
    owner.GetTransform().SetPosition(kAt);
    generator.collector = &owner.AddComponent<DefaultCollector>();
    generator.template_ = &tile;
    generator.onObjectGenerated.Subscribe([this](Color32 colour, SceneObject& object) {
      announced.push_back({colour, &object});
    });
  }

  // 3 x 2, bottom row first: red green blue / green red (transparent).
  static std::shared_ptr<Texture> ThreeByTwo() {
    auto texture = Texture::Create(3, 2);
    texture->SetPixels32({kRed, kGreen, kBlue, kGreen, kRed, kClear});
    return texture;
  }

  static constexpr glm::vec3 kAt{2.f, 1.f, 3.f};  // above 0, so the height rule shows
  Scene scene;
  ObjectTemplate tile{"Tile", [](SceneObject& root) { root.AddComponent<MeshRenderer>(); }};
  SceneObject& owner = scene.CreateObject("Picture");
  PixelarObjectGenerator& generator = owner.AddComponent<PixelarObjectGenerator>();
  std::vector<std::pair<Color32, SceneObject*>> announced;
};

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST_F(PixelarObjectGeneratorTest, OneObjectPerOpaquePixelRowsGoingAwayFromTheBottomRow) {
  generator.texture = ThreeByTwo();
  EXPECT_EQ(generator.Generate(), 5);

  // Bottom row left to right, then the top row; the transparent top-right pixel is a gap.
  const std::vector<std::pair<Color32, glm::vec3>> expected = {
      {kRed, {0.f, 0.f, 0.f}},  {kGreen, {5.f, 0.f, 0.f}}, {kBlue, {10.f, 0.f, 0.f}},
      {kGreen, {0.f, 0.f, 5.f}}, {kRed, {5.f, 0.f, 5.f}}};
  ASSERT_EQ(announced.size(), expected.size());
  ASSERT_EQ(owner.GetTransform().ChildCount(), expected.size());
  EXPECT_EQ(generator.GetCollector()->Count(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Transform& made = announced[i].second->GetTransform();
    EXPECT_EQ(announced[i].first, expected[i].first) << i;
    EXPECT_TRUE(Near(made.Position(), kAt + expected[i].second)) << i;
    EXPECT_EQ(made.Parent(), &owner.GetTransform());
    EXPECT_EQ(made.Rotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
  }
}

TEST_F(PixelarObjectGeneratorTest, ColorizerPaintsEachObjectsOwnBaseColour) {
  auto& colorizer = owner.AddComponent<MaterialColorizer>();
  generator.onObjectGenerated.Subscribe(
      [&colorizer](Color32 colour, SceneObject& object) { colorizer.Colorize(colour, object); });
  generator.texture = ThreeByTwo();
  generator.Generate();
  ASSERT_EQ(announced.size(), 5u);
  const auto colourOf = [](SceneObject* object) {
    return object->GetComponent<MeshRenderer>()->GetMaterial().GetColor(properties::kBaseColor);
  };
  EXPECT_EQ(colourOf(announced[0].second), glm::vec4(1.f, 0.f, 0.f, 1.f));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(colourOf(announced[2].second),
                                         glm::vec4(0.f, 0.f, 1.f, 128.f / 255.f), 1e-6f)));
  // Each object has its own copy: painting one leaves the others.
  EXPECT_EQ(colourOf(announced[1].second), glm::vec4(0.f, 1.f, 0.f, 1.f));
}

TEST_F(PixelarObjectGeneratorTest, SpriteRectangleBecomesTheImage) {
  // The sprite shows the 2 x 1 block at (1, 1) of the picture: red, then the transparent pixel.
  generator.sprite = Sprite::Create(ThreeByTwo(), {1.f, 1.f, 2.f, 1.f});
  EXPECT_EQ(generator.Generate(), 1);
  ASSERT_TRUE(generator.texture);
  EXPECT_EQ(generator.texture->Width(), 2);
  EXPECT_EQ(generator.texture->Height(), 1);
  EXPECT_EQ(generator.texture->Filter, FilterMode::Point);
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0].first, kRed);
}

TEST_F(PixelarObjectGeneratorTest, ClearDestroysEveryChildAndTheChainCallsAreRefused) {
  generator.texture = ThreeByTwo();
  generator.Generate();
  const Ref<SceneObject> other = &scene.CreateObject("Not generated", &owner.GetTransform());
  generator.Clear();
  scene.RunFrame(1.f / 60.f);
  EXPECT_EQ(owner.GetTransform().ChildCount(), 0u);
  EXPECT_FALSE(other);
  EXPECT_THROW(generator.Generate(&tile), std::logic_error);
  EXPECT_THROW(generator.ResetPosition(), std::logic_error);
}

TEST_F(PixelarObjectGeneratorTest, NoImageOrNoTemplateMakesNothingAndSaysSo) {
  LogCapture capture(scene.GetLog());
  EXPECT_EQ(generator.Generate(), 0);
  generator.texture = ThreeByTwo();
  generator.template_ = nullptr;
  EXPECT_EQ(generator.Generate(), 0);
  EXPECT_TRUE(capture.Contains("no image to generate from"));
  EXPECT_TRUE(capture.Contains("no template to generate from"));
  EXPECT_EQ(owner.GetTransform().ChildCount(), 0u);
}

}  // namespace
}  // namespace sj
