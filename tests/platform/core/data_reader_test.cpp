// The shared data reader: text that is not JSON never throws, numbers are checked in the type
// they are stored in, every line names the file and the field, unknown keys point at the key
// they resemble, and data paths stay inside their folder.
#include "platform/core/data_reader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "platform/core/assets_directory.h"
#include "platform/core/data_files.h"
#include "platform/core/log.h"

namespace sj {
namespace {

namespace fs = std::filesystem;

// Both ends count as in range. The ends also appear in the messages, as 0.01..1000 and 0..1000, so
// a change here must be carried over to the expected texts in the tests below.
constexpr DataRange<float> kStiffness{0.01f, 1000.f};
constexpr DataRange<int> kFinger{0, 1000};

// Finds a part of a line anywhere in the list, so a test can check one message without fixing its
// place or its full wording. On a reader with no messages it is false, which also satisfies an
// EXPECT_FALSE.
bool AnyLineHas(const DataReader& reader, const std::string& text) {
  for (const DataMessage& m : reader.Messages())
    if (m.Line.find(text) != std::string::npos) return true;
  return false;
}

std::string AllLines(const DataReader& reader) {
  std::string out;
  for (const DataMessage& m : reader.Messages()) out += m.Line + "\n";
  return out;
}

// --- Text that is not data ---------------------------------------------------------------------

struct BadText {
  const char* Name;
  // A std::string and not a C string, since the Binary case starts with a zero byte. Its length of
  // 3 is given by hand; read as a C string it would end at once and repeat the Empty case.
  std::string Text;
  const char* Expected;  // in the one line, after the file's name
};

class DataReaderBadTextTest : public testing::TestWithParam<BadText> {};

// Each bad text must give one Error message built from three parts: the file's name, the problem,
// and the reader's second constructor argument as the ending that tells what follows from it.
TEST_P(DataReaderBadTextTest, IsOneErrorLineAndNoRoot) {
  DataReader reader("gloves/test.json", "glove kind rejected");
  // The macros are nested so that a single call to Parse is checked both for its result and for
  // throwing.
  EXPECT_NO_THROW(EXPECT_FALSE(reader.Parse(GetParam().Text)));
  // Root may be asked for even after a failed parse; it then gives a field that is not present.
  EXPECT_FALSE(reader.Root().Present());
  EXPECT_TRUE(reader.Failed());
  // Stops the case when the list is empty, because the first message is taken by index next.
  ASSERT_EQ(reader.Messages().size(), 1u) << AllLines(reader);
  const DataMessage& m = reader.Messages()[0];
  EXPECT_EQ(m.Level, LogLevel::Error);
  EXPECT_TRUE(m.Line.starts_with("gloves/test.json: ")) << m.Line;
  EXPECT_NE(m.Line.find(GetParam().Expected), std::string::npos) << m.Line;
  EXPECT_TRUE(m.Line.ends_with("; glove kind rejected")) << m.Line;
  EXPECT_EQ(m.Line.find('\n'), std::string::npos) << "one line";
}

// The Cut text is six characters long, so its end is met at column 7. 1e309 is well-formed JSON
// but lies above the largest double, about 1.8e308, and it sits in the third entry, hence
// Swing[2]. TooDeep nests 100 lists against a limit of 64.
INSTANTIATE_TEST_SUITE_P(
    Texts, DataReaderBadTextTest,
    testing::Values(BadText{"Empty", "", "not valid JSON"},
                    BadText{"Cut", R"({"K": )", "not valid JSON (line 1, column 7"},
                    BadText{"TrailingText", R"({"K": 1} x)", "not valid JSON"},
                    BadText{"NotUtf8", "{\"Name\": \"\xff\xfe\"}", "not valid JSON"},
                    BadText{"Binary", std::string("\0\x01\x02", 3), "not valid JSON"},
                    // A double cannot hold these: the parse stops there, and the line says where.
                    BadText{"DoubleOverflow", R"({"Swing": [{"K": 1}, {"K": 2}, {"K": 1e309}]})",
                            "Swing[2].K: 1e309 is too large a number to read"},
                    BadText{"NegativeOverflow", R"({"Attack": -1e400})",
                            "Attack: -1e400 is too large"},
                    BadText{"TooDeep", std::string(100, '[') + std::string(100, ']'),
                            "nested deeper than 64 levels"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A repeated key keeps its first place and takes its last value: b stays ahead of a in Members,
// yet reads 2.5 and not 1. The repeat is a warning, so Failed stays false.
TEST(DataReaderTest, ParsesKeysInFileOrderAndWarnsOfRepeatedKeys) {
  DataReader reader("test.json");
  ASSERT_TRUE(reader.Parse(R"({"b": 1, "a": [true, null, "x"], "b": 2.5})"));
  const DataField root = reader.Root();
  ASSERT_EQ(root.Members().size(), 2u);
  EXPECT_EQ(root.Members()[0].Key(), "b");
  EXPECT_EQ(root.Members()[1].Key(), "a");
  EXPECT_EQ(root["b"].Number(DataRange<double>{0, 10}), 2.5) << "the last one counts";
  EXPECT_EQ(root["a"][2].Text({0, 10}), "x");
  EXPECT_EQ(root["a"][2].Path(), "a[2]");
  EXPECT_TRUE(root["a"][1].Present()) << "null is a value";
  // An index past the end of the list gives an absent field, unlike the null at index 1, which is
  // present.
  EXPECT_FALSE(root["a"][3].Present());
  EXPECT_FALSE(reader.Failed());
  EXPECT_TRUE(AnyLineHas(reader, "test.json: b: given twice; the last one counts"));
}

// --- Numbers in the type they are stored in ----------------------------------------------------

struct NumberCase {
  const char* Name;
  const char* Value;  // the text of field "v"
  bool Integer;       // read as an int in kFinger, else a float in kStiffness
  const char* Got;    // empty: accepted
};

class DataReaderNumberTest : public testing::TestWithParam<NumberCase> {};

// An accepted value must leave no message at all. A refused one must give exactly one line,
// compared in full, so the wording, the path, the range and the echoed value are all pinned.
TEST_P(DataReaderNumberTest, ChecksTheConvertedValue) {
  const NumberCase c = GetParam();
  DataReader reader("gloves/ice_gloves.json");
  // Two empty objects push the tested one to index 2, so the path has to carry an index as well as
  // names. The value is pasted in as raw JSON, which is why the text case brings its own quotes.
  ASSERT_TRUE(reader.Parse(std::string(R"({"Swing": [{}, {}, {"v": )") + c.Value + "}]}"));
  const DataField field = reader.Root()["Swing"][2]["v"];
  // The two reads give optionals of different types, so each is reduced to whether it holds a
  // value.
  const bool read =
      c.Integer ? field.Number(kFinger).has_value() : field.Number(kStiffness).has_value();
  // An accepted case has an empty text in Got, so its first character is the closing zero.
  if (!*c.Got) {
    EXPECT_TRUE(read) << AllLines(reader);
    EXPECT_TRUE(reader.Messages().empty());
    return;
  }
  EXPECT_FALSE(read);
  ASSERT_EQ(reader.Messages().size(), 1u);
  // The two number types differ in wording, "a whole number" against "a number". Nothing follows
  // the echoed value because this reader was made without a second argument.
  const std::string expected =
      c.Integer
          ? std::string(
                "gloves/ice_gloves.json: Swing[2].v: expected a whole number in 0..1000, got ")
          : std::string(
                "gloves/ice_gloves.json: Swing[2].v: expected a number in 0.01..1000, got ");
  EXPECT_EQ(reader.Messages()[0].Line, expected + c.Got);
}

// 1e39 is a fine double but above the largest float, about 3.4e38, and 1e-60 turns into 0 as a
// float, below 0.01. 4294967297 is 2^32 + 1, which would become 1 and pass as a finger if cut to
// 32 bits before the check. 3.0 is refused as an int for how it is written, and the echoed text
// keeps the file's spelling.
INSTANTIATE_TEST_SUITE_P(
    Numbers, DataReaderNumberTest,
    testing::Values(
        NumberCase{"FloatInRange", "2.5", false, ""},
        NumberCase{"WholeNumberAsFloat", "30", false, ""},
        NumberCase{"Tiny", "1e-30", false, "1e-30"}, NumberCase{"Huge", "1e30", false, "1e30"},
        NumberCase{"FiniteDoubleButNoFloat", "1e39", false, "1e39"},
        NumberCase{"UnderflowsToZero", "1e-60", false, "1e-60"},
        NumberCase{"Text", R"("stiff")", false, R"("stiff")"},
        NumberCase{"Bool", "true", false, "true"}, NumberCase{"List", "[1]", false, "a list"},
        NumberCase{"IntInRange", "7", true, ""}, NumberCase{"Fraction", "1.5", true, "1.5"},
        NumberCase{"WholeWrittenAsReal", "3.0", true, "3.0"},
        NumberCase{"Negative", "-1", true, "-1"},
        NumberCase{"WrapsTo32Bits", "4294967297", true, "4294967297"},
        NumberCase{"BeyondInt64", "18446744073709551615", true, "18446744073709551615"},
        NumberCase{"BeyondUint64", "123456789012345678901234", true, "123456789012345678901234"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DataReaderTest, RangeEndsAreIncludedAfterConversion) {
  DataReader reader("test.json");
  ASSERT_TRUE(reader.Parse(R"({"lo": 0.01, "hi": 1000, "big": 9007199254740993})"));
  EXPECT_EQ(reader.Root()["lo"].Number(kStiffness), 0.01f);
  EXPECT_EQ(reader.Root()["hi"].Number(kStiffness), 1000.f);
  const DataRange<std::int64_t> wide{0, std::numeric_limits<std::int64_t>::max()};
  // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; read by way of a
  // double it would come back as 9007199254740992.
  EXPECT_EQ(reader.Root()["big"].Number(wide), 9007199254740993) << "no trip through a double";
  EXPECT_TRUE(reader.Messages().empty()) << AllLines(reader);
}

// Sets three ways of reading side by side: NumberOr falls back for a missing field, Keep leaves
// the variable as it was and warns about a bad value, and Number makes a missing field an error.
// The Keep calls come first so that Failed can be seen false before the errors are added.
TEST(DataReaderTest, RequiredOptionalAndKeptFields) {
  DataReader reader("camera/shake.json", "shake left out");
  ASSERT_TRUE(reader.Parse(R"({"Decay": -1, "Loop": 1, "Name": 5})"));
  const DataField root = reader.Root();

  EXPECT_EQ(root["Attack"].NumberOr(0.5f, kStiffness), 0.5f) << "missing: the fallback, silently";
  EXPECT_TRUE(reader.Messages().empty());

  float decay = 0.3f;
  root["Decay"].Keep(decay, DataRange<float>{0.f, 10.f});
  // The file's 1 would also give true if numbers passed for bools, so the message checked below is
  // what shows that it was refused.
  bool loop = true;
  root["Loop"].Keep(loop);
  std::string name = "Medium";
  root["Name"].Keep(name, {1, 64});
  EXPECT_EQ(decay, 0.3f);
  EXPECT_TRUE(loop);
  EXPECT_EQ(name, "Medium");
  EXPECT_FALSE(reader.Failed()) << "a kept default is a warning";
  ASSERT_EQ(reader.Messages().size(), 3u);
  EXPECT_EQ(reader.Messages()[0].Level, LogLevel::Warning);
  EXPECT_EQ(reader.Messages()[0].Line,
            "camera/shake.json: Decay: expected a number in 0..10, got -1; using the default 0.3");
  EXPECT_TRUE(AnyLineHas(reader, "Loop: expected true or false, got 1; using the default true"));
  EXPECT_TRUE(AnyLineHas(reader, "Name: expected a text of 1..64 characters, got 5"));

  EXPECT_FALSE(root["Sustain"].Number(kStiffness));
  // The fallback of 1 covers absence alone. Decay is there with -1, outside 0..10, so the result
  // is empty rather than 1.
  EXPECT_FALSE(root["Decay"].NumberOr(1.f, DataRange<float>{0.f, 10.f})) << "present and bad";
  EXPECT_TRUE(reader.Failed());
  EXPECT_TRUE(AnyLineHas(
      reader,
      "camera/shake.json: Sustain: missing (expected a number in 0.01..1000); shake left out"));
}

// Goes through the readers for other kinds of value. Each refusal gives an empty result, and the
// message says both what was expected and what was found.
TEST(DataReaderTest, TextsChoicesAndContainers) {
  DataReader reader("input/test.json");
  ASSERT_TRUE(reader.Parse(R"({"unit": "pixles", "name": "", "touches": {"time": 1},
                               "long": "0123456789012345678901234567890123456789012345\nx"})"));
  const DataField root = reader.Root();
  EXPECT_FALSE(root["unit"].Choice({"pixels", "screen"}));
  // The fallback and the result are positions in the list of choices, so 1 stands for "screen".
  EXPECT_EQ(root["mode"].ChoiceOr(1, {"pixels", "screen"}), 1u);
  EXPECT_FALSE(root["name"].Text({1, 64}));
  // The 46 digits, the escaped line break as one character and the x make 48.
  EXPECT_EQ(root["long"].Text({0, 100})->size(), 48u);
  EXPECT_FALSE(root["long"].Text({0, 10}));
  EXPECT_FALSE(root["touches"].List({0, 100}));
  EXPECT_FALSE(root["missing"].Object());
  EXPECT_TRUE(root.Object());
  EXPECT_TRUE(AnyLineHas(
      reader, R"(unit: expected one of "pixels", "screen", got "pixles" (did you mean pixels?))"));
  EXPECT_TRUE(AnyLineHas(reader, R"(name: expected a text of 1..64 characters, got "")"));
  // The echoed text stops after 40 characters and ends in dots, still inside the quotes.
  EXPECT_TRUE(AnyLineHas(reader, R"(got "0123456789012345678901234567890123456789...")"))
      << "a long text is cut short in messages";
  EXPECT_TRUE(AnyLineHas(reader, "touches: expected a list of 0..100 entries, got an object"));
  EXPECT_TRUE(AnyLineHas(reader, "missing: missing (expected an object)"));
  for (const DataMessage& m : reader.Messages())
    EXPECT_EQ(m.Line.find('\n'), std::string::npos) << m.Line;

  // The outermost value has no key to name, so its path is written as (top level). For a list of
  // the wrong length the message gives the number of entries found, here 3.
  DataReader lists("list.json");
  ASSERT_TRUE(lists.Parse("[1, 2, 3]"));
  EXPECT_FALSE(lists.Root().List({0, 2}));
  EXPECT_TRUE(AnyLineHas(lists, "list.json: (top level): expected a list of 0..2 entries, got 3"));
}

// --- Unknown keys ------------------------------------------------------------------------------

TEST(DataReaderTest, UnknownKeysNameTheKeyTheyResemble) {
  DataReader reader("gloves/ice_gloves.json");
  ASSERT_TRUE(reader.Parse(R"({"MaxDamagePercentage": 1, "k": 2, "Colour": 3, "Why": "",
                               "Touches": [{"durtion": 1, "z": 0}]})"));
  const DataField root = reader.Root();
  // Names count exactly as listed here, so MaxDamagePercentage in the file is unknown beside the
  // listed MaxDamagePercantage. The call checks this object's own keys; those inside Touches need
  // the separate call below, which also turns their warnings into errors.
  root.KnownKeys({"MinDamagePercantage", "MaxDamagePercantage", "K", "Why"});
  root["Touches"][0].KnownKeys({"duration", "x"}, UnknownKeys::Refuse);
  EXPECT_TRUE(AnyLineHas(reader,
                         "gloves/ice_gloves.json: MaxDamagePercentage: unknown field "
                         "(did you mean MaxDamagePercantage?)"));
  EXPECT_TRUE(AnyLineHas(reader, "k: unknown field (did you mean K?)"));
  // Colour is still reported, but without a suggestion, as no listed key comes close to it.
  EXPECT_FALSE(AnyLineHas(reader, "Colour: unknown field (did you mean"));
  EXPECT_TRUE(AnyLineHas(reader, "Touches[0].durtion: unknown field (did you mean duration?)"));
  EXPECT_TRUE(AnyLineHas(reader, "Touches[0].z: unknown field"));
  EXPECT_FALSE(AnyLineHas(reader, "did you mean x")) << "one letter is no slip of another";
  EXPECT_FALSE(AnyLineHas(reader, "Why"));
  // The first call reports MaxDamagePercentage, k, Colour and also Touches, which is not in its
  // list; the second adds durtion and z. Message 5 is therefore z, from the call with Refuse.
  ASSERT_EQ(reader.Messages().size(), 6u) << AllLines(reader);
  EXPECT_EQ(reader.Messages()[0].Level, LogLevel::Warning);
  EXPECT_EQ(reader.Messages()[5].Level, LogLevel::Error) << "refused in that object";
}

// An empty result means that nothing is close enough. InitalVelocty lacks two letters and is still
// matched, and a difference in case does not prevent a match, while Mitten is too far from all
// three names.
TEST(DataReaderTest, ClosestNameAllowsAFewSlips) {
  const std::vector<std::string_view> names{"LeftGlove", "RightGlove", "InitialVelocity"};
  EXPECT_EQ(ClosestName("LeftGlov", names), "LeftGlove");
  EXPECT_EQ(ClosestName("rightglove", names), "RightGlove");
  EXPECT_EQ(ClosestName("InitalVelocty", names), "InitialVelocity");
  EXPECT_EQ(ClosestName("Mitten", names), "");
  EXPECT_EQ(ClosestName("", names), "");
}

// --- Many faults, and the log ------------------------------------------------------------------

TEST(DataReaderTest, AFileFullOfFaultsLogsAFewLinesAndACount) {
  std::string text = "{";
  // Writes the keys x0 to x4999, with a comma before each one but the first.
  for (int i = 0; i < 5000; ++i) text += (i ? ",\"x" : "\"x") + std::to_string(i) + "\": 0";
  text += "}";
  DataReader reader("big.json", "file skipped");
  ASSERT_TRUE(reader.Parse(text));
  reader.Root().KnownKeys({"a"}, UnknownKeys::Refuse);
  // Of the 5000 unknown keys 4960 are later counted as not shown, which leaves 40 kept messages. A
  // change to MAX_MESSAGES therefore changes the number expected in the last line.
  EXPECT_EQ(reader.Messages().size(), DataReader::MAX_MESSAGES);
  Log log;
  log.SetStderr(false);
  LogCapture capture(log);
  reader.LogTo(log);
  // The extra line is the count, and it comes after the kept messages.
  ASSERT_EQ(capture.Lines().size(), DataReader::MAX_MESSAGES + 1);
  EXPECT_NE(capture.Lines().back().find("big.json: 4960 more problems not shown"),
            std::string::npos)
      << capture.Lines().back();
  EXPECT_TRUE(capture.Lines().front().starts_with("error: big.json: x0: unknown field"))
      << capture.Lines().front();
}

// --- Writing -----------------------------------------------------------------------------------

TEST(DataReaderTest, WrittenTextReadsBackTheSame) {
  DataValue value = DataValue::Object();
  value.Set("name", DataValue::Text("say \"hi\"\n"));
  value.Set("mode", DataValue::Integer(1));
  // Set gives back a reference to the stored list, so the Append calls fill the one inside value
  // and not a copy.
  DataValue& keys = value.Set("keys", DataValue::List());
  keys.Append(DataValue::Number(0.25));
  keys.Append(DataValue::Bool(false));
  keys.Append(DataValue());
  const std::string text = WriteDataText(value);
  // Sorted keys would put mode ahead of name, so this order has to come from the Set calls.
  EXPECT_LT(text.find("name"), text.find("mode")) << "keys in the order they were set: " << text;
  DataReader reader("written.json");
  ASSERT_TRUE(reader.Parse(text)) << text;
  EXPECT_EQ(reader.Root()["name"].Text({0, 100}), "say \"hi\"\n");
  EXPECT_EQ(reader.Root()["mode"].Number(DataRange<int>{0, 1}), 1);
  EXPECT_EQ(reader.Root()["keys"][0].Number(DataRange<double>{0, 1}), 0.25);
  EXPECT_EQ(WriteDataText(DataValue::Text("bad \xff byte")).find('\xff'), std::string::npos)
      << "bad UTF-8 is replaced, not thrown";
}

// --- Files and paths ---------------------------------------------------------------------------

class DataFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "springjab-data-XXXXXX").string();
    // mkdtemp writes the real folder name over the X's in place, so the pattern must be a
    // modifiable string and root can be set from it only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    folder = root / "assets";
    fs::create_directories(folder / "skins");
    std::ofstream(folder / "skins" / "red.json") << "{}";
    // Lies one level above the assets folder, so the refused paths below lead to a file that
    // really exists and cannot be turned down merely for being missing.
    std::ofstream(root / "secret.json") << "{}";
  }
  // remove_all deletes a symbolic link itself and does not follow it, so the link back up to root
  // made in the path test does not send it round in circles.
  void TearDown() override { fs::remove_all(root); }

  fs::path root;
  fs::path folder;
};

TEST_F(DataFilesTest, PathsStayInsideTheirFolder) {
  // The first link leaves the folder as a file, the second as a folder in the middle of a path, so
  // up/secret.json holds no ".." to give it away. The third points back inside and must be
  // accepted.
  fs::create_symlink(root / "secret.json", folder / "out.json");
  fs::create_directory_symlink(root, folder / "up");
  fs::create_symlink(folder / "skins" / "red.json", folder / "alias.json");

  std::string problem;
  EXPECT_EQ(ResolveDataPath(folder, "skins/red.json", problem), folder / "skins" / "red.json");
  EXPECT_EQ(ResolveDataPath(folder, "skins/new.json", problem), folder / "skins" / "new.json")
      << "a file still to be written";
  EXPECT_TRUE(ResolveDataPath(folder, "alias.json", problem)) << "a link inside is fine";
  struct Refused {
    // A std::string so that the last case keeps its zero byte: the nine characters of red, the
    // zero and .json. As a C string it would be just "red".
    std::string Name;
    const char* Problem;
  };
  // The steps up are weighed against the steps down: skins/../../secret.json goes down one folder
  // and up two, so it ends outside.
  for (const Refused& r :
       {Refused{"../secret.json", "leaves its folder"},
        Refused{"skins/../../secret.json", "leaves its folder"},
        Refused{(root / "secret.json").string(), "is an absolute path"},
        Refused{"out.json", "leads out of its folder through a link"},
        Refused{"up/secret.json", "leads out of its folder through a link"},
        Refused{"", "is empty"}, Refused{std::string("red\0.json", 9), "control characters"}}) {
    SCOPED_TRACE(r.Name);
    // Emptied for each case, so that a text left by the one before cannot satisfy the search
    // below.
    problem.clear();
    EXPECT_FALSE(ResolveDataPath(folder, r.Name, problem));
    EXPECT_NE(problem.find(r.Problem), std::string::npos) << problem;
  }
}

// FileIn resolves the field's text against the folder and reports a refusal like any other bad
// field, with the file, the field's path and the value in front of the problem.
TEST_F(DataFilesTest, AFieldNamingAFileIsCheckedToo) {
  DataReader reader("levels/arena_03.json", "level left out");
  ASSERT_TRUE(reader.Parse(R"({"Skin": "skins/red.json", "Music": "../../etc/passwd"})"));
  EXPECT_EQ(reader.Root()["Skin"].FileIn(folder), folder / "skins" / "red.json");
  EXPECT_FALSE(reader.Root()["Music"].FileIn(folder));
  EXPECT_TRUE(
      AnyLineHas(reader, R"(levels/arena_03.json: Music: "../../etc/passwd" leaves its folder)"))
      << AllLines(reader);
}

TEST_F(DataFilesTest, ReadsFilesAndRefusesWhatIsNoDataFile) {
  std::string problem;
  EXPECT_EQ(ReadDataFile(folder / "skins" / "red.json", problem), "{}");
  EXPECT_FALSE(ReadDataFile(folder / "missing.json", problem));
  EXPECT_NE(problem.find("cannot be read"), std::string::npos) << problem;
  EXPECT_FALSE(ReadDataFile(folder / "skins", problem));
  // Compared as a whole, which also shows that the problem text is replaced on each failure and
  // not added to the one before.
  EXPECT_EQ(problem, "is not a file");
  const fs::path huge = folder / "huge.json";
  // resize_file needs an existing file, so one byte is written first; the temporary stream closes
  // at the end of this statement.
  std::ofstream(huge).put(' ');
  fs::resize_file(huge, MAX_DATA_FILE_BYTES + 1);  // sparse: costs no disk
  EXPECT_FALSE(ReadDataFile(huge, problem));
  EXPECT_NE(problem.find("larger than"), std::string::npos) << problem;
}

// A path outside the assets folder comes back unchanged, and so does a relative one, which is not
// completed from the current folder.
TEST(DataFileNameTest, IsRelativeToTheAssetsFolderWhenInside) {
  EXPECT_EQ(DataFileName(AssetsDirectory() / "gloves" / "ice_gloves.json"),
            "gloves/ice_gloves.json");
  EXPECT_EQ(DataFileName("/tmp/x/ice_gloves.json"), "/tmp/x/ice_gloves.json");
  EXPECT_EQ(DataFileName("dir/Idle.json"), "dir/Idle.json");
}

}  // namespace
}  // namespace sj
