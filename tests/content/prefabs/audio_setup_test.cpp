// The game's sound and vibration as the scene sets them up: the settings switches' choices come
// back after a restart, older saves' switch keys move into the managers' keys, and a burst of
// coin pickups is spaced out by the audio manager instead of stacking up.
#include "content/prefabs/audio_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "game/audio/audio_manager.h"
#include "game/audio/game_sounds.h"
#include "game/audio/haptic_manager.h"
#include "game/audio/sound_settings.h"
#include "game/screens/sound_switch_behaviour.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/devices/audio.h"
#include "platform/devices/haptics.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

namespace fs = std::filesystem;

// One start of the game on a data directory (or in memory), with the two settings switches.
struct GameRun {
  explicit GameRun(const std::string& directory = {}) {
    scene.GetLog().SetStderr(false);
    scene.SetHeadless(true);
    scene.SetPrefs(directory.empty() ? PreferenceStore::OpenInMemory(scene.GetLog())
                                     : PreferenceStore::Open(directory, scene.GetLog()));
    SetUpGameAudio(scene, scene.CreateObject("Managers"), {.Music = false});
    sound = &Switch(SoundSwitchKind::Sound);
    vibration = &Switch(SoundSwitchKind::Vibration);
    scene.RunFrame(1.f / 60);
  }

  UiToggle& Switch(SoundSwitchKind kind) {
    SceneObject& row = scene.CreateObject("Switch");
    UiToggle& toggle = row.AddComponent<UiToggle>();
    auto& behaviour = row.AddComponent<SoundSwitchBehaviour>();
    behaviour.Kind = kind;
    behaviour.Toggle = Ref<UiToggle>(&toggle);
    return toggle;
  }

  AudioManager& Audio() { return *AudioManager::Instance(scene); }
  HapticManager& Haptics() { return *HapticManager::Instance(scene); }
  AudioModule& Module() { return *scene.GetModule<AudioModule>(); }
  SilentAudioDevice& Speaker() { return static_cast<SilentAudioDevice&>(Module().Device()); }
  HapticsDevice& Motor() { return scene.GetModule<HapticsModule>()->Device(); }

  Scene scene;
  UiToggle* sound = nullptr;
  UiToggle* vibration = nullptr;
};

class AudioSetupTest : public testing::Test {
 protected:
  AudioSetupTest() {
    char pattern[] = "/tmp/springjab-audio-XXXXXX";
    directory = mkdtemp(pattern);
  }
  ~AudioSetupTest() override { fs::remove_all(directory); }

  std::string directory;
};

TEST_F(AudioSetupTest, SwitchesTurnedOffStayOffAfterARestartAndSilenceEverything) {
  {
    GameRun first(directory);
    EXPECT_TRUE(first.sound->IsOn());
    EXPECT_TRUE(first.vibration->IsOn());
    first.sound->SetIsOn(false);  // as the player's click would
    first.vibration->SetIsOn(false);
  }  // the game is closed: nothing more is flushed by the switches' owner

  GameRun second(directory);
  EXPECT_TRUE(second.Audio().MusicMuted());
  EXPECT_TRUE(second.Audio().SFXMuted());
  EXPECT_TRUE(second.Module().Effects().Muted());
  EXPECT_TRUE(second.Module().Music().Muted());
  EXPECT_TRUE(second.Haptics().Muted());
  EXPECT_FALSE(second.sound->IsOn());
  EXPECT_FALSE(second.vibration->IsOn());

  PlayGameSound(second.scene, COIN_SOUND);
  second.Haptics().TriggerLightImpact();
  EXPECT_EQ(second.Speaker().TotalPlayed(), 0u);
  EXPECT_EQ(second.Motor().CountOf(HapticCall::Play), 0u);

  second.sound->SetIsOn(true);
  second.vibration->SetIsOn(true);
  second.scene.RunFrame(0.2f);  // past the muted coin's own spacing
  EXPECT_TRUE(PlayGameSound(second.scene, COIN_SOUND));
  second.Haptics().TriggerLightImpact();
  EXPECT_EQ(second.Motor().CountOf(HapticKind::LightImpact), 1u);
}

TEST_F(AudioSetupTest, SwitchesTurnedBackOnStayOnAfterARestart) {
  {
    GameRun first(directory);
    first.sound->SetIsOn(false);
    first.vibration->SetIsOn(false);
  }
  {
    GameRun second(directory);
    second.sound->SetIsOn(true);
    second.vibration->SetIsOn(true);
  }
  GameRun third(directory);
  EXPECT_FALSE(third.Audio().MusicMuted());
  EXPECT_FALSE(third.Audio().SFXMuted());
  EXPECT_FALSE(third.Haptics().Muted());
  EXPECT_TRUE(third.sound->IsOn());
}

// An older save's switch key, and what the managers' keys held beside it.
struct LegacyCase {
  const char* Name;
  const char* Key;                // the older key
  std::optional<int> Legacy;      // its value; nothing: absent
  std::optional<int> NewAlready;  // the managers' key already written
  bool ExpectMuted;
};

class SoundSettingsMigrationTest : public testing::TestWithParam<LegacyCase> {};

TEST_P(SoundSettingsMigrationTest, OlderKeysMoveIntoTheManagersKeysOnce) {
  const LegacyCase& c = GetParam();
  const bool sound = std::string(c.Key) == LEGACY_SOUND_KEY;
  Log log;
  log.SetStderr(false);
  auto store = PreferenceStore::OpenInMemory(log);
  if (c.Legacy) store->SetInt(c.Key, *c.Legacy);
  const char* newKey = sound ? AudioManager::SFX_MUTED_KEY : HapticManager::HAPTICS_MUTED_KEY;
  if (c.NewAlready) store->SetInt(newKey, *c.NewAlready);

  MigrateSoundSettings(*store, log);
  EXPECT_FALSE(store->HasKey(c.Key));
  EXPECT_EQ(store->GetInt(newKey, 0) == 1, c.ExpectMuted);
  if (sound && !c.NewAlready) {
    EXPECT_EQ(store->GetInt(AudioManager::MUSIC_MUTED_KEY, 0) == 1, c.ExpectMuted);
  }
  MigrateSoundSettings(*store, log);  // a second start changes nothing
  EXPECT_EQ(store->GetInt(newKey, 0) == 1, c.ExpectMuted);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SoundSettingsMigrationTest,
    testing::Values(LegacyCase{"SoundOff", LEGACY_SOUND_KEY, 0, std::nullopt, true},
                    LegacyCase{"SoundOn", LEGACY_SOUND_KEY, 1, std::nullopt, false},
                    LegacyCase{"SoundStrayNumberIsOff", LEGACY_SOUND_KEY, 7, std::nullopt, true},
                    LegacyCase{"SoundAbsent", LEGACY_SOUND_KEY, std::nullopt, std::nullopt, false},
                    LegacyCase{"ManagersChoiceWins", LEGACY_SOUND_KEY, 0, 0, false},
                    LegacyCase{"VibrationOff", LEGACY_VIBRATION_KEY, 0, std::nullopt, true},
                    LegacyCase{"VibrationOn", LEGACY_VIBRATION_KEY, 1, std::nullopt, false}),
    [](const testing::TestParamInfo<LegacyCase>& info) { return info.param.Name; });

TEST(AudioSetupSpacingTest, ABurstOfCoinPickupsIsSpacedOut) {
  GameRun run;
  AudioManager& audio = run.Audio();
  // Twenty coins landing in one frame are one sound.
  int played = 0;
  for (int i = 0; i < 20; ++i) played += PlayGameSound(run.scene, COIN_SOUND);
  EXPECT_EQ(played, 1);
  EXPECT_EQ(run.Speaker().TotalPlayed(), 1u);

  // A coin every frame for a second sounds at most once per the clip's own spacing, and the
  // thump of a blow in between is not held up by the coins' clip.
  run.scene.RunFrame(1.f / 60);
  played = 0;
  for (int frame = 0; frame < 60; ++frame) {
    run.scene.RunFrame(1.f / 60);
    played += PlayGameSound(run.scene, COIN_SOUND);
  }
  const int most = static_cast<int>(1.f / audio.oneAudioMinTimeBetweenPlayback) + 1;
  EXPECT_GE(played, most / 2);
  EXPECT_LE(played, most);
  run.scene.RunFrame(0.1f);
  EXPECT_TRUE(PlayHitSound(run.scene));
  EXPECT_FALSE(PlayGameSound(run.scene, COIN_SOUND));  // within the spacing of any two
}

TEST(AudioSetupSpacingTest, SettingUpTwiceKeepsTheFirstManagers) {
  GameRun run;
  AudioManager* first = &run.Audio();
  SetUpGameAudio(run.scene, run.scene.CreateObject("Again"));
  EXPECT_EQ(AudioManager::Instance(run.scene), first);
  EXPECT_EQ(run.scene.GetModule<AudioModule>(), &run.Module());
}

}  // namespace
}  // namespace sj
