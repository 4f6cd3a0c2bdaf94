// Glove kinds as data: reading a kind from JSON, rejecting bad files with a line naming the file
// and the field, and falling back to the regular gloves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/boxers/gloves/glove_properties.h"
#include "platform/core/log.h"
#include "platform/core/object_template.h"

namespace sj {
namespace {

// Each test feeds JSON text to the parser and checks both the returned kind and the captured log
// lines. The registry knows three templates, and a kind's template fields are compared with the
// addresses of these members.
class GlovesKindTest : public ::testing::Test {
 protected:
  GlovesKindTest() {
    // Most tests provoke log lines on purpose, and LogCapture still sees them with stderr off.
    log.SetStderr(false);
    for (const ObjectTemplate* t : {&left, &right, &sparks}) templates.Register(*t);
  }

  std::shared_ptr<const GloveProperties> Parse(const std::string& json) {
    // The path is only a label here and no such file is opened. It starts the log lines that the
    // tests look for and stands in for a bad name.
    return ParseGloveProperties(json, "gloves/test.json", templates, log);
  }

  Log log;
  TemplateRegistry templates;
  // The builders are empty because no object is made from these templates; only their names and
  // addresses count.
  const ObjectTemplate left{"LeftGlove", [](SceneObject&) {}};
  const ObjectTemplate right{"RightGlove", [](SceneObject&) {}};
  const ObjectTemplate sparks{"GloveHitParticles", [](SceneObject&) {}};
};

// The tests edit this text by searching it, so the layout matters: the reject test needs exactly
// one space after each colon, and a field it removes must be followed by a comma.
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

// One row is one edit to kGood and the log line it must cause. Text values carry their own JSON
// quotes in the new text, so "\"Mitten\"" is a string while "0" is a number.
struct BadKind {
  const char* name;
  const char* replace;      // a field of kGood
  const char* with;         // its new text (empty: the field is removed)
  const char* field;        // named in the log line
  // When left empty, only the file and field are checked and any problem text will do.
  const char* problem = "";  // what the line says after the field
};

class GlovesKindRejectTest : public GlovesKindTest,
                             public ::testing::WithParamInterface<BadKind> {};

TEST_P(GlovesKindRejectTest, RejectsTheFileNamingItAndTheField) {
  const BadKind c = GetParam();
  std::string json = kGood;
  // The quotes around the name keep a short one such as K from matching inside a longer key.
  const std::string field = std::string("\"") + c.replace + "\": ";
  const auto at = json.find(field);
  ASSERT_NE(at, std::string::npos);
  // The old value ends at the first comma, newline or brace, so no value edited here may contain
  // one of these.
  const auto end = json.find_first_of(",\n}", at + field.size());
  // With new text "0", "K": 2.5 becomes "K": 0 and the comma after it stays. With empty text one
  // more character goes, the comma, so the rest is still valid JSON and the only error is the
  // missing field.
  json.replace(at, end - at + (*c.with ? 0 : 1), *c.with ? field + c.with : "");
  LogCapture capture(log);
  EXPECT_FALSE(Parse(json)) << json;
  // This stops the test when nothing was logged, since the messages below read the first line.
  ASSERT_FALSE(capture.Lines().empty()) << json;
  EXPECT_TRUE(capture.Contains(std::string("gloves/test.json: ") + c.field + ": " + c.problem))
      << json << "\n" << capture.Lines().front();
  EXPECT_TRUE(capture.Contains("; glove kind rejected")) << capture.Lines().front();
}

// The number rows walk outwards through the limits. 3e38 still fits a float, 1e39 fits only a
// double, and both get the range message; 1e309 fits neither and gets a message of its own.
// MinAboveMax sets 1.5 against the unchanged maximum of 1.2, so each value is in range and only
// the pair is wrong. The names become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    GloveKindFields, GlovesKindRejectTest,
    ::testing::Values(
        BadKind{"MissingLeftTemplate", "LeftGloveTemplate", "", "LeftGloveTemplate"},
        BadKind{"UnknownRightTemplate", "RightGloveTemplate", "\"Mitten\"", "RightGloveTemplate"},
        BadKind{"ZeroK", "K", "0", "K"}, BadKind{"NegativeK", "K", "-1", "K"},
        BadKind{"MissingK", "K", "", "K"}, BadKind{"TextK", "K", "\"stiff\"", "K"},
        BadKind{"ZeroVelocity", "InitialVelocity", "0", "InitialVelocity"},
        BadKind{"NegativeDamage", "MinDamagePercantage", "-0.5", "MinDamagePercantage"},
        BadKind{"MinAboveMax", "MinDamagePercantage", "1.5", "MinDamagePercantage",
                "is above MaxDamagePercantage"},
        BadKind{"TinyK", "K", "1e-30", "K", "expected a number in 0.01..1000, got 1e-30"},
        BadKind{"HugeK", "K", "1e30", "K", "expected a number in 0.01..1000, got 1e30"},
        BadKind{"KBeyondAFloat", "K", "1e39", "K", "expected a number in 0.01..1000, got 1e39"},
        BadKind{"KBeyondADouble", "K", "1e309", "K", "1e309 is too large a number to read"},
        BadKind{"VelocityNearFloatMax", "InitialVelocity", "3e38", "InitialVelocity",
                "expected a number in 0.1..1000, got 3e38"},
        BadKind{"TextDamage", "MaxDamagePercantage", "\"lots\"", "MaxDamagePercantage",
                "expected a number in 0..100, got \"lots\""},
        BadKind{"HugeDamage", "MaxDamagePercantage", "1e6", "MaxDamagePercantage"},
        BadKind{"TemplateNotAName", "LeftGloveTemplate", "7", "LeftGloveTemplate",
                "expected a text"},
        BadKind{"MisspeltTemplate", "RightGloveTemplate", "\"RightGlov\"", "RightGloveTemplate",
                "names no known template \"RightGlov\" (did you mean RightGlove?)"}),
    [](const ::testing::TestParamInfo<BadKind>& info) { return info.param.name; });

TEST_F(GlovesKindTest, NotJsonIsRejected) {
  LogCapture capture(log);
  // This text is cut off and cannot be parsed, while the list on the next line is valid JSON of
  // the wrong shape. Each gets its own message.
  EXPECT_FALSE(Parse("{ \"K\": "));
  EXPECT_FALSE(Parse("[1, 2]"));
  EXPECT_TRUE(capture.Contains("gloves/test.json: not valid JSON"));
  EXPECT_TRUE(capture.Contains("gloves/test.json: (top level): expected an object, got a list"));
}

TEST_F(GlovesKindTest, UnknownKeysAndABadNameAreWarningsAndTheKindStays) {
  std::string json = kGood;
  // The length 21 is the 19 letters of the key plus its two quotes, and the 9 below is "Regular"
  // with its quotes. Both must change if the text in kGood does.
  json.replace(json.find("\"MaxDamagePercantage\""), 21, "\"MaxDamagePercentage\"");
  json.replace(json.find("\"Regular\""), 9, "42");
  LogCapture capture(log);
  auto kind = Parse(json);
  ASSERT_TRUE(kind) << "unknown keys do not reject a kind";
  // The value is the default of 1, not the 1.2 that stands under the misspelt key.
  EXPECT_FLOAT_EQ(kind->MaxDamagePercantage, 1.f) << "the misspelt key is not read";
  EXPECT_EQ(kind->Name, "gloves/test.json") << "a bad name falls back to the file's";
  EXPECT_TRUE(capture.Contains("warning: gloves/test.json: MaxDamagePercentage: unknown field "
                               "(did you mean MaxDamagePercantage?)"));
  EXPECT_TRUE(capture.Contains("warning: gloves/test.json: Name: expected a text"));
}

TEST_F(GlovesKindTest, TheShippedKindsLoadWithoutALine) {
  TemplateRegistry shipped;
  // The registry refers to the templates by address, so each one is held by its own pointer and
  // stays in place while the vector grows.
  std::vector<std::unique_ptr<ObjectTemplate>> named;
  for (const char* name :
       {"LeftGlove", "RightGlove", "LeftIceGlove", "RightIceGlove", "GloveHitParticles",
        "GloveTrail", "GlovePerfectTrail", "GlovePerfectLaunchParticles", "IceGloveHitParticles",
        "IceGloveTrail", "IceGloveIdleTrail"}) {
    // A template name used by a shipped file but absent from this list would be logged as unknown
    // and fail the last check.
    named.push_back(std::make_unique<ObjectTemplate>(ObjectTemplate{name, [](SceneObject&) {}}));
    shipped.Register(*named.back());
  }
  LogCapture capture(log);
  for (const char* file : {"regular_gloves.json", "ice_gloves.json"}) {
    auto kind = LoadGloveProperties(GloveKindDirectory() / file, shipped, log);
    ASSERT_TRUE(kind) << file;
    EXPECT_FLOAT_EQ(kind->K, 2.5f);
    EXPECT_FLOAT_EQ(kind->InitialVelocity, 30.f);
    EXPECT_NE(kind->HitParticles, nullptr);
  }
  // The text after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
}

TEST_F(GlovesKindTest, UnknownEffectIsLoggedAndLeftOut) {
  std::string json = kGood;
  // 19 is the length of the template name with its quotes. An unknown effect only costs the
  // effect, while an unknown glove template rejects the whole kind.
  json.replace(json.find("\"GloveHitParticles\""), 19, "\"Confetti\"");
  LogCapture capture(log);
  auto kind = Parse(json);
  ASSERT_TRUE(kind);
  EXPECT_EQ(kind->HitParticles, nullptr);
  EXPECT_TRUE(capture.Contains(
      "warning: gloves/test.json: HitParticles: names no known template \"Confetti\"; no effect"));
}

TEST_F(GlovesKindTest, BadFileFallsBackToTheRegularGloves) {
  const auto dir = std::filesystem::temp_directory_path() / "springjab_glove_kinds";
  std::filesystem::create_directories(dir);
  const auto bad = dir / "broken_gloves.json";
  {
    // The stream lives in its own block so that the file is written out and closed before it is
    // read below.
    std::ofstream out(bad);
    out << R"({"LeftGloveTemplate": "LeftGlove", "RightGloveTemplate": "RightGlove", "K": -2,
               "InitialVelocity": 30})";
  }
  auto regular = Parse(kGood);
  ASSERT_TRUE(regular);
  // The two ways to fail are a file that is refused for its K of -2 and a file that was never
  // written.
  for (const auto& file : {bad, dir / "missing_gloves.json"}) {
    SCOPED_TRACE(file.string());
    LogCapture capture(log);
    // The shared pointers are compared, so the fallback must be the very object passed in, not an
    // equal copy.
    EXPECT_EQ(LoadGloveKindOr(file, templates, log, regular), regular);
    EXPECT_TRUE(capture.Contains(file.string()));
    EXPECT_TRUE(capture.Contains("using the Regular gloves instead"));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sj
