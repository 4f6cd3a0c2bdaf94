// The creator screen on the game scene: edits of a skin colour, a switch, the follow camera and
// the level made in one run are what the next run on the same data folder starts with.
#include "content/screens/creator_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/scenes/game_scene.h"
#include "game/core/level_info.h"
#include "game/core/level_manager.h"
#include "game/creator/camera_edit_behaviour.h"
#include "game/creator/color_picker_panel.h"
#include "game/creator/creator_panel.h"
#include "game/creator/progression_edit_behaviour.h"
#include "game/creator/scene_object_toggle_edit_behaviour.h"
#include "game/levels/level_behaviour.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_part_behaviour.h"
#include "game/player/player_behaviour.h"
#include "game/skins/skins_manager.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/render/virtual_camera.h"
#include "platform/ui/panels.h"
#include "platform/ui/ui_color_picker.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

constexpr glm::vec4 kPicked{0.666667f, 0.733333f, 0.8f, 1.f};  // #aabbcc

class CreatorRun {
 public:
  explicit CreatorRun(const std::filesystem::path& dir) {
    scene.GetLog().SetStderr(false);
    scene.SetPrefs(PreferenceStore::Open(dir.string(), scene.GetLog()));
    GameSceneOptions options;
    options.Creator = true;
    BuildGameScene(scene, options);
    screen.Editor = PanelRegistry::Of(scene).Get<CreatorPanel>();
    screen.Picker = PanelRegistry::Of(scene).Get<ColorPickerPanel>();
    Frames(3);
  }
  ~CreatorRun() { scene.Quit(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(1.f / 60.f);
  }
  SceneObjectToggleEditBehaviour* Switch(const char* object) {
    for (auto* edit : scene.FindComponents<SceneObjectToggleEditBehaviour>(true))
      if (edit->SceneObjectToToggle && edit->SceneObjectToToggle->Name() == object) return edit;
    return nullptr;
  }
  CameraEditBehaviour& CameraEditor() { return *scene.FindComponents<CameraEditBehaviour>().front(); }
  // The player's follow camera the editor has taken.
  VirtualCamera* FollowCamera() { return CameraEditor().CameraToEdit.Get(); }

  Scene scene;
  CreatorScreen screen;
};

TEST(CreatorScreenTest, ChangesOfOneRunAreWhatTheNextRunStartsWith) {
  char pattern[] = "/tmp/springjab_creator_XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  int editedSkin = -1;
  {
    CreatorRun run(dir);
    ASSERT_NE(run.screen.Editor, nullptr);
    EXPECT_TRUE(run.screen.Editor->IsOpen());
    ColorPickerPanel& picker = *run.screen.Picker;
    SkinsManager& skins = *SkinsManager::Instance(run.scene);
    editedSkin = skins.IndexOf(skins.ActiveSkin().get());
    PanelRegistry::Of(run.scene).Open<ColorPickerPanel>();
    picker.SetColorType(SkinTag::Floor());
    picker.ColorPicker->PickColor(kPicked);
    EXPECT_EQ(skins.ActiveSkin()->GetColor(SkinTag::Floor()), kPicked);

    ASSERT_NE(run.Switch("Sun"), nullptr);
    run.Switch("Sun")->OnToggleNameClick();
    EXPECT_FALSE(run.scene.FindObject("Sun", true)->ActiveSelf());

    ASSERT_TRUE(run.CameraEditor().IsInitialized());
    run.CameraEditor().OnFovChange(70.f);
    ASSERT_NE(run.FollowCamera(), nullptr);
    EXPECT_FLOAT_EQ(run.FollowCamera()->Lens.FieldOfView, 70.f);
    const VirtualCamera* levelOneCamera = run.FollowCamera();

    auto* progression = run.scene.FindComponents<ProgressionEditBehaviour>(true).front();
    progression->LevelInputField->SetText("3");
    progression->OnGoToLevelClick();
    run.Frames(3);
    EXPECT_EQ(LevelManager::Instance(run.scene)->Level(), 3);
    // The jumped-to level stands at once, and its new follow camera wears the stored placement.
    EXPECT_EQ(LevelController::Instance(run.scene)->CurrentLevelBehaviour->Object().GetComponent<LevelInfo>()->Level, 3);
    EXPECT_NE(run.FollowCamera(), levelOneCamera);
    EXPECT_FLOAT_EQ(run.FollowCamera()->Lens.FieldOfView, 70.f);
  }
  {
    CreatorRun run(dir);
    SkinsManager& skins = *SkinsManager::Instance(run.scene);
    EXPECT_EQ(skins.Skins()[static_cast<std::size_t>(editedSkin)]->GetColor(SkinTag::Floor()), kPicked);
    EXPECT_FALSE(run.scene.FindObject("Sun", true)->ActiveSelf());
    EXPECT_EQ(LevelManager::Instance(run.scene)->Level(), 3);
    ASSERT_NE(run.FollowCamera(), nullptr);
    EXPECT_FLOAT_EQ(run.FollowCamera()->Lens.FieldOfView, 70.f);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sj
