#include "game/economy/stored_toggle_behaviour.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

constexpr const char* kKey = "NightMode";

// A switch as a screen's template builds it: a control and a name label under the switch, the
// tuning values and a listener in place before OnCreated runs for the whole tree.
struct Switch {
  StoredToggleBehaviour* Behaviour = nullptr;
  UiToggle* Control = nullptr;
  UiText* Name = nullptr;
  std::vector<bool> Events;  // every ToggleChange, in order
};

std::unique_ptr<Switch> MakeSwitch(Scene& scene, int defaultValue, bool withControl = true) {
  auto made = std::make_unique<Switch>();
  scene.BeginCreation();
  SceneObject& root = scene.CreateObject("Night Switch");
  if (withControl)
    made->Control = &scene.CreateObject("Toggle", &root.GetTransform()).AddComponent<UiToggle>();
  made->Name = &scene.CreateObject("Name", &root.GetTransform()).AddComponent<UiText>();
  StoredToggleBehaviour& behaviour = root.AddComponent<StoredToggleBehaviour>();
  behaviour.KeyToSet = kKey;
  behaviour.DefaultValue = defaultValue;
  behaviour.NameText = made->Name;
  if (made->Control) behaviour.Toggle = made->Control;
  std::vector<bool>* events = &made->Events;
  behaviour.ToggleChange.Subscribe([events](bool isOn) { events->push_back(isOn); });
  made->Behaviour = &behaviour;
  scene.EndCreation();
  return made;
}

// What the key holds before the switch is created.
struct CreationCase {
  const char* name;
  std::function<void(PreferenceStore&)> stored;
  int defaultValue;
  bool comesUpOn;
  const char* warning;  // part of the expected log line, or empty
  friend void PrintTo(const CreationCase& c, std::ostream* os) { *os << c.name; }
};

class StoredToggleCreationTest : public testing::TestWithParam<CreationCase> {};

TEST_P(StoredToggleCreationTest, ComesUpFromTheStoreRewritesTheKeyAndTellsOnce) {
  const CreationCase& c = GetParam();
  Scene scene;
  LogCapture capture(scene.GetLog());
  scene.GetLog().SetStderr(false);
  PreferenceStore& store = scene.Prefs();
  c.stored(store);
  auto made = MakeSwitch(scene, c.defaultValue);

  EXPECT_EQ(made->Control->IsOn(), c.comesUpOn);
  EXPECT_EQ(made->Behaviour->GetToggle(), c.comesUpOn);
  EXPECT_TRUE(made->Behaviour->IsToggleSet());
  // Rewritten as the int 1 or 0 whatever it held: the same under any default.
  EXPECT_EQ(store.GetInt(kKey, 99), c.comesUpOn ? 1 : 0);
  EXPECT_EQ(made->Events, std::vector<bool>{c.comesUpOn});
  EXPECT_EQ(made->Name->Text(), kKey);
  EXPECT_EQ(made->Behaviour->GetToggleString(), kKey);
  if (*c.warning) {
    EXPECT_TRUE(capture.Contains(c.warning)) << c.warning;
    EXPECT_TRUE(capture.Contains(kKey));
  } else {
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
  }
}

const CreationCase kCreationCases[] = {
    {"AbsentWithDefaultOn", [](PreferenceStore&) {}, 1, true, ""},
    {"AbsentWithDefaultOff", [](PreferenceStore&) {}, 0, false, ""},
    {"AbsentWithADefaultOtherThanOne", [](PreferenceStore&) {}, 5, false, ""},
    {"StoredOnOverDefaultOff", [](PreferenceStore& s) { s.SetInt(kKey, 1); }, 0, true, ""},
    {"StoredOffOverDefaultOn", [](PreferenceStore& s) { s.SetInt(kKey, 0); }, 1, false, ""},
    {"StoredSeven", [](PreferenceStore& s) { s.SetInt(kKey, 7); }, 1, false, "holds 7"},
    {"StoredNegative", [](PreferenceStore& s) { s.SetInt(kKey, -1); }, 1, false, "holds -1"},
    {"StoredTextReadsAsAbsent", [](PreferenceStore& s) { s.SetString(kKey, "1"); }, 0, false,
     "holds text or a float"},
    {"StoredFloatReadsAsAbsent", [](PreferenceStore& s) { s.SetFloat(kKey, 0.f); }, 1, true,
     "holds text or a float"},
};
INSTANTIATE_TEST_SUITE_P(Cases, StoredToggleCreationTest, testing::ValuesIn(kCreationCases),
                         [](const auto& info) { return std::string(info.param.name); });

class StoredToggleTest : public testing::Test {
 protected:
  StoredToggleTest() { scene.GetLog().SetStderr(false); }
  int Stored() { return scene.Prefs().GetInt(kKey, 99); }
  Scene scene;
};

// Every way of changing the state writes it once and tells once, and the control always shows
// what the store holds.
TEST_F(StoredToggleTest, EachWriteStoresTheStateShowsItAndTellsExactlyOnce) {
  auto made = MakeSwitch(scene, 1);
  made->Events.clear();

  made->Control->SetIsOn(false);  // the player's click on the control
  EXPECT_EQ(Stored(), 0);
  made->Behaviour->OnToggleNameClick();
  EXPECT_TRUE(made->Control->IsOn());
  EXPECT_EQ(Stored(), 1);
  made->Behaviour->ActivateToggle(false);
  EXPECT_FALSE(made->Control->IsOn());
  EXPECT_EQ(Stored(), 0);
  // The control shows what ActivateToggle stored, so writing its state keeps that value.
  made->Behaviour->UpdateToggleInStore();
  EXPECT_EQ(Stored(), 0);
  EXPECT_FALSE(made->Behaviour->GetToggle());
  EXPECT_EQ(made->Events, (std::vector<bool>{false, true, false, false}));
}

TEST_F(StoredToggleTest, ADisabledSwitchIgnoresItsControlAndShowsTheStoreWhenEnabledAgain) {
  auto made = MakeSwitch(scene, 0);
  made->Behaviour->SetEnabled(false);
  made->Control->SetIsOn(true);
  EXPECT_EQ(Stored(), 0);
  scene.Prefs().SetInt(kKey, 1);  // written elsewhere meanwhile
  made->Behaviour->SetEnabled(true);
  EXPECT_TRUE(made->Control->IsOn());
  made->Control->SetIsOn(false);
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(made->Events, (std::vector<bool>{false, false}));

  // Once the switch is gone its control changes nothing and calls nothing that died.
  scene.Destroy(*made->Behaviour);
  scene.RunFrame(1.f / 60.f);
  made->Control->SetIsOn(true);
  EXPECT_EQ(Stored(), 0);
}

TEST_F(StoredToggleTest, WithoutAControlTheStoredValueIsTheState) {
  LogCapture capture(scene.GetLog());
  auto made = MakeSwitch(scene, 1, /*withControl=*/false);
  EXPECT_TRUE(capture.Contains("no toggle control"));
  EXPECT_TRUE(made->Behaviour->GetToggle());
  made->Behaviour->OnToggleNameClick();
  EXPECT_EQ(Stored(), 0);
  made->Behaviour->OnToggleNameClick();
  EXPECT_EQ(Stored(), 1);
  EXPECT_EQ(made->Events, (std::vector<bool>{true, false, true}));
}

// --- Across runs: each run is a fresh Scene on the same data directory. ---------------------

class StoredTogglePersistenceTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "springjab-toggle-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(directory); }

  std::unique_ptr<Scene> Run(const std::filesystem::path& dataDirectory) {
    auto scene = std::make_unique<Scene>();
    scene->GetLog().SetStderr(false);
    scene->SetPrefs(PreferenceStore::Open(dataDirectory.string(), scene->GetLog()));
    return scene;
  }

  std::filesystem::path directory;
};

TEST_F(StoredTogglePersistenceTest, ThePlayersChoiceComesBackInTheNextRunEvenAfterAKill) {
  const std::filesystem::path killed = directory / "killed";
  {
    auto first = Run(directory);
    auto made = MakeSwitch(*first, 1);
    EXPECT_TRUE(made->Control->IsOn());
    made->Control->SetIsOn(false);
    // Copy the file while the run still holds it, as a killed process would leave it.
    std::filesystem::create_directory(killed);
    for (const auto& entry : std::filesystem::directory_iterator(directory))
      if (entry.is_regular_file())
        std::filesystem::copy_file(entry.path(), killed / entry.path().filename());
  }
  for (const auto& dataDirectory : {directory, killed}) {
    auto next = Run(dataDirectory);
    auto made = MakeSwitch(*next, 1);
    EXPECT_FALSE(made->Control->IsOn()) << dataDirectory;
    EXPECT_EQ(made->Events, std::vector<bool>{false}) << dataDirectory;
  }
}

}  // namespace
}  // namespace sj
