// The creator tools on a small scene: picks recolour the active skin and store it, Cancel puts
// the start colour back, gradient ends and materials take their picks, switches and the camera
// record survive in the store (bad stored values leave the defaults with a line), level jumps
// move the number, and the hold areas need their whole four seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "../skins/skin_test_support.h"
#include "game/core/level_manager.h"
#include "game/creator/camera_edit_behaviour.h"
#include "game/creator/color_picker_panel.h"
#include "game/creator/creator_changes.h"
#include "game/creator/gradient_edit_behaviour.h"
#include "game/creator/progression_edit_behaviour.h"
#include "game/creator/scene_object_toggle_edit_behaviour.h"
#include "game/creator/tool_activation_panels.h"
#include "game/skins/skins_manager.h"
#include "game/skins/skins_serialize_manager.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/render/camera_framing.h"
#include "platform/render/material.h"
#include "platform/render/virtual_camera.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_color_picker.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

using namespace skin_test;

constexpr glm::vec4 kRed{1.f, 0.f, 0.f, 1.f};
constexpr glm::vec4 kPicked{0.2f, 0.4f, 0.6f, 1.f};

// Two skins, their managers, a picker screen on a canvas and the creator's lines.
class CreatorTest : public ::testing::Test {
 protected:
  CreatorTest() {
    scene.GetLog().SetStderr(false);
    SceneObject& managers = scene.CreateObject("Managers");
    skins = &managers.AddComponent<SkinsManager>();
    skins->SetSkinsTagManager(Tags());
    // Neon Night comes first and is the skin the tests find active, so its red is the start colour
    // they compare with.
    skins->SkinList() = {Painted("Neon Night", kRed), Painted("Arctic", {0, 0, 1, 1})};
    managers.AddComponent<SkinsSerializeManager>();
    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<UiCanvas>();
    // The batch delays the creation steps until the panel has been given its picker.
    scene.BeginCreation();
    SceneObject& pickerObject = scene.CreateObject("Picker", &canvas->GetTransform());
    picker = &pickerObject.AddComponent<UiColorPicker>();
    panel = &pickerObject.AddComponent<ColorPickerPanel>();
    panel->ColorPicker = Ref<UiColorPicker>(picker);
    scene.EndCreation();
    // The listener lives only as long as the returned Subscription, which is why the fixture keeps
    // it in a member.
    changed = CreatorChangesOf(scene).OnChange.SubscribeScoped([this](const std::string& l) { lines.push_back(l); });
    Frames(2);
  }
  void Frames(int count, float dt = 1.f / 60.f) {
    for (int i = 0; i < count; ++i) scene.RunFrame(dt);
  }
  Skin& Active() { return *skins->ActiveSkin(); }
  PreferenceStore& Prefs() { return scene.Prefs(); }

  Scene scene;
  LogCapture log{scene.GetLog()};
  SkinsManager* skins = nullptr;
  SceneObject* canvas = nullptr;
  UiColorPicker* picker = nullptr;
  ColorPickerPanel* panel = nullptr;
  std::vector<std::string> lines;
  Subscription changed;
};

TEST_F(CreatorTest, APickRecoloursTheActiveSkinStoresItAndSaysSo) {
  panel->SetColorType(First());
  // Choosing a tag loads the skin's present colour into the picker, so editing starts from what is
  // on screen.
  EXPECT_EQ(picker->CurrentColor(), kRed);
  picker->PickColor(kPicked);
  EXPECT_EQ(Active().GetColor(First()), kPicked);
  // The key is absent until the skins are stored, so finding the count of two skins shows that the
  // pick was saved.
  EXPECT_EQ(Prefs().GetInt("SkinCount"), 2);
  ASSERT_FALSE(lines.empty());
  // The line gives the colour in 8-bit hex: 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, or 33, 66
  // and 99.
  EXPECT_EQ(lines.back(), "creator: skin Neon Night colour First = #336699");
}

TEST_F(CreatorTest, CancelRestoresTheStartColourAndStoresAgain) {
  panel->SetColorType(First());
  picker->PickColor(kPicked);
  // A second pick tells the two possible targets apart: Cancel must return to the red from when
  // the tag was chosen, not to the pick before this one.
  picker->PickColor({0.9f, 0.9f, 0.1f, 1.f});
  // The picks have stored the skins already. With the key removed, only a store made by Cancel can
  // bring it back.
  Prefs().DeleteKey("SkinCount");
  panel->OnCancelClick();
  EXPECT_EQ(Active().GetColor(First()), kRed);
  EXPECT_EQ(picker->CurrentColor(), kRed);
  EXPECT_EQ(Prefs().GetInt("SkinCount"), 2);
}

TEST_F(CreatorTest, NoTagOrATagTheSkinLacksChangesAndStoresNothing) {
  picker->PickColor(kPicked);  // nothing chosen yet: NotSet
  // The entry stays in the list but counts as missing, so the tag chosen next has no colour to
  // edit.
  Active().Colors[1].IsSet = false;
  panel->SetColorType(Second());
  picker->PickColor({0.1f, 0.1f, 0.1f, 1.f});
  // Also shows that setting up the fixture stores nothing, which the other tests rely on when they
  // take this key as proof of a save.
  EXPECT_FALSE(Prefs().HasKey("SkinCount"));
  EXPECT_EQ(Active().GetColor(First()), kRed);
  EXPECT_TRUE(lines.empty());
}

TEST_F(CreatorTest, AMaterialTakesThePickButNotTheSkinColourEditedBefore) {
  auto material = Material::Create();
  material->Name = "Player Shorts";
  material->SetColor("_BaseColor", glm::vec4(1.f));
  panel->Open();
  panel->SetColorType(First());
  // Called after SetColorType, so the material has to replace the tag as the edit target;
  // otherwise the pick would also recolour the skin.
  panel->SetupMaterial(material, "_BaseColor");
  picker->PickColor(kPicked);
  EXPECT_EQ(material->GetColor("_BaseColor"), kPicked);
  EXPECT_EQ(Active().GetColor(First()), kRed);
  panel->Close();
  // Half a second of frames lets the panel finish closing, after which it must have let go of the
  // material.
  Frames(30);
  EXPECT_EQ(panel->MaterialToEdit(), nullptr);
}

TEST_F(CreatorTest, GradientEndsReplaceTheirKeysAtTimeZeroAndOne) {
  // ColorType is filled in before the creation step runs, as a template would do it.
  scene.BeginCreation();
  auto& edit = scene.CreateObject("Sky Row").AddComponent<GradientEditBehaviour>();
  edit.ColorType = Sky();
  scene.EndCreation();
  edit.OnTopButtonClick();
  EXPECT_EQ(picker->CurrentColor(), glm::vec4(1.f));  // the sky's top was white
  picker->PickColor(kPicked);
  edit.OnBotButtonClick();
  picker->PickColor({0.f, 1.f, 0.f, 1.f});
  // The top was picked first, yet it is the second key: the bottom colour sits at time 0 and the
  // top at time 1, whatever the order of the picks. Each pick replaces the key at its end, so the
  // count stays at two.
  const auto& keys = Active().GetGradient(Sky()).ColorKeys();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].Color, glm::vec4(0.f, 1.f, 0.f, 1.f));
  EXPECT_EQ(keys[0].Time, 0.f);
  EXPECT_EQ(keys[1].Color, kPicked);
  EXPECT_EQ(keys[1].Time, 1.f);
  EXPECT_EQ(Prefs().GetInt("SkinCount"), 2);
}

// --- Switches -----------------------------------------------------------------------------------

struct StoredToggle {
  bool Stored;      // whether "ToggleSun" is in the store
  int Value;        // what it holds
  bool ExpectOn;    // the sun afterwards (it starts on)
  bool ExpectWarn;  // a damaged entry
};

class ToggleTest : public CreatorTest, public ::testing::WithParamInterface<StoredToggle> {};

// The store is filled before the row is created, because the saved state is applied during
// creation. That is also why the objects and the switch are linked inside the batch.
TEST_P(ToggleTest, TheStoredStateIsPutBackAndStoredAgain) {
  const StoredToggle c = GetParam();
  if (c.Stored) Prefs().SetInt("ToggleSun", c.Value);
  SceneObject& sun = scene.CreateObject("Sun");
  SceneObject& halo = scene.CreateObject("Halo");
  scene.BeginCreation();
  auto& toggle = scene.CreateObject("Switch").AddComponent<UiToggle>();
  auto& edit = scene.CreateObject("Sun Row").AddComponent<SceneObjectToggleEditBehaviour>();
  edit.SceneObjectToToggle = Ref<SceneObject>(&sun);
  edit.ExtraSceneObjects = {Ref<SceneObject>(&halo)};
  edit.Toggle = Ref<UiToggle>(&toggle);
  scene.EndCreation();
  EXPECT_EQ(sun.ActiveSelf(), c.ExpectOn);
  EXPECT_EQ(toggle.IsOn(), c.ExpectOn);
  // The fallback of -1 would reveal a missing key. Creation writes the state back in all four
  // cases, so an absent entry and a damaged 7 both end up as 1.
  EXPECT_EQ(Prefs().GetInt("ToggleSun", -1), c.ExpectOn ? 1 : 0);
  EXPECT_EQ(log.Contains("ToggleSun: expected 0 or 1"), c.ExpectWarn);

  // A click on the name flips the state, and the extra object follows the main one. The new state
  // is stored right away.
  edit.OnToggleNameClick();
  EXPECT_EQ(sun.ActiveSelf(), !c.ExpectOn);
  EXPECT_EQ(halo.ActiveSelf(), !c.ExpectOn);
  EXPECT_EQ(Prefs().GetInt("ToggleSun"), c.ExpectOn ? 0 : 1);
}

// In order: nothing stored, stored off, stored on, and a 7 that is neither 0 nor 1. The last keeps
// the sun on as it was in the scene and is the only one to log a warning.
INSTANTIATE_TEST_SUITE_P(Creator, ToggleTest,
                         ::testing::Values(StoredToggle{false, 0, true, false}, StoredToggle{true, 0, false, false},
                                           StoredToggle{true, 1, true, false}, StoredToggle{true, 7, true, true}));

// --- Levels ------------------------------------------------------------------------------------

TEST_F(CreatorTest, LevelJumpsTakeWholeNumbersAndEmptyTheField) {
  scene.BeginCreation();
  SceneObject& object = scene.CreateObject("Progression");
  auto& levels = object.AddComponent<LevelManager>();
  auto& field = scene.CreateObject("Field").AddComponent<UiInputField>();
  auto& progression = object.AddComponent<ProgressionEditBehaviour>();
  progression.LevelInputField = Ref<UiInputField>(&field);
  scene.EndCreation();
  Frames(1);
  // "5x" and "2.5" begin with a valid number, so they show that the whole text must parse and not
  // just its start. The field is emptied after a refused entry too.
  for (const char* bad : {"abc", "", "5x", "2.5"}) {
    field.SetText(bad);
    progression.OnGoToLevelClick();
    EXPECT_EQ(levels.Level(), 1) << bad;
    EXPECT_EQ(field.Text(), "") << bad;
  }
  field.SetText("5");
  progression.OnGoToLevelClick();
  EXPECT_EQ(levels.Level(), 5);
  EXPECT_EQ(lines.back(), "creator: level jump 5");
  progression.OnNextLevelClick();
  progression.OnPreviousLevelClick();
  progression.OnPreviousLevelClick();
  // From 5, one step forward and two back give 4.
  EXPECT_EQ(levels.Level(), 4);
}

// --- The camera ----------------------------------------------------------------------------------

class CameraEditTest : public CreatorTest {
 protected:
  // Builds the camera the scene starts with: 52 degrees of view, 32 degrees of pitch, distance
  // 10.5 and an offset of 1 upwards. The tests compare with these numbers when defaults are kept
  // or restored.
  CameraEditTest() {
    camera = &scene.CreateObject("Follow Camera").AddComponent<VirtualCamera>();
    camera->Lens.FieldOfView = 52.f;
    // The angles are written in degrees, while the quaternion is built from radians.
    camera->Object().GetTransform().SetLocalRotation(glm::quat(glm::radians(glm::vec3(32.f, 0.f, 0.f))));
    framing = &camera->Object().AddComponent<CameraFraming>();
    framing->CameraDistance = 10.5f;
    framing->TrackedObjectOffset = {0.f, 1.f, 0.f};
  }
  // Records meant to be loaded must be in the store before this call, since they are applied by
  // the time it returns. The camera is linked inside the batch, ahead of the creation step.
  CameraEditBehaviour& Editor() {
    scene.BeginCreation();
    auto& edit = scene.CreateObject("Camera Page").AddComponent<CameraEditBehaviour>();
    edit.CameraToEdit = Ref<VirtualCamera>(camera);
    scene.EndCreation();
    Frames(1);
    return edit;
  }
  VirtualCamera* camera = nullptr;
  CameraFraming* framing = nullptr;
};

TEST_F(CameraEditTest, FirstRunKeepsTheSceneCameraAndStoresItAsTheDefaultOnly) {
  CameraEditBehaviour& edit = Editor();
  EXPECT_TRUE(Prefs().HasKey(CameraEditBehaviour::DEFAULT_CAMERA_INFO_KEY));
  // Only the default is written on a first run; the user's own record appears with the first edit,
  // as the check after the value change shows.
  EXPECT_FALSE(Prefs().HasKey(CameraEditBehaviour::CAMERA_INFO_KEY));
  EXPECT_FLOAT_EQ(camera->Lens.FieldOfView, 52.f);
  // The angle has been through a quaternion and back, so it is compared with a tolerance.
  EXPECT_NEAR(edit.CurrentCameraInfo().CameraRotation.x, 32.f, 1e-3f);
  // Changes the y part of the offset alone; the line checked below shows rotation, view and
  // distance as they were.
  edit.OnPosYValueChange(2.5f);
  EXPECT_TRUE(Prefs().HasKey(CameraEditBehaviour::CAMERA_INFO_KEY));
  EXPECT_EQ(framing->TrackedObjectOffset, glm::vec3(0.f, 2.5f, 0.f));
  EXPECT_EQ(lines.back(), "creator: camera offset (0.00, 2.50, 0.00) rotation (32.0, 0.0, 0.0) fov 52.0 distance 10.50");
}

TEST_F(CameraEditTest, AStoredRecordIsAppliedAndRestoreDefaultPutsTheSceneBack) {
  Prefs().SetString(CameraEditBehaviour::CAMERA_INFO_KEY,
                    CameraInfoToJson({{0.f, 2.f, 0.f}, {45.f, 10.f, 0.f}, 70.f, 14.f}));
  // The default stored here matches the scene camera but differs from the user's record in all
  // four parts, so the restore below is visible in each value it sets.
  Prefs().SetString(CameraEditBehaviour::DEFAULT_CAMERA_INFO_KEY,
                    CameraInfoToJson({{0.f, 1.f, 0.f}, {32.f, 0.f, 0.f}, 52.f, 10.5f}));
  CameraEditBehaviour& edit = Editor();
  EXPECT_FLOAT_EQ(camera->Lens.FieldOfView, 70.f);
  EXPECT_FLOAT_EQ(framing->CameraDistance, 14.f);
  EXPECT_NEAR(glm::degrees(glm::eulerAngles(camera->Object().GetTransform().LocalRotation())).x, 45.f, 1e-3f);
  edit.OnRestoreDefaultClick();
  EXPECT_FLOAT_EQ(camera->Lens.FieldOfView, 52.f);
  EXPECT_FLOAT_EQ(framing->CameraDistance, 10.5f);
  // Restoring also overwrites the user's record with the default, so the next start would not
  // bring the old edit back.
  EXPECT_EQ(Prefs().GetString(CameraEditBehaviour::CAMERA_INFO_KEY),
            Prefs().GetString(CameraEditBehaviour::DEFAULT_CAMERA_INFO_KEY));
}

class BadCameraRecordTest : public CameraEditTest, public ::testing::WithParamInterface<const char*> {};

// A bad record is refused as a whole. The one with a zero view angle, for example, holds a usable
// distance of 10, yet the camera keeps its 10.5.
TEST_P(BadCameraRecordTest, LeavesTheSceneCameraWithALine) {
  Prefs().SetString(CameraEditBehaviour::CAMERA_INFO_KEY, GetParam());
  Editor();
  EXPECT_FLOAT_EQ(camera->Lens.FieldOfView, 52.f);
  EXPECT_FLOAT_EQ(framing->CameraDistance, 10.5f);
  EXPECT_EQ(framing->TrackedObjectOffset, glm::vec3(0.f, 1.f, 0.f));
  EXPECT_TRUE(log.Contains("preferences: CAMERA_INFO"));
}

// The cases are text that is not JSON, NaN, which JSON does not allow, 1e300, which is far beyond
// the range of a float, a view angle of 0, a string where the offset object belongs, and a record
// without an offset.
INSTANTIATE_TEST_SUITE_P(
    Creator, BadCameraRecordTest,
    ::testing::Values(
        "not json",
        R"({"CameraOffset": {"x": NaN, "y": 1, "z": 0}, "CameraRotation": {"x": 0, "y": 0, "z": 0}, "CameraFOV": 60, "CameraDistance": 10})",
        R"({"CameraOffset": {"x": 1e300, "y": 1, "z": 0}, "CameraRotation": {"x": 0, "y": 0, "z": 0}, "CameraFOV": 60, "CameraDistance": 10})",
        R"({"CameraOffset": {"x": 0, "y": 1, "z": 0}, "CameraRotation": {"x": 0, "y": 0, "z": 0}, "CameraFOV": 0, "CameraDistance": 10})",
        R"({"CameraOffset": "up", "CameraRotation": {"x": 0, "y": 0, "z": 0}, "CameraFOV": 60, "CameraDistance": 10})",
        R"({"CameraRotation": {"x": 0, "y": 0, "z": 0}, "CameraFOV": 60, "CameraDistance": 10})"));

// --- Hold areas ----------------------------------------------------------------------------------

class HoldAreaTest : public CreatorTest {
 protected:
  // The console is installed first so that the area can be linked to it inside the batch, before
  // its creation step. The two frames let the opened panel settle before a press.
  HoldAreaTest() {
    console = &InstallDebugConsole(scene);
    scene.BeginCreation();
    area = &scene.CreateObject("Hold", &canvas->GetTransform()).AddComponent<DebugConsoleActivationPanel>();
    area->debugConsole = Ref<DebugConsole>(console);
    area->Settings.OpenOnStart = true;
    scene.EndCreation();
    Frames(2);
  }
  // Holds for `seconds` of real time while the game runs in slow motion.
  void Hold(float seconds) {
    scene.GetTime().SetTimeScale(0.2f);
    area->OnUiPointerDown({});
    // The half is there because the cast cuts off: a product just under 390 still becomes 390
    // frames. At 0.01 s a frame, 4.02 s is 402 frames, two more than four seconds need.
    const int frames = static_cast<int>(seconds * 100.f + 0.5f);
    Frames(frames, 0.01f);
    // The release comes only after the frames have run, so the hold has to be timed during frames
    // and not at the release.
    area->OnUiPointerUp({});
    Frames(1, 0.01f);
  }
  DebugConsole* console = nullptr;
  DebugConsoleActivationPanel* area = nullptr;
};

TEST_F(HoldAreaTest, ShortHoldsDoNothingAndFourSecondsSwitchTheConsole) {
  // The scale of 0.2 makes 4.02 real seconds only about 0.8 s of game time. A hold timed on the
  // game clock would therefore never reach four seconds here, and the console would stay off.
  Hold(3.9f);
  EXPECT_FALSE(console->Object().ActiveSelf());
  EXPECT_FALSE(area->IsHolding());
  Hold(4.02f);
  EXPECT_TRUE(console->Object().ActiveSelf());
  EXPECT_EQ(lines.back(), "creator: debug console on");
  // The same hold works as a switch: the console was on, so it goes off again.
  Hold(4.02f);
  EXPECT_FALSE(console->Object().ActiveSelf());
}

}  // namespace
}  // namespace sj
