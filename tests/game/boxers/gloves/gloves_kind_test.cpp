// Glove kinds as data: reading a kind from JSON, rejecting bad files with a line naming the file
// and the field, and falling back to the regular gloves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/boxers/gloves/glove_properties.h"
#include "platform/core/log.h"
#include "platform/core/object_template.h"

namespace sj {
namespace {

class GlovesKindTest : public ::testing::Test {
 protected:
  GlovesKindTest() {
    log.SetStderr(false);
    for (const ObjectTemplate* t : {&left, &right, &sparks}) templates.Register(*t);
  }

  std::shared_ptr<const GloveProperties> Parse(const std::string& json) {
    return ParseGloveProperties(json, "gloves/test.json", templates, log);
  }

  Log log;
  TemplateRegistry templates;
  const ObjectTemplate left{"LeftGlove", [](SceneObject&) {}};
  const ObjectTemplate right{"RightGlove", [](SceneObject&) {}};
  const ObjectTemplate sparks{"GloveHitParticles", [](SceneObject&) {}};
};

const char* kGood = R"({
  "Name": "Regular",
  "LeftGloveTemplate": "LeftGlove", "RightGloveTemplate": "RightGlove",
  "MinDamagePercantage": 0.8, "MaxDamagePercantage": 1.2,
  "K": 2.5, "InitialVelocity": 30,
  "HitParticles": "GloveHitParticles",
  "Why": "any text"
})";

TEST_F(GlovesKindTest, ReadsEveryField) {
  auto kind = Parse(kGood);
  ASSERT_TRUE(kind);
  EXPECT_EQ(kind->Name, "Regular");
  EXPECT_EQ(kind->LeftGloveTemplate, &left);
  EXPECT_EQ(kind->RightGloveTemplate, &right);
  EXPECT_FLOAT_EQ(kind->MinDamagePercantage, 0.8f);
  EXPECT_FLOAT_EQ(kind->MaxDamagePercantage, 1.2f);
  EXPECT_FLOAT_EQ(kind->K, 2.5f);
  EXPECT_FLOAT_EQ(kind->InitialVelocity, 30.f);
  EXPECT_EQ(kind->HitParticles, &sparks);
  EXPECT_EQ(kind->TrailParticles, nullptr) << "an effect left out shows none";
}

struct BadKind {
  const char* name;
  const char* replace;  // a field of kGood
  const char* with;     // its new text (empty: the field is removed)
  const char* field;    // named in the log line
};

class GlovesKindRejectTest : public GlovesKindTest,
                             public ::testing::WithParamInterface<BadKind> {};

TEST_P(GlovesKindRejectTest, RejectsTheFileNamingItAndTheField) {
  const BadKind c = GetParam();
  std::string json = kGood;
  const std::string field = std::string("\"") + c.replace + "\": ";
  const auto at = json.find(field);
  ASSERT_NE(at, std::string::npos);
  const auto end = json.find_first_of(",\n}", at + field.size());
  json.replace(at, end - at + (*c.with ? 0 : 1), *c.with ? field + c.with : "");
  LogCapture capture(log);
  EXPECT_FALSE(Parse(json)) << json;
  EXPECT_TRUE(capture.Contains("gloves/test.json")) << json;
  EXPECT_TRUE(capture.Contains(std::string("field ") + c.field)) << json;
}

INSTANTIATE_TEST_SUITE_P(
    GloveKindFields, GlovesKindRejectTest,
    ::testing::Values(
        BadKind{"MissingLeftTemplate", "LeftGloveTemplate", "", "LeftGloveTemplate"},
        BadKind{"UnknownRightTemplate", "RightGloveTemplate", "\"Mitten\"", "RightGloveTemplate"},
        BadKind{"ZeroK", "K", "0", "K"}, BadKind{"NegativeK", "K", "-1", "K"},
        BadKind{"MissingK", "K", "", "K"}, BadKind{"TextK", "K", "\"stiff\"", "K"},
        BadKind{"ZeroVelocity", "InitialVelocity", "0", "InitialVelocity"},
        BadKind{"NegativeDamage", "MinDamagePercantage", "-0.5", "MinDamagePercantage"},
        BadKind{"MinAboveMax", "MinDamagePercantage", "1.5", "MinDamagePercantage"}),
    [](const ::testing::TestParamInfo<BadKind>& info) { return info.param.name; });

TEST_F(GlovesKindTest, NotJsonIsRejected) {
  LogCapture capture(log);
  EXPECT_FALSE(Parse("{ \"K\": "));
  EXPECT_FALSE(Parse("[1, 2]"));
  EXPECT_TRUE(capture.Contains("gloves/test.json: not a JSON object"));
}

TEST_F(GlovesKindTest, UnknownEffectIsLoggedAndLeftOut) {
  std::string json = kGood;
  json.replace(json.find("\"GloveHitParticles\""), 19, "\"Confetti\"");
  LogCapture capture(log);
  auto kind = Parse(json);
  ASSERT_TRUE(kind);
  EXPECT_EQ(kind->HitParticles, nullptr);
  EXPECT_TRUE(capture.Contains("field HitParticles names no known template \"Confetti\""));
}

TEST_F(GlovesKindTest, BadFileFallsBackToTheRegularGloves) {
  const auto dir = std::filesystem::temp_directory_path() / "springjab_glove_kinds";
  std::filesystem::create_directories(dir);
  const auto bad = dir / "broken_gloves.json";
  {
    std::ofstream out(bad);
    out << R"({"LeftGloveTemplate": "LeftGlove", "RightGloveTemplate": "RightGlove", "K": -2,
               "InitialVelocity": 30})";
  }
  auto regular = Parse(kGood);
  ASSERT_TRUE(regular);
  for (const auto& file : {bad, dir / "missing_gloves.json"}) {
    SCOPED_TRACE(file.string());
    LogCapture capture(log);
    EXPECT_EQ(LoadGloveKindOr(file, templates, log, regular), regular);
    EXPECT_TRUE(capture.Contains(file.string()));
    EXPECT_TRUE(capture.Contains("using the Regular gloves instead"));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sj
