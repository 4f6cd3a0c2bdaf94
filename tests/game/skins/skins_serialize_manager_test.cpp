/*
 * Checks how the list of skins goes to the preference store and back. A set is one text per skin
 * plus a count, under keys that tell the custom set from the default one. SaveCurrentSkins writes
 * the custom set; TryToSerializeDefaultSkins writes the default set the first time and leaves it
 * alone afterwards, so it has to run before the list is edited. ResetSkin and ResetSkins bring the
 * default set back. A load either applies the whole custom set or leaves the list as it was.
 */
#include "game/skins/skins_serialize_manager.h"

#include <gtest/gtest.h>

#include "game/skins/skin_data.h"
#include "game/skins/skins_manager.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "skin_test_support.h"

namespace sj {
namespace {

using namespace skin_test;

// The factory list of three skins, its managers and a log capture.
class SkinsSerializeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& object = scene.CreateObject("Skins");
    skins = &object.AddComponent<SkinsManager>();
    serializer = &object.AddComponent<SkinsSerializeManager>();
    skins->SetSkinsTagManager(Tags());
    skins->SkinList() = {Painted("Red", {1, 0, 0, 1}), Painted("Green", {0, 1, 0, 1}),
                         Painted("Blue", {0, 0, 1, 1})};
  }
  PreferenceStore& Prefs() { return scene.Prefs(); }
  glm::vec4 FirstOf(int index) const { return skins->Skins()[static_cast<std::size_t>(index)]->GetColor(First()); }

  Scene scene;
  // Declared after the scene because members are built in declaration order and the capture needs
  // the scene's log.
  LogCapture log{scene.GetLog()};
  SkinsManager* skins = nullptr;
  SkinsSerializeManager* serializer = nullptr;
};

TEST_F(SkinsSerializeTest, KeysAreNamedPerSet) {
  EXPECT_EQ(SkinsSerializeManager::GetSkinKey(2, false), "Skin 2");
  EXPECT_EQ(SkinsSerializeManager::GetSkinKey(0, true), "DefaultSkin 0");
  EXPECT_EQ(SkinsSerializeManager::GetSerializedSkinsCountKey(true), "DefaultSkinCount");
}

TEST_F(SkinsSerializeTest, CustomSetRoundTripsAndLoadedSkinsAreNumbered) {
  skins->Skins()[1]->SetColor(First(), {0.25f, 0.5f, 0.75f, 1.f});
  serializer->SaveCurrentSkins();
  EXPECT_EQ(Prefs().GetInt("SkinCount"), 3);
  // Spoils the live skin after the save, so the colour checked below can come from nowhere but the
  // store.
  skins->Skins()[1]->SetColor(First(), glm::vec4(0.f));
  ASSERT_TRUE(serializer->TryToLoadCustomSkins());
  EXPECT_EQ(FirstOf(1), glm::vec4(0.25f, 0.5f, 0.75f, 1.f));
  EXPECT_EQ(skins->Skins()[1]->Name, "Skin 1");
  EXPECT_EQ(skins->Skins()[2]->GetGradient(Sky()), Painted("", {0, 0, 1, 1})->GetGradient(Sky()));
  EXPECT_TRUE(log.Contains("Trying to load 3 skins"));
}

TEST_F(SkinsSerializeTest, DefaultSetIsWrittenOnceAndResetsOneOrAll) {
  serializer->TryToSerializeDefaultSkins();
  const std::string first = Prefs().GetString("DefaultSkin 0");
  // If the second call wrote again, the stored text would now hold this 0.1 colour and differ from
  // the first one.
  skins->Skins()[0]->SetColor(First(), glm::vec4(0.1f));
  serializer->TryToSerializeDefaultSkins();
  EXPECT_EQ(Prefs().GetString("DefaultSkin 0"), first);

  skins->Skins()[2]->SetColor(First(), glm::vec4(0.2f));
  // The custom set now holds both edits. Resetting skin 0 must bring back its red without touching
  // the 0.2 of skin 2.
  serializer->SaveCurrentSkins();
  ASSERT_TRUE(serializer->ResetSkin(0));
  EXPECT_EQ(FirstOf(0), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(FirstOf(2), glm::vec4(0.2f));  // only that one
  ASSERT_TRUE(serializer->ResetSkins());
  EXPECT_EQ(FirstOf(2), glm::vec4(0, 0, 1, 1));
  // The -1 fallback tells a stored 0 from a missing key. With the count at 0 the next load finds
  // no custom set and returns false.
  EXPECT_EQ(Prefs().GetInt("SkinCount", -1), 0);
  EXPECT_FALSE(serializer->TryToLoadCustomSkins());
}

TEST_F(SkinsSerializeTest, ShorterSaveLeavesHigherKeysUnread) {
  serializer->SaveCurrentSkins();
  skins->SkinList().pop_back();
  serializer->SaveCurrentSkins();
  EXPECT_EQ(Prefs().GetInt("SkinCount"), 2);
  // The third text is left over from the longer save; the count of 2 decides how many skins are
  // read.
  EXPECT_TRUE(Prefs().HasKey("Skin 2"));
  EXPECT_TRUE(serializer->TryToLoadCustomSkins());
  EXPECT_EQ(skins->Skins().size(), 2u);
}

TEST_F(SkinsSerializeTest, StoredTagKeepsItsStoredId) {
  // The text has First's id under another name and no entry for Second. First is still found,
  // since tags compare by id, and Second comes from the factory skin: red times 0.5, alpha
  // included.
  Prefs().SetString("Skin 0", R"({"Colors":[{"SkinTag":{"name":"Renamed","id":)" +
                                  std::to_string(First().Id()) +
                                  R"(,"skinTagType":1},"Color":{"r":0.5,"g":0.5,"b":0.5,"a":1}}],
                       "Gradients":[],"Sprites":[]})");
  const auto skin = serializer->LoadSkin(0, false);
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->GetColor(First()), glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
  EXPECT_EQ(skin->GetColor(Second()), glm::vec4(0.5f, 0.f, 0.f, 0.5f));  // the factory's, filled in
}

struct Damage {
  const char* Name;
  int Count;
  const char* Text;  // stored as "Skin 1"
};

class DamagedStoreTest : public SkinsSerializeTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, LeavesTheFactorySkinsWholeWithALine) {
  serializer->SaveCurrentSkins();
  const std::string good = Prefs().GetString("Skin 0");
  // Valid texts that differ from the factory list: if a set with a wrong count were applied, the
  // second skin would turn from green to red.
  for (int i = 0; i < 3; ++i) Prefs().SetString("Skin " + std::to_string(i), good);  // all red
  Prefs().SetInt("SkinCount", GetParam().Count);
  if (*GetParam().Text) Prefs().SetString("Skin 1", GetParam().Text);
  EXPECT_FALSE(serializer->TryToLoadCustomSkins());
  EXPECT_EQ(FirstOf(0), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(FirstOf(1), glm::vec4(0, 1, 0, 1));  // nothing half applied
  EXPECT_EQ(skins->Skins()[1]->Name, "Green");
  EXPECT_TRUE(log.Contains("stored skins")) << GetParam().Name;
}

// An empty Text keeps the valid red skin, so in those cases just the count is off: the list has
// three skins, and 2 is refused as well as 4. The other cases keep the count at 3 and spoil the
// text of the second skin.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedStoreTest,
    ::testing::Values(
        Damage{"NotJson", 3, "{\"Colors\": [ oops"},
        Damage{"MissingSkin", 2, ""},
        Damage{"ExtraSkin", 4, ""},
        Damage{"HugeCount", 2000000000, ""},
        Damage{"ColourOutOfRange",  3,
               R"({"Colors":[{"SkinTag":{"name":"First","id":0,"skinTagType":1},"Color":{"r":9,"g":0,"b":0,"a":1}}],"Gradients":[],"Sprites":[]})"},
        Damage{"ColourNotANumber", 3,
               R"({"Colors":[{"SkinTag":{"name":"First","id":0,"skinTagType":1},"Color":{"r":"red","g":0,"b":0,"a":1}}],"Gradients":[],"Sprites":[]})"},
        Damage{"UnknownTag", 3,
               R"({"Colors":[{"SkinTag":{"name":"Nope","id":12345,"skinTagType":1},"Color":{"r":0,"g":0,"b":0,"a":1}}],"Gradients":[],"Sprites":[]})"},
        Damage{"WrongShape", 3, "[1, 2, 3]"}),
    [](const auto& info) { return std::string(info.param.Name); });

// No default set was ever written here, so the reset reports failure and must not empty the list.
TEST_F(SkinsSerializeTest, ResetWithoutADefaultSetKeepsTheList) {
  EXPECT_FALSE(serializer->ResetSkins());
  EXPECT_EQ(skins->Skins().size(), 3u);
  EXPECT_EQ(FirstOf(0), glm::vec4(1, 0, 0, 1));
}

}  // namespace
}  // namespace sj
