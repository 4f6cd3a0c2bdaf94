/*
 * Checks tags and skins as plain values, with no scene around them: how tags hash and compare,
 * what a lookup gives for a tag the skin lacks, how two skins blend, and how a skin's lists are
 * brought in line with a tag registry. Painted gives First the colour passed in, Second half of it
 * and Sky a gradient from it to white, and the expected numbers follow from that.
 */
#include "game/skins/skin.h"

#include <gtest/gtest.h>
#include <glm/common.hpp>

#include "game/skins/skin_tag.h"
#include "skin_test_support.h"

namespace sj {
namespace {

using namespace skin_test;

TEST(SkinTagTest, HashesNamesAndComparesByIdOnly) {
  // Stored tags carry this id, so a changed hash would stop saved ids from matching tags built
  // from the same name.
  EXPECT_EQ(SkinTag::Hash("abc"), 1099313834);
  EXPECT_EQ(SkinTag("abc", SkinTagType::Color).Id(), 1099313834);
  EXPECT_TRUE(SkinTag::NotSet() == SkinTag::NotSetColor());
  EXPECT_TRUE(SkinTag::NotSetGradient() == SkinTag::NotSetSprite());
  EXPECT_FALSE(SkinTag::Floor() == SkinTag::FloorEmission());
  // A stored tag keeps its id, so a differently named one with that id is equal to it.
  const SkinTag stored = SkinTag::FromStored("Renamed", SkinTag::Floor().Id(), SkinTagType::Color);
  EXPECT_TRUE(stored == SkinTag::Floor());
  EXPECT_EQ(stored.Name(), "Renamed");
}

TEST(SkinTagTest, DisplayNameSplitsWordsAtCapitals) {
  EXPECT_EQ(SkinTag::FloorEmission().DisplayName(), "Floor Emission");
  // A capital that already follows a space gets no second one.
  EXPECT_EQ(SkinTag("Glass Emission", SkinTagType::Color).DisplayName(), "Glass Emission");
  EXPECT_EQ(SkinTag("", SkinTagType::Color).DisplayName(), "");
}

TEST(SkinTest, LookupsOfTagsTheSkinLacksGiveNeutralValues) {
  const auto skin = Painted("Red", {1.f, 0.f, 0.f, 1.f});
  EXPECT_EQ(skin->GetColor(First()), glm::vec4(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(skin->GetColor(SkinTag::NotSetColor()), glm::vec4(0.f));
  EXPECT_EQ(skin->GetGradient(SkinTag("Nowhere", SkinTagType::Gradient)), Skin::DefaultGradient());
  EXPECT_EQ(skin->GetSprite(SkinTag::NotSetSprite()), nullptr);
  EXPECT_EQ(skin->FindColor(SkinTag::Water()), nullptr);
  skin->SetColor(SkinTag::Water(), glm::vec4(0.5f));
  // Setting Water added no entry: the skin still holds just First and Second.
  EXPECT_EQ(skin->Colors.size(), 2u);
}

TEST(SkinTest, LerpBlendsColoursAndSamplesGradientsAtSixKeys) {
  const auto from = Painted("From", {0.f, 0.f, 0.f, 1.f});
  const auto to = Painted("To", {1.f, 0.5f, 0.f, 1.f});
  const SkinsTagManager tags = Tags();
  // -1 and 2 must give the same blend as 0 and 1.
  for (const float t : {-1.f, 0.f, 0.5f, 1.f, 2.f}) {
    const auto mid = Skin::Lerp(*from, *to, t, tags);
    const float c = std::clamp(t, 0.f, 1.f);
    EXPECT_EQ(mid->GetColor(First()), glm::vec4(c, 0.5f * c, 0.f, 1.f)) << t;
    const Gradient& sky = mid->GetGradient(Sky());
    ASSERT_EQ(sky.ColorKeys().size(), 6u);
    EXPECT_EQ(sky.ColorKeys()[1].Time, 2.f / 6.f);
    const glm::vec4 expected = glm::mix(from->GetGradient(Sky()).Evaluate(2.f / 6.f),
                                        to->GetGradient(Sky()).Evaluate(2.f / 6.f), c);
    EXPECT_NEAR(sky.ColorKeys()[1].Color.r, expected.r, 1e-6f) << t;
  }
  EXPECT_EQ(Skin::Lerp(*from, *to, 1.f, tags)->GetColor(Second()), to->GetColor(Second()));
}

TEST(SkinTest, LerpOfListsOfDifferentLengthsBlendsOnlyTheCommonPrefix) {
  const auto from = Painted("From", glm::vec4(0.f, 0.f, 0.f, 1.f));
  const auto to = Painted("To", glm::vec4(1.f));
  // Leaves the source with First alone, so First blends to (0 + 1) / 2 = 0.5 and Second has no
  // partner to blend with.
  from->Colors.pop_back();
  const auto mid = Skin::Lerp(*from, *to, 0.5f, Tags());
  EXPECT_EQ(mid->GetColor(First()), glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
  EXPECT_EQ(mid->GetColor(Second()), glm::vec4(1.f));  // the initial white
}

TEST(SkinTest, UpdateSkinFollowsTheRegistry) {
  Skin skin;
  // The registry knows First and Second, so Gone is dropped, First is added in white ahead of
  // Second, and Second keeps its 0.3.
  skin.Colors.push_back({SkinTag("Gone", SkinTagType::Color), glm::vec4(0.2f)});
  skin.Colors.push_back({Second(), glm::vec4(0.3f)});
  skin.UpdateSkin(Tags());
  ASSERT_EQ(skin.Colors.size(), 2u);
  EXPECT_TRUE(skin.Colors[0].Tag == First());
  EXPECT_EQ(skin.Colors[0].Color, glm::vec4(1.f));
  EXPECT_EQ(skin.Colors[1].Color, glm::vec4(0.3f));
  EXPECT_EQ(skin.Gradients.size(), 1u);
}

}  // namespace
}  // namespace sj
