// The shared chance table file: a good one resolves to the scene's templates; a bad field or a
// broken file is one line naming the file and the field, the entry is left out, nothing throws.
#include "game/generation/scene_object_chance_array_asset.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace sj {
namespace {

class ChanceTableAssetTest : public ::testing::Test {
 protected:
  ChanceTableAssetTest() {
    log.SetStderr(false);
    templates.Register(crate);
    templates.Register(barrel);
  }
  Log log;
  LogCapture capture{log};
  TemplateRegistry templates;
  ObjectTemplate crate{"Crate", {}};
  ObjectTemplate barrel{"Barrel", {}};
};

TEST_F(ChanceTableAssetTest, GoodTableResolvesInOrderWithoutALine) {
  const ChanceTableData data = ParseChanceTable(
      R"({"name": "props", "entries": [{"template": "Crate", "chance": 30},
                                        {"template": "Barrel", "chance": 70}]})",
      "levels/props/good.json", log);
  const SceneObjectChanceArrayAsset asset = ResolveChanceTable(data, templates, log);
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_EQ(asset.Name, "props");
  EXPECT_EQ(asset.ChanceArray.GetObjectByDraw(30), &crate);
  EXPECT_EQ(asset.ChanceArray.GetObjectByDraw(31), &barrel);
}

struct BadTable {
  const char* Label;
  const char* Json;
  const char* Line;  // the part of the one line that names the field
  std::size_t EntriesLeft;
};

class BadChanceTableTest : public ChanceTableAssetTest,
                           public ::testing::WithParamInterface<BadTable> {};

TEST_P(BadChanceTableTest, OneClearLineAndASafeTable) {
  const BadTable& c = GetParam();
  const ChanceTableData data = ParseChanceTable(c.Json, "levels/props/bad.json", log);
  const SceneObjectChanceArrayAsset asset = ResolveChanceTable(data, templates, log);
  EXPECT_EQ(asset.ChanceArray.ObjectChanceEntries.size(), c.EntriesLeft);
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_NE(capture.Lines()[0].find("levels/props/bad.json"), std::string::npos) << capture.Lines()[0];
  EXPECT_NE(capture.Lines()[0].find(c.Line), std::string::npos) << capture.Lines()[0];
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadChanceTableTest,
    ::testing::Values(
        BadTable{"NotJson", R"({"entries": [)", "bad.json", 0},
        BadTable{"HugeChance",
                 R"({"entries": [{"template": "Crate", "chance": 1e12}, {"template": "Barrel", "chance": 100}]})",
                 "entries[0].chance", 1},
        BadTable{"ChanceAsText",
                 R"({"entries": [{"template": "Crate", "chance": "most"}, {"template": "Barrel", "chance": 100}]})",
                 "entries[0].chance", 1},
        BadTable{"FractionalChance",
                 R"({"entries": [{"template": "Crate", "chance": 99.5}, {"template": "Barrel", "chance": 100}]})",
                 "entries[0].chance", 1},
        BadTable{"UnknownTemplate",
                 R"({"entries": [{"template": "Piano", "chance": 40}, {"template": "Crate", "chance": 60}]})",
                 "entries[0].template: names no template \"Piano\"", 1},
        BadTable{"MisspeltKeyIsSaidAndTheEntryKept",
                 R"({"entries": [{"template": "Crate", "chance": 100, "chanse": 3}]})",
                 "entries[0]", 1},
        BadTable{"ShortOfOneHundred", R"({"entries": [{"template": "Crate", "chance": 60}]})",
                 "entries: chances add up to 60", 1},
        BadTable{"NoEntries", R"({"entries": []})", "entries", 0},
        BadTable{"NotAnObject", R"([1, 2, 3])", "bad.json", 0}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST_F(ChanceTableAssetTest, MissingFileIsOneLineAndAnEmptyTable) {
  const ChanceTableData data = LoadChanceTable("/nonexistent/levels/props/none.json", log);
  EXPECT_TRUE(data.Entries.empty());
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_NE(capture.Lines()[0].find("none.json"), std::string::npos);
}

}  // namespace
}  // namespace sj
