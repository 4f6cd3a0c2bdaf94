/*
 * Runs the localization manager over small tables written to a temporary folder, from choosing the
 * language to the text and font on a label. A test writes its tables first and then calls Start,
 * whose single frame makes the manager load a language; later loads are asked for directly.
 * Fallback to English works at two levels, for a whole table and for a single key. The end of the
 * file checks the glyphs collected for the font and the filling of {0} markers.
 */
#include "game/localization/localization_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "game/localization/localization_text_setter_behaviour.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/devices/device_language.h"
#include "platform/ui/ui_font.h"
#include "platform/ui/ui_graphics.h"

namespace sj {
namespace {

constexpr const char* kEnglish = R"({"level": "Level", "best_score": "Best: {0}", "back": "Back"})";
constexpr const char* kFrench = R"({"level": "Niveau", "best_score": "Record : {0}", "back": "Retour"})";
constexpr const char* kJapanese = R"({"level": "レベル", "best_score": "ベスト：{0}", "back": "戻る"})";

// A scene with a folder of language tables the test writes, and the manager over them.
class LocalizationTest : public testing::Test {
 protected:
  LocalizationTest() : capture(scene.GetLog()) {
    // The test's name keeps the folders of different tests apart. A parameterised test has a slash
    // in its name, which makes a nested folder, so create_directories is needed rather than
    // create_directory.
    folder = std::filesystem::temp_directory_path() /
             ("springjab-lang-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, since a leftover table would change
    // which language loads.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  ~LocalizationTest() override { std::filesystem::remove_all(folder); }

  void Write(const std::string& language, const std::string& text) {
    std::ofstream(folder / (language + ".json"), std::ios::binary) << text;
  }

  // The manager on a device set to `device`, after its first frame.
  LocalizationManager& Start(const std::string& device) {
    // The device language, the folder and the subscription are all in place before the frame runs,
    // because the load happens in that frame. A later subscription would miss the first load and
    // leave the count at 0.
    DeviceLanguage(scene).Name = device;
    manager = &scene.CreateObject("Localization").AddComponent<LocalizationManager>();
    manager->TablesFolder = folder;
    manager->OnLoadLanguage.Subscribe([this] { ++loads; });
    scene.RunFrame(1.f / 60.f);
    return *manager;
  }

  // As a template builds it: the key is set before the setter's creation step.
  UiText& Label(const std::string& key, float outline) {
    scene.BeginCreation();
    SceneObject& object = scene.CreateObject("Label " + key);
    UiText& text = object.AddComponent<UiText>();
    // The outline is set inside the creation block as well, since the setter chooses the font by
    // it.
    text.OutlineWidth = outline;
    object.AddComponent<LocalizationTextSetterBehaviour>().TextField = key;
    scene.EndCreation();
    return text;
  }

  // The scene is declared before the capture because the capture is built on the scene's log;
  // members are built in this order and destroyed in reverse.
  Scene scene;
  LogCapture capture;
  std::filesystem::path folder;
  LocalizationManager* manager = nullptr;
  int loads = 0;
};

// One row of the selection test: what the device says, which tables exist beside English, and what
// must come out.
struct Selection {
  const char* Device;
  bool HasFrench;
  bool HasJapanese;
  const char* Loaded;     // the language in use afterwards
  const char* Level;      // GetText("level")
  const char* LogLine;    // a line that must be logged ("" for none)
};

class LanguageSelectionTest : public LocalizationTest, public testing::WithParamInterface<Selection> {};

TEST_P(LanguageSelectionTest, TheDeviceLanguageOrEnglishIsLoaded) {
  const Selection& c = GetParam();
  Write("English", kEnglish);
  if (c.HasFrench) Write("French", kFrench);
  if (c.HasJapanese) Write("Japanese", kJapanese);
  LocalizationManager& m = Start(c.Device);
  EXPECT_TRUE(m.LanguageIsLoad);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(m.CurrentLanguage(), c.Loaded);
  EXPECT_EQ(m.GetText("level"), c.Level);
  // An empty LogLine starts with the terminating zero, so rows without an expected line skip this
  // check.
  if (*c.LogLine) {
    EXPECT_TRUE(capture.Contains(c.LogLine)) << c.LogLine;
  }
}

// gtest needs a unique name for each row and accepts only letters, digits and underscores; the
// index keeps names apart when two rows share a device and a table flag.
std::string SelectionName(const testing::TestParamInfo<Selection>& info) {
  return std::string(info.param.Device) + (info.param.HasJapanese ? "WithItsTable" : "WithoutItsTable") +
         std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, LanguageSelectionTest,
    testing::Values(Selection{"French", true, false, "French", "Niveau", ""},
                    Selection{"Japanese", true, true, "Japanese", "レベル", ""},
                    Selection{"English", true, true, "English", "Level", ""},
                    // No table for the device's language: English, said once, rather than blanks.
                    Selection{"Japanese", true, false, "English", "Level",
                              "filePath == null: no table for Japanese"},
                    Selection{"Unknown", true, true, "English", "Level", "using English"}),
    SelectionName);

// The fallback has nothing to fall back to here: neither German nor English has a file. The load
// event must stay silent, and GetText still returns an empty string.
TEST_F(LocalizationTest, WithoutAnyTableNothingLoadsAndEveryTextIsEmpty) {
  LocalizationManager& m = Start("German");
  EXPECT_FALSE(m.LanguageIsLoad);
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(m.GetText("level"), "");
  EXPECT_TRUE(capture.Contains("no table for English"));
}

TEST_F(LocalizationTest, TheDebugLanguageReplacesTheDeviceLanguage) {
  Write("English", kEnglish);
  Write("French", kFrench);
  LocalizationManager& m = Start("English");
  m.debugLanguage = "French";
  m.TestdDebugLanguage();
  EXPECT_EQ(m.GetText("back"), "Retour");
  // The first load came from the device language in Start, the second from the debug language.
  EXPECT_EQ(loads, 2);
}

TEST_F(LocalizationTest, ATableThatIsNotJsonReadsEnglishAndSaysWhich) {
  Write("English", kEnglish);
  // The text breaks off after a comma, so the whole table is refused, including the member that
  // was complete.
  Write("French", R"({"level": "Niveau", )");
  LocalizationManager& m = Start("French");
  EXPECT_TRUE(m.LanguageIsLoad);
  EXPECT_EQ(m.GetText("level"), "Level");
  EXPECT_TRUE(capture.Contains("French.json")) << "the bad file is named";
}

// Unlike broken JSON, a wrong member costs only itself: the number and the null fall back to
// English, while "back" keeps its French text. "extra" is an array and English has no such key, so
// it reads as empty.
TEST_F(LocalizationTest, AMemberThatIsNotATextFallsBackToEnglishAndNamesTheKey) {
  Write("English", kEnglish);
  Write("French", R"({"level": 12, "best_score": null, "back": "Retour", "extra": ["x"]})");
  LocalizationManager& m = Start("French");
  EXPECT_EQ(m.GetText("level"), "Level");
  EXPECT_EQ(m.GetText("best_score"), "Best: {0}");
  EXPECT_EQ(m.GetText("back"), "Retour");
  EXPECT_EQ(m.GetText("extra"), "");
  // File and key must stand in the same log line; two separate lines would not tell which file the
  // key belongs to.
  bool named = false;
  for (const std::string& line : capture.Lines())
    named = named || (line.find("French.json") != std::string::npos && line.find("level") != std::string::npos);
  EXPECT_TRUE(named) << "a line names the file and the key";
}

// The lookup goes from the loaded table to English to an empty string: "level" stops at the first,
// "back" at the second, and "no_such_key" reaches the end.
TEST_F(LocalizationTest, AKeyNoTableHasIsEmptyAndAKeyOnlyEnglishHasReadsEnglish) {
  Write("English", kEnglish);
  Write("French", R"({"level": "Niveau"})");
  LocalizationManager& m = Start("French");
  EXPECT_EQ(m.GetText("no_such_key"), "");
  EXPECT_EQ(m.GetText("back"), "Back");
  EXPECT_EQ(LocalizedText(scene, "level"), "Niveau");
}

TEST_F(LocalizationTest, ALanguageNameCannotReachOutsideTheTablesFolder) {
  Write("English", kEnglish);
  LocalizationManager& m = Start("English");
  // Joined to the folder, this name would lead to its parent. The manager must keep its language
  // and its texts after such a request.
  m.LoadLanguage("../English");
  EXPECT_EQ(m.CurrentLanguage(), "English");
  EXPECT_EQ(m.GetText("level"), "Level");
}

// The setter's font: Font for outlined texts, FontWithoutOutline for the rest; on any other
// language both become the universal fonts.
TEST_F(LocalizationTest, TheSetterPicksTheFontByOutline) {
  Write("English", kEnglish);
  Write("Japanese", kJapanese);
  DeviceLanguage(scene).Name = "English";
  // Start is not used here because the fonts have to be set on the manager before its creation
  // step, which waits for EndCreation.
  scene.BeginCreation();
  manager = &scene.CreateObject("Localization").AddComponent<LocalizationManager>();
  manager->TablesFolder = folder;
  manager->Font = UiFont::Universal;  // distinct fonts, so the choice shows
  manager->FontWithoutOutline = UiFont::Default;
  scene.EndCreation();
  // Both labels exist before the first frame, so the load in that frame fills them.
  UiText& outlined = Label("level", 4.f);
  UiText& plain = Label("back", 0.f);
  scene.RunFrame(1.f / 60.f);
  EXPECT_EQ(outlined.Text(), "Level");
  EXPECT_EQ(outlined.Font(), UiFont::Universal);
  EXPECT_EQ(plain.Font(), UiFont::Default);

  manager->NewUniversalFont = UiFont::Universal;
  manager->NewUniversalFontWithoutOutline = UiFont::Universal;
  // No frame runs between this load and the checks, so labels must be updated within the call.
  manager->LoadLanguage("Japanese");
  EXPECT_EQ(outlined.Text(), "レベル") << "texts follow a language loaded later";
  EXPECT_EQ(plain.Text(), "戻る");
  EXPECT_EQ(plain.Font(), UiFont::Universal);

  // The universal fonts must not overwrite the manager's own choice for good: the plain label goes
  // from Default to Universal and back to Default.
  manager->LoadLanguage("English");
  EXPECT_EQ(plain.Font(), UiFont::Default) << "English gives back the fonts set on the manager";
}

TEST_F(LocalizationTest, ASetterMadeAfterTheLoadFillsAtOnceAndWithoutAManagerDoesNothing) {
  Write("English", kEnglish);
  Start("English");
  // The load is already over when this label is made, so it cannot wait for the event and must
  // fill itself during creation. The marker stays in the text, as no values have been given for
  // it.
  UiText& late = Label("best_score", 0.f);
  EXPECT_EQ(late.Text(), "Best: {0}");

  // A second scene without a manager: the setter finds nothing to ask and must leave the placed
  // text alone.
  Scene bare;
  bare.BeginCreation();
  SceneObject& object = bare.CreateObject("Label");
  UiText& text = object.AddComponent<UiText>();
  text.SetText("as placed");
  object.AddComponent<LocalizationTextSetterBehaviour>().TextField = "level";
  bare.EndCreation();
  bare.RunFrame(1.f / 60.f);
  EXPECT_EQ(text.Text(), "as placed");
}

TEST_F(LocalizationTest, AnotherLanguageBakesOnlyTheGlyphsItsTableUses) {
  Write("English", kEnglish);
  Write("Japanese", kJapanese);
  Start("English");
  EXPECT_TRUE(FontGlyphs(scene).Universal.empty()) << "English needs no universal glyphs";
  manager->LoadLanguage("Japanese");
  const std::vector<char32_t>& glyphs = FontGlyphs(scene).Universal;
  // binary_search only works on a sorted list, so the glyphs have to be kept in ascending order.
  EXPECT_TRUE(std::binary_search(glyphs.begin(), glyphs.end(), U'レ'));
  EXPECT_TRUE(std::binary_search(glyphs.begin(), glyphs.end(), U'戻'));
  EXPECT_FALSE(std::binary_search(glyphs.begin(), glyphs.end(), U'L')) << "ASCII is always baked";
  // The Japanese table uses 8 different characters outside ASCII, so a list under 20 shows that no
  // whole script was baked.
  EXPECT_LT(glyphs.size(), 20u);
}

struct Format {
  const char* Pattern;
  const char* Expected;
};

class FormatTextTest : public testing::TestWithParam<Format> {};

// The values are fixed: {0} is "12" and {1} is "b", so "{1}{0}{1}" becomes "b12b".
TEST_P(FormatTextTest, MarkersTakeTheirValues) {
  EXPECT_EQ(FormatText(GetParam().Pattern, {"12", "b"}), GetParam().Expected);
}

// A marker may repeat or come in any order. One without a value, such as {2} here, stays as
// written, and so do braces that hold no number or are never closed.
INSTANTIATE_TEST_SUITE_P(Patterns, FormatTextTest,
                         testing::Values(Format{"Best: {0}", "Best: 12"}, Format{"{1}{0}{1}", "b12b"},
                                         Format{"{2} stays", "{2} stays"}, Format{"{x} {} {", "{x} {} {"},
                                         Format{"ベスト：{0}", "ベスト：12"}, Format{"", ""}),
                         [](const testing::TestParamInfo<Format>& info) { return "Pattern" + std::to_string(info.index); });

}  // namespace
}  // namespace sj
