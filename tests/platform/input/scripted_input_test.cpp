// Scripted touches: the file format, playback on the exact headless frames, and bad files that
// name the file and field and play nothing.
#include "platform/core/assets_directory.h"
#include "platform/input/scripted_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

// Parses touch scripts from JSON and plays them into the input module, recording each event with
// the frame on which it was heard. A script goes through `ParseScriptedInput` or
// `LoadScriptedInput`, then `PlayScriptedInput` attaches it to the scene, and running frames moves
// it forward. Frames count from 0 at 1/60 s each, so times in a script translate directly into
// frame numbers. The bad-file cases stop at the parser and compare its single log line instead.
struct Heard {
  long long Frame;
  PointerEvent Event;
};

class ScriptedInputTest : public testing::Test {
 protected:
  ScriptedInputTest() : capture(scene.GetLog()) {
    scene.GetLog().SetStderr(false);
    Input(scene).OnPointer.Subscribe([this](const PointerEvent& e, bool) {
      heard.push_back({scene.GetTime().FrameCount(), e});
    });
  }

  // Uses EXPECT because an ASSERT cannot return from a function that yields a value. On a parse
  // failure the test is marked failed and goes on with an empty script. The message looks at the
  // last log line only if there is one.
  ScriptedInput Parse(const std::string& text) {
    auto script = ParseScriptedInput(text, "test.json", scene.GetLog());
    EXPECT_TRUE(script.has_value()) << (capture.Lines().empty() ? "" : capture.Lines().back());
    return script.value_or(ScriptedInput{});
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(1.f / 60);
  }
  // Filters by phase but keeps the order heard, so an index in the result follows playback order.
  std::vector<Heard> Of(PointerPhase phase) const {
    std::vector<Heard> out;
    for (const auto& h : heard)
      if (h.Event.Phase == phase) out.push_back(h);
    return out;
  }

  Scene scene;
  LogCapture capture;
  std::vector<Heard> heard;
};

TEST_F(ScriptedInputTest, TapsAndDragsLandOnTheirFrames) {
  // The drag is listed first but starts later. The tap's Down is still the first one heard, so
  // playback goes by time and not by place in the list.
  ScriptedInputSource& source = PlayScriptedInput(scene, Parse(R"({"touches": [
      {"time": 1.0, "action": "drag", "from": [270, 200], "to": [270, 600], "duration": 0.15},
      {"time": 0.5, "action": "tap", "x": 270, "y": 300}]})"));
  Frames(90);

  // Frame k plays script time k/60: the tap goes down on frame 30 and lifts 0.05 s later.
  const auto downs = Of(PointerPhase::Down);
  const auto ups = Of(PointerPhase::Up);
  ASSERT_EQ(downs.size(), 2u);
  ASSERT_EQ(ups.size(), 2u);
  EXPECT_EQ(downs[0].Frame, 30);
  EXPECT_EQ(downs[0].Event.Position, glm::vec2(270, 300));
  // 0.5 s plus the default hold of 0.05 s is 0.55 s, or frame 33. The drag ends likewise at 1.15
  // s, frame 69.
  EXPECT_EQ(ups[0].Frame, 33);
  EXPECT_EQ(ups[0].Event.Position, glm::vec2(270, 300));

  EXPECT_EQ(downs[1].Frame, 60);
  EXPECT_EQ(downs[1].Event.Position, glm::vec2(270, 200));
  EXPECT_EQ(ups[1].Frame, 69);
  EXPECT_EQ(ups[1].Event.Position, glm::vec2(270, 600));

  const auto moves = Of(PointerPhase::Move);
  ASSERT_EQ(moves.size(), 9u);  // frames 61..68 on the way, then the end point on frame 69
  EXPECT_EQ(moves.front().Frame, 61);
  // One frame into a 0.15 s drag of 400 pixels is a ninth of the way, about 44 pixels, so y is
  // near 244.
  EXPECT_NEAR(moves.front().Event.Position.y, 200 + 400 * (1.0 / 60) / 0.15, 0.5);
  for (std::size_t i = 1; i < moves.size(); ++i)
    EXPECT_GT(moves[i].Event.Position.y, moves[i - 1].Event.Position.y);
  // The last move lands exactly on the end point, so the lift on the same frame adds no jump.
  EXPECT_EQ(moves.back().Event.Position, glm::vec2(270, 600));
  EXPECT_TRUE(source.Finished());
  EXPECT_FALSE(Input(scene).AnyPointerDown());
}

TEST_F(ScriptedInputTest, RawActionsScreenUnitsAndTwoFingers) {
  // The file's `unit` is a default that one touch can override: finger 0 uses fractions of the
  // screen, finger 1 gives pixels.
  PlayScriptedInput(scene, Parse(R"({"unit": "screen", "description": "two thumbs", "touches": [
      {"time": 0, "action": "down", "x": 0.5, "y": 0.25},
      {"time": 0, "action": "down", "x": 10, "y": 20, "finger": 1, "unit": "pixels"},
      {"time": 0.1, "action": "move", "x": 1, "y": 0.25, "duration": 0.1},
      {"time": 0.3, "action": "up"},
      {"time": 0.3, "action": "cancel", "finger": 1, "x": 0, "y": 0}]})"));
  Frames(1);
  ASSERT_EQ(Input(scene).Pointers().size(), 2u);
  // Half of 540 is 270 and a quarter of 960 is 240.
  EXPECT_EQ(Input(scene).FindPointer(0)->Position, glm::vec2(270, 240));  // 540x960 screen
  EXPECT_EQ(Input(scene).FindPointer(1)->Position, glm::vec2(10, 20));

  // Together with the first frame this plays frames 0 to 12, and frame 12 is 0.2 s, where the
  // glide that began at 0.1 s ends.
  Frames(12);  // the glide from x 270 to 540 ends at 0.2 s
  EXPECT_EQ(Input(scene).FindPointer(0)->Position, glm::vec2(540, 240));
  const auto moves = Of(PointerPhase::Move);
  ASSERT_GE(moves.size(), 3u);
  EXPECT_GT(moves[0].Event.Position.x, 270);
  EXPECT_LT(moves[0].Event.Position.x, 540);

  // Goes on to frame 22, past the lift and the cancel at 0.3 s, which is frame 18.
  Frames(10);
  EXPECT_FALSE(Input(scene).AnyPointerDown());
  ASSERT_EQ(Of(PointerPhase::Up).size(), 1u);
  EXPECT_EQ(Of(PointerPhase::Up)[0].Event.Position, glm::vec2(540, 240));  // its last position
  ASSERT_EQ(Of(PointerPhase::Cancel).size(), 1u);
  EXPECT_EQ(Of(PointerPhase::Cancel)[0].Event.FingerId, 1);
}

TEST_F(ScriptedInputTest, ZeroLengthDragsAndLengthOfAScript) {
  ScriptedInput script = Parse(R"({"touches": [
      {"time": 0.2, "action": "drag", "from": [0, 0], "to": [50, 50], "duration": 0},
      {"time": 0.5, "action": "tap", "x": 1, "y": 1, "hold": 0.25}]})");
  // The length is the latest end among the touches: the drag ends at 0.2 s, the tap at 0.5 + 0.25
  // = 0.75 s. It is read before the script is moved away.
  EXPECT_DOUBLE_EQ(script.Length(), 0.75);
  PlayScriptedInput(scene, std::move(script));
  // Thirteen frames are 0 to 12, and 0.2 s falls on frame 12. The tap on frame 30 is not reached,
  // so only the drag's events are heard.
  Frames(13);
  EXPECT_EQ(heard.size(), 3u);  // down, move to the end, up, all on frame 12
  for (const auto& h : heard) EXPECT_EQ(h.Frame, 12);
}

TEST_F(ScriptedInputTest, LoadsAFile) {
  const auto path = std::filesystem::temp_directory_path() / "springjab_scripted_input_test.json";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the loader opens the file.
  std::ofstream(path)
      << R"({"touches": [{"time": 0, "action": "tap", "x": 5, "y": 6, "hold": 0}]})";
  auto script = LoadScriptedInput(path.string(), scene.GetLog());
  std::filesystem::remove(path);
  ASSERT_TRUE(script.has_value());
  EXPECT_EQ(script->SourceName, path.string());
  PlayScriptedInput(scene, std::move(*script));
  Frames(1);
  // With a hold of 0 the tap goes down and lifts within the one frame that is run.
  EXPECT_EQ(heard.size(), 2u);
}

// A script with one mistake and the text its log line must contain. The entries are string
// literals, so the plain pointers stay valid for the whole run.
struct BadCase {
  const char* Text;
  const char* Expected;  // the part of the log line that names the problem
};

// Joins the scripted-input fixture with a test parameter, so that each case starts with a fresh
// scene and an empty log.
class ScriptedInputBadFileTest : public ScriptedInputTest,
                                 public testing::WithParamInterface<BadCase> {};

TEST_P(ScriptedInputBadFileTest, NamesTheFileAndFieldAndPlaysNothing) {
  auto script = ParseScriptedInput(GetParam().Text, "bad.json", scene.GetLog());
  EXPECT_FALSE(script.has_value());
  // Exactly one line: a mistake is reported once, with no follow-up complaints. As an ASSERT it
  // also guards the index below.
  ASSERT_EQ(capture.Lines().size(), 1u);
  const std::string& line = capture.Lines()[0];
  EXPECT_NE(line.find("bad.json"), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().Expected), std::string::npos) << line;
}

// The number cases differ in where they go wrong. 1e300 fits a double and fails the range check,
// while 1e309 is beyond a double and gets its own message. 1e39 is beyond a float, and 4294967296
// is 2^32, which would wrap to finger 0 if cut to 32 bits before the check. Paths count from zero,
// so `touches[1].x` is the second touch.
INSTANTIATE_TEST_SUITE_P(
    ScriptedInput, ScriptedInputBadFileTest,
    testing::Values(
        BadCase{"{\"touches\": [", "not valid JSON"}, BadCase{"[1, 2]", "(top level)"},
        BadCase{"{}", "touches: missing"},
        BadCase{R"({"touches": {"time": 1}})", "touches: expected a list"},
        BadCase{
            R"({"touches": [{"time": 0, "action": "tap", "x": 1, "y": 1}, {"time": 1, "action": "tap", "y": 2}]})",
            "touches[1].x: missing"},
        BadCase{R"({"touches": [{"time": 0, "action": "jab", "x": 1, "y": 1}]})",
                "touches[0].action: expected one of \"tap\", \"drag\", \"down\", \"move\", "
                "\"up\", \"cancel\", got \"jab\""},
        BadCase{R"({"touches": [{"time": -1, "action": "down", "x": 1, "y": 1}]})",
                "touches[0].time: expected a number in 0..3600, got -1"},
        BadCase{
            R"({"touches": [{"time": 0, "action": "drag", "from": [1, 1], "to": [2, 2], "durtion": 1}]})",
            "touches[0].durtion: unknown field (did you mean duration?)"},
        BadCase{R"({"touches": [{"time": 0, "action": "drag", "from": [1], "to": [2, 2]}]})",
                "touches[0].from: expected a list of 2 entries, got 1"},
        BadCase{R"({"touches": [{"time": 0, "action": "down", "x": "1", "y": 1}]})",
                "touches[0].x: expected a number"},
        BadCase{R"({"touches": [{"time": 0, "action": "down", "x": 1, "y": 1, "finger": 1.5}]})",
                "touches[0].finger: expected a whole number"},
        BadCase{R"({"touches": [{"time": 0, "action": "up", "x": 1}]})", "touches[0].y: missing"},
        BadCase{R"({"unit": "inches", "touches": []})",
                "unit: expected one of \"pixels\", \"screen\", got \"inches\""},
        BadCase{R"({"touches": [{"time": 1e300, "action": "down", "x": 1, "y": 1}]})",
                "touches[0].time: expected a number in 0..3600, got 1e300"},
        BadCase{R"({"touches": [{"time": 1e309, "action": "down", "x": 1, "y": 1}]})",
                "touches[0].time: 1e309 is too large a number to read"},
        BadCase{R"({"touches": [{"time": 0, "action": "down", "x": 1e39, "y": 1}]})",
                "touches[0].x: expected a number in -100000..100000, got 1e39"},
        BadCase{R"({"touches": [{"time": 0, "action": "drag", "from": [0, 0], "to": [1, "2"]}]})",
                "touches[0].to[1]: expected a number"},
        BadCase{R"({"touches": [{"time": 0, "action": "tap", "x": 1, "y": 1, "hold": 1e30}]})",
                "touches[0].hold: expected a number in 0..3600, got 1e30"},
        BadCase{R"({"touches": [{"time": 0, "action": "up", "finger": 4294967296}]})",
                "touches[0].finger: expected a whole number in 0..1000, got 4294967296"},
        BadCase{R"({"touches": [{"time": 0, "action": "up", "unit": 1}]})",
                "touches[0].unit: expected one of \"pixels\", \"screen\", got 1"},
        BadCase{R"({"touches": [{"time": 0, "action": "up"}], "Touches": []})",
                "Touches: unknown field (did you mean touches?)"},
        BadCase{R"({"description": 5, "touches": []})", "description: expected a text"}));

TEST_F(ScriptedInputTest, TheShippedScriptLoadsWithoutALine) {
  auto script =
      LoadScriptedInput((AssetsDirectory() / "input" / "sandbox_punches.json").string(),
                        scene.GetLog());
  ASSERT_TRUE(script.has_value());
  EXPECT_EQ(script->Actions.size(), 11u);
  // A file from the assets directory is named relative to it, unlike the temporary file above,
  // which keeps its full path.
  EXPECT_EQ(script->SourceName, "input/sandbox_punches.json");
  // The streamed `front()` is evaluated only when the expectation fails, which is when there is a
  // line to show.
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
}

TEST_F(ScriptedInputTest, AMissingFileIsNamed) {
  // A file that cannot be opened gives the same empty result as one that cannot be parsed, so a
  // caller has one failure to handle and the log tells which it was.
  EXPECT_FALSE(LoadScriptedInput("/nonexistent/touches.json", scene.GetLog()).has_value());
  EXPECT_TRUE(capture.Contains("/nonexistent/touches.json: cannot be read"));
}

}  // namespace
}  // namespace sj
