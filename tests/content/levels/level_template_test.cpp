// The level templates and enemy kinds load from their JSON: a bad field names the file and the
// field and leaves the template out, a set left empty falls back to the built-in arena, and every
// shipped file loads without a single line.
#include "content/levels/level_template.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/levels/enemy_kind.h"
#include "platform/core/data_files.h"
#include "platform/core/log.h"
#include "platform/render/image.h"

namespace sj {
namespace {

// A valid one-part template; cases replace one piece of it.
constexpr const char* kValid = R"({
  "name": "test_arena",
  "parts": [{
    "floors": [{"position": [0, 0, 0], "size": [6, 1, 10]}],
    "beginning": [0, 0, -5], "ending": [0, 0, 5],
    "player": {"position": [0, 0, -3]},
    "enemies": [{"position": [0, 0, 2], "tier": "Easy"}]
  }]
})";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class LevelTemplateTest : public ::testing::Test {
 protected:
  LevelTemplateTest() { log.SetStderr(false); }
  Log log;
  LogCapture capture{log};
};

TEST_F(LevelTemplateTest, ValidTemplateReadsEveryPiece) {
  const auto level = ParseLevelTemplate(kValid, "levels/test.json", log);
  ASSERT_TRUE(level);
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_EQ(level->Name, "test_arena");
  ASSERT_EQ(level->Parts.size(), 1u);
  const LevelPartData& part = level->Parts[0];
  EXPECT_EQ(part.Floors[0].Size, glm::vec3(6.f, 1.f, 10.f));
  EXPECT_EQ(part.Player.Position, glm::vec3(0.f, 0.f, -3.f));
  ASSERT_EQ(part.Enemies.size(), 1u);
  EXPECT_EQ(part.Enemies[0].Tier, EnemyTier::Easy);
  EXPECT_EQ(level->EnemyCount(), 1);
}

struct BadCase {
  const char* Label;
  const char* From;
  const char* To;
  const char* Expected;  // a piece of the line: the field's path and the problem
};

class LevelTemplateBadInput : public LevelTemplateTest,
                              public ::testing::WithParamInterface<BadCase> {};

TEST_P(LevelTemplateBadInput, NamesFileAndFieldAndLeavesTemplateOut) {
  const BadCase& c = GetParam();
  const auto level =
      ParseLevelTemplate(Replace(kValid, c.From, c.To), "levels/new/broken.json", log);
  EXPECT_FALSE(level);
  ASSERT_FALSE(capture.Lines().empty());
  bool found = false;
  for (const std::string& line : capture.Lines())
    found |= line.find("levels/new/broken.json") != std::string::npos &&
             line.find(c.Expected) != std::string::npos;
  EXPECT_TRUE(found) << "no line with \"" << c.Expected << "\" in: " << capture.Lines()[0];
}

const BadCase kBadCases[] = {
    {"WrongType", R"("size": [6, 1, 10])", R"("size": "big")", "parts[0].floors[0].size"},
    {"HugeNumber", R"("size": [6, 1, 10])", R"("size": [6, 1, 1e30])", "parts[0].floors[0].size[2]"},
    {"TinyNumber", R"("size": [6, 1, 10])", R"("size": [0.0001, 1, 10])", "floors[0].size[0]"},
    {"UnknownTier", R"("tier": "Easy")", R"("tier": "Easyish")", "parts[0].enemies[0].tier"},
    {"TierAndKind", R"("tier": "Easy")", R"("tier": "Easy", "kind": "Brawler")", "exactly one"},
    {"UnknownKeySuggested", R"("enemies")", R"("enemeis")", "did you mean enemies"},
    {"MissingPlayer", R"("player": {"position": [0, 0, -3]},)", "", "parts[0].player"},
    {"MissingEnding", R"(, "ending": [0, 0, 5])", "", "parts[0].ending: is missing"},
    {"NoFloors", R"([{"position": [0, 0, 0], "size": [6, 1, 10]}])", "[]", "parts[0].floors"},
    {"SteepRamp", R"("size": [6, 1, 10])", R"("size": [6, 1, 10], "rotation": [60, 0, 0])",
     "floors[0].rotation"},
    {"EdgeWithoutLength", R"("ending": [0, 0, 5])",
     R"("ending": [0, 0, 5], "ropes": [{"from": [1, 1], "to": [1, 1]}])", "ropes[0].to"},
    {"ImagePathLeavesAssets", R"("ending": [0, 0, 5])",
     R"("ending": [0, 0, 5], "images": [{"path": "../../etc/passwd", "position": [0, 0, 0]}])",
     "images[0].path"},
    {"ZeroWeights", R"("ending": [0, 0, 5])",
     R"("ending": [0, 0, 5], "placePoints": [{"position": [0, 0, 0], "chances": [{"template": "Crate", "weight": 0}]}])",
     "placePoints[0].chances"},
    {"NotJson", R"("name": "test_arena",)", R"("name": "test_arena",,)", "broken.json"},
    {"ObjectPlaceOfWrongType", R"("ending": [0, 0, 5])",
     R"("ending": [0, 0, 5], "glassPanes": [{"position": [0, 0, 1], "size": "thin"}])",
     "parts[0].glassPanes[0].size"},
    {"ObjectPlaceFarAway", R"("ending": [0, 0, 5])",
     R"("ending": [0, 0, 5], "pushables": [{"position": [0, 0, 5000]}])",
     "parts[0].pushables[0].position[2]"},
    {"PinataTurned", R"("ending": [0, 0, 5])",
     R"("ending": [0, 0, 5], "pinata": {"position": [0, 1, 1], "yaw": 90})", "parts[0].pinata"},
    {"GuardsOnABouncyBlock", R"("ending": [0, 0, 5])",
     R"("ending": [0, 0, 5], "bouncyBlocks": [{"position": [0, 0, 1], "guards": [1]}])",
     "parts[0].bouncyBlocks[0]"},
    {"GuardBeyondThePartsEnemies", R"("ending": [0, 0, 5])",
     R"("ending": [0, 0, 5], "bridges": [{"position": [0, 0, 1], "guards": [2]}])",
     "bridges[0].guards[0]: names enemy 2 but the part has 1"},
    {"GuardTwice", R"("ending": [0, 0, 5])",
     R"("ending": [0, 0, 5], "bridges": [{"position": [0, 0, 1], "guards": [1, 1]}])",
     "bridges[0].guards[1]: names enemy 1 twice"},
    {"GuardZero", R"("ending": [0, 0, 5])",
     R"("ending": [0, 0, 5], "bridges": [{"position": [0, 0, 1], "guards": [0]}])",
     "bridges[0].guards[0]"},
    {"GuardsNotAList", R"("ending": [0, 0, 5])",
     R"("ending": [0, 0, 5], "bridges": [{"position": [0, 0, 1], "guards": "all"}])",
     "bridges[0].guards"},
    {"ChanceTableLeavesAssets", R"("ending": [0, 0, 5])",
     R"("ending": [0, 0, 5], "placers": [{"table": "../../etc/passwd", "points": []}])",
     "placers[0].table"},
    {"ChancesAndTableBoth", R"("ending": [0, 0, 5])",
     R"("ending": [0, 0, 5], "placePoints": [{"position": [0, 0, 0], "table": "levels/props/street_props.json",
        "chances": [{"template": "Crate"}]}])",
     "placePoints[0]: needs exactly one of chances or table"},
    {"PlacerCountsReversed", R"("ending": [0, 0, 5])",
     R"("ending": [0, 0, 5], "placers": [{"count": [3, 1], "table": "levels/props/street_props.json"}])",
     "placers[0].count: the first count is above the second"},
    {"PlacerCountHuge", R"("ending": [0, 0, 5])",
     R"("ending": [0, 0, 5], "placers": [{"count": 1e9, "table": "levels/props/street_props.json"}])",
     "placers[0].count"},
    {"FieldOfTooMany", R"("ending": [0, 0, 5])",
     R"("ending": [0, 0, 5], "fields": [{"template": "Confetti Piece", "position": [0, 0, 0], "size": [2, 0, 2], "count": 10000}])",
     "fields[0].count"},
};
INSTANTIATE_TEST_SUITE_P(Cases, LevelTemplateBadInput, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.Label); });

TEST_F(LevelTemplateTest, ABridgeNamesItsGuardsAmongThePartsEnemies) {
  const auto level = ParseLevelTemplate(
      Replace(kValid, R"("ending": [0, 0, 5])",
              R"("ending": [0, 0, 5], "bridges": [{"position": [0, -0.3, 1], "size": [1.4, 0.3, 4],
                 "guards": [1]}, {"position": [2, 0, 1]}])"),
      "levels/test.json", log);
  ASSERT_TRUE(level);
  EXPECT_TRUE(capture.Lines().empty());
  const auto& bridges = level->Parts[0].Bridges;
  ASSERT_EQ(bridges.size(), 2u);
  EXPECT_EQ(bridges[0].Guards, std::vector<int>{1});
  EXPECT_EQ(bridges[0].At.Size, glm::vec3(1.4f, 0.3f, 4.f));
  EXPECT_TRUE(bridges[1].Guards.empty());  // it rises at once
}

TEST_F(LevelTemplateTest, BeginningOnALaterPartIsRefused) {
  const std::string twoParts = Replace(
      kValid, R"(, "ending": [0, 0, 5])",
      R"(}, {"floors": [{"position": [0, 0, 9], "size": [4, 1, 4]}], "beginning": [0, 0, 7],
             "ending": [0, 0, 11], "player": {"position": [0, 0, 8]})");
  EXPECT_FALSE(ParseLevelTemplate(twoParts, "levels/two.json", log));
  EXPECT_TRUE(capture.Contains("parts[1].beginning: only the first part"));
}

TEST_F(LevelTemplateTest, UnknownEnemyKindIsRefusedWhenKindsAreKnown) {
  const std::string named = Replace(kValid, R"("tier": "Easy")", R"("kind": "Bruser")");
  LevelLoadContext context = DefaultLevelLoadContext();
  EXPECT_TRUE(ParseLevelTemplate(named, "levels/k.json", log, context));  // kinds unchecked
  context.EnemyKinds = {"Brawler", "Bruiser"};
  EXPECT_FALSE(ParseLevelTemplate(named, "levels/k.json", log, context));
  EXPECT_TRUE(capture.Contains("parts[0].enemies[0].kind: names no enemy kind \"Bruser\" (did you mean Bruiser?)"));
}

TEST_F(LevelTemplateTest, MissingImageIsSkippedWithALineAndTheTemplateKept) {
  const std::string withImage = Replace(
      kValid, R"("ending": [0, 0, 5])",
      R"("ending": [0, 0, 5], "images": [{"path": "levels/images/none.png", "position": [0, 0, 0]},
                                        {"path": "levels/images/star.png", "position": [0, 0, 1]}])");
  const auto level = ParseLevelTemplate(withImage, "levels/img.json", log);
  ASSERT_TRUE(level);
  EXPECT_TRUE(capture.Contains("parts[0].images[0].path"));
  ASSERT_EQ(level->Parts[0].Images.size(), 1u);
  EXPECT_EQ(level->Parts[0].Images[0].Path, "levels/images/star.png");
  ASSERT_TRUE(level->Parts[0].Images[0].Pixels);
  EXPECT_EQ(level->Parts[0].Images[0].Pixels->Width, 7);
}

TEST_F(LevelTemplateTest, PlacersAndFieldsReadTheirPointsTablesAndBoxes) {
  const auto level = ParseLevelTemplate(
      Replace(kValid, R"("ending": [0, 0, 5])",
              R"("ending": [0, 0, 5],
                 "placers": [{"position": [1, 0, 1], "count": [2, 3], "table": "levels/props/street_props.json",
                              "points": [{"position": [0, 0, 1]}, {"position": [2, 0, 1], "yaw": 90}]}],
                 "fields": [{"template": "Confetti Piece", "position": [0, 0, 2], "size": [4, 0, 2], "count": 30}])"),
      "levels/props_test.json", log);
  ASSERT_TRUE(level);
  EXPECT_TRUE(capture.Lines().empty());
  const PlacerPlace& placer = level->Parts[0].Placers.at(0);
  EXPECT_EQ(placer.CountMin, 2);
  EXPECT_EQ(placer.CountMax, 3);
  ASSERT_EQ(placer.Points.size(), 2u);
  EXPECT_EQ(placer.Points[1].Yaw, 90.f);
  ASSERT_TRUE(placer.Props.TableData);
  EXPECT_FALSE(placer.Props.TableData->Entries.empty());
  const FieldPlace& field = level->Parts[0].Fields.at(0);
  EXPECT_EQ(field.Template, "Confetti Piece");
  EXPECT_EQ(field.Count, 30);
}

// A fresh folder under /tmp, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/springjab-levels-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name) << text;
  }
  std::filesystem::path path;
};

TEST_F(LevelTemplateTest, SetLeavesBadFilesOutAndKeepsTheRest) {
  TempFolder folder;
  folder.Write("a.json", kValid);
  folder.Write("b.json", Replace(kValid, R"("tier": "Easy")", R"("tier": 3)"));
  const LevelSet set = LoadLevelSet(folder.path, log);
  ASSERT_EQ(set.Templates.size(), 1u);
  EXPECT_EQ(set.Rejected, 1);
  EXPECT_FALSE(set.UsesBuiltIn);
  EXPECT_TRUE(capture.Contains("b.json: parts[0].enemies[0].tier"));
}

TEST_F(LevelTemplateTest, BadChanceTableFileIsALineAndTheTemplateStays) {
  TempFolder folder;
  folder.Write("bad_props.json", R"({"entries": [{"template": "Crate", "chance": "lots"}]})");
  LevelLoadContext context = DefaultLevelLoadContext();
  context.AssetsFolder = folder.path;
  const auto level = ParseLevelTemplate(
      Replace(kValid, R"("ending": [0, 0, 5])",
              R"("ending": [0, 0, 5], "placers": [{"table": "bad_props.json", "points": [{"position": [0, 0, 1]}]}])"),
      "levels/new/tabled.json", log, context);
  ASSERT_TRUE(level);
  EXPECT_TRUE(capture.Contains("bad_props.json: entries[0].chance"));
  ASSERT_TRUE(level->Parts[0].Placers.at(0).Props.TableData);
  EXPECT_TRUE(level->Parts[0].Placers[0].Props.TableData->Entries.empty());
}

TEST_F(LevelTemplateTest, EmptySetFallsBackToTheBuiltInArenaWithALine) {
  TempFolder folder;
  folder.Write("broken.json", "{");
  for (const std::filesystem::path& path : {folder.path, folder.path / "missing"}) {
    capture.Clear();
    const LevelSet set = LoadLevelSet(path, log);
    ASSERT_EQ(set.Templates.size(), 1u);
    EXPECT_TRUE(set.UsesBuiltIn);
    EXPECT_EQ(set.Templates[0].Name, BuiltInLevelTemplate().Name);
    EXPECT_TRUE(capture.Contains("the built-in arena stands in"));
  }
}

TEST_F(LevelTemplateTest, EveryShippedTemplateAndKindLoadsWithoutALine) {
  const EnemyRoster roster = LoadEnemyRoster(EnemyKindDirectory(), log);
  EXPECT_GE(roster.Kinds.size(), 8u);
  LevelLoadContext context = DefaultLevelLoadContext();
  context.EnemyKinds = roster.KindNames();
  const std::pair<const char*, std::size_t> sets[] = {
      {"new", 12}, {"old", 8}, {"dashing", 6}, {"checkpoints", 6}, {"occasional", 2}};
  for (const auto& [name, least] : sets) {
    const LevelSet set = LoadLevelSet(LevelDirectory() / name, log, context);
    EXPECT_FALSE(set.UsesBuiltIn) << name;
    EXPECT_GE(set.Templates.size(), least) << name;
  }
  for (const std::string& line : capture.Lines()) ADD_FAILURE() << line;
}

TEST_F(LevelTemplateTest, TiersNamingNoKindAreRefusedWithASuggestion) {
  EnemyRoster roster;
  EXPECT_FALSE(ParseEnemyTiers(
      R"({"SuperEasy": ["Rookie"], "Easy": ["Rooky"], "Medium": ["Rookie"], "Hard": ["Rookie"], "Boss": ["Rookie"]})",
      "enemies/tiers.json", {"Rookie"}, log, roster));
  EXPECT_TRUE(capture.Contains("enemies/tiers.json: Easy[0]: names no enemy kind \"Rooky\" (did you mean Rookie?)"));
}

TEST_F(LevelTemplateTest, EnemyKindOutOfRangeIsLeftOut) {
  EXPECT_FALSE(ParseEnemyKind(R"({"name": "Giant", "size": 40})",
                              "enemies/giant.json", log));
  EXPECT_TRUE(capture.Contains("enemies/giant.json: size"));
}

}  // namespace
}  // namespace sj
