// The audio manager: one-shot spacing (any two, and one clip against itself), stored mute
// switches across runs, cross-fades abandoned mid-way, and playlists in order.
#include "game/audio/audio_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/devices/audio.h"

namespace sj {
namespace {

namespace fs = std::filesystem;

// Runs an AudioManager on a SilentAudioDevice, whose record of plays the tests read instead of
// listening for sound. Start puts the audio module and then the manager into a scene and points
// silent, audio and manager at that scene's objects. The constructor does this for the fixture's
// own scene; the mute test calls Start again for two more. Time moves only through Frames, so
// spacings, fades and gaps are counted in 1/60 s steps.
class AudioManagerTest : public testing::Test {
 protected:
  AudioManagerTest() { Start(scene); }

  // The three pointers follow the scene started last, while Frames keeps driving the fixture's own
  // scene.
  void Start(Scene& s) {
    s.GetLog().SetStderr(false);
    auto device = std::make_unique<SilentAudioDevice>();
    // Taken before the move below, which leaves the unique_ptr empty.
    silent = device.get();
    audio = &s.AddModule<AudioModule>(s, std::move(device));
    manager = &s.CreateObject("Audio Manager").AddComponent<AudioManager>();
  }
  void Frames(int count, float seconds = 1.f / 60) {
    for (int i = 0; i < count; ++i) scene.RunFrame(seconds);
  }
  std::size_t Played() const { return silent->Played().size(); }

  Scene scene;
  SilentAudioDevice* silent = nullptr;
  AudioModule* audio = nullptr;
  AudioManager* manager = nullptr;
  // The second value is the length in seconds; the playlist test counts on b's half second.
  AudioClip a{"a", 0.5f, nullptr};
  AudioClip b{"b", 0.5f, nullptr};
  AudioClip c{"c", 2.f, nullptr};
};

TEST_F(AudioManagerTest, OneShotsAreSpacedGloballyAndPerClip) {
  manager->allAudioMinTimeBetweenPlayback = 0.05f;
  manager->oneAudioMinTimeBetweenPlayback = 0.5f;
  Frames(1);
  EXPECT_TRUE(manager->PlayOneShotSFX(&a));   // the first one always plays
  EXPECT_FALSE(manager->PlayOneShotSFX(&b));  // too close to the last one-shot
  Frames(6);                                  // 0.1 s: the global spacing has passed
  // b was refused 0.1 s ago, well inside the 0.5 s per-clip spacing, so a refused request does not
  // start that spacing.
  EXPECT_TRUE(manager->PlayOneShotSFX(&b));
  Frames(6);
  EXPECT_FALSE(manager->PlayOneShotSFX(&a));  // a's own spacing has not
  EXPECT_TRUE(manager->RecentlyPlayed(&a));
  // After these, a's first play lies 6 + 6 + 30 = 42 frames back, 0.7 s, which is past its 0.5 s.
  Frames(30);
  EXPECT_FALSE(manager->RecentlyPlayed(&a));
  EXPECT_TRUE(manager->PlayOneShotSFX(&a));
  EXPECT_EQ(Played(), 3u);
  EXPECT_EQ(silent->Played()[0].Source, "effects");
}

TEST_F(AudioManagerTest, MuteSwitchesAreStoredAndComeBackOnTheNextRun) {
  // The process id keeps test runs side by side out of each other's stored preferences.
  const fs::path dir = fs::temp_directory_path() / ("sj_audio_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    Scene run;
    // The store goes in before Start because the manager must find it when it is created: the
    // second run checks the switches without running a frame.
    run.SetPrefs(PreferenceStore::Open(dir.string(), run.GetLog()));
    Start(run);
    manager->MuteMusic();
    manager->ToggleMute(AudioType::SFX);
    manager->ToggleMute(AudioType::SFX);  // back on
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(run.Prefs().GetInt(AudioManager::MUSIC_MUTED_KEY, -1), 1);
    EXPECT_EQ(run.Prefs().GetInt(AudioManager::SFX_MUTED_KEY, -1), 0);
  }
  Scene next;
  next.SetPrefs(PreferenceStore::Open(dir.string(), next.GetLog()));
  // Until this call manager and audio still point into the first scene, which ended with the block
  // above.
  Start(next);
  EXPECT_TRUE(manager->MusicMuted());
  EXPECT_TRUE(audio->Music().Muted());
  EXPECT_FALSE(manager->SFXMuted());
  EXPECT_FALSE(audio->Effects().Muted());
  fs::remove_all(dir);
}

TEST_F(AudioManagerTest, FadeOutThenInAndANewFadeAbandonsTheOld) {
  AudioSource& music = audio->Music();
  music.SetVolume(0.8f);
  music.SetClip(&c);
  music.SetLoop(true);
  music.Play();
  // One second in all: half to fade out, half to bring in the new clip, ending at 0.8.
  manager->PlayFading(music, 1.f, &a, 0.f, 0.8f);
  Frames(15);  // a quarter of a second into the half-second fade-out
  EXPECT_GT(music.Volume(), 0.1f);
  EXPECT_LT(music.Volume(), 0.7f);
  const float reached = music.Volume();
  manager->PlayFading(music, 1.f, &b, 0.f, 0.8f);  // starts from where the old one was
  Frames(1);
  EXPECT_LE(music.Volume(), reached);
  // With the frame before, 71 frames or about 1.18 s, enough for the whole second fade. Had the
  // old fade lived on, it could have put a back in at its own half-way point.
  Frames(70);
  EXPECT_FLOAT_EQ(music.Volume(), 0.8f);
  EXPECT_EQ(music.Clip(), &b);
  ASSERT_FALSE(silent->Played().empty());
  EXPECT_EQ(silent->Played().back().Clip, "b");
}

TEST_F(AudioManagerTest, AFadeOnASilentSourceStartsTheClipAtOnce) {
  AudioSource& music = audio->Music();
  manager->PlayFading(AudioType::Music, 0.5f, &c);
  // One frame is far less than the 0.25 s a fade-out would take, so the clip can only be there if
  // that half was skipped.
  Frames(1);
  EXPECT_EQ(music.Clip(), &c);
  EXPECT_TRUE(music.IsPlaying());
}

TEST(AudioPackTest, CursorWrapsOrClamps) {
  AudioClip a{"a", 1, nullptr}, b{"b", 1, nullptr}, c{"c", 1, nullptr};
  AudioPack pack(&a, {&a, &b, &c});
  // The cursor starts at 0 and moves before it returns a clip; the flag chooses wrapping. The
  // calls here visit 1, 2, 0, back to 2, and then stay at 2.
  EXPECT_EQ(pack.Next(true), &b);  // a playlist starts with its second clip
  EXPECT_EQ(pack.Next(true), &c);
  EXPECT_EQ(pack.Next(true), &a);
  EXPECT_EQ(pack.Previous(true), &c);  // wraps from the start to the end
  EXPECT_EQ(pack.Next(false), &c);     // clamped at the end
  pack.Reset();
  EXPECT_EQ(pack.Previous(false), &a);
  EXPECT_EQ(AudioPack().Next(true), nullptr);
}

TEST_F(AudioManagerTest, APackPlaysItsClipsOneAfterAnother) {
  AudioPack pack(nullptr, {&a, &b, &c});
  manager->PlayAudioPack(pack, AudioType::Music);
  Frames(1);
  // c is due at 0.5 + 1 = 1.5 s, and 101 frames make about 1.68 s.
  Frames(100);  // b (0.5 s) + 1 s gap, then c
  ASSERT_GE(Played(), 2u);
  EXPECT_EQ(silent->Played()[0].Clip, "b");
  EXPECT_EQ(silent->Played()[1].Clip, "c");
}

TEST_F(AudioManagerTest, PackFilesNameTheirBadFields) {
  LogCapture capture(scene.GetLog());
  EXPECT_FALSE(ParseAudioPack("{\"clips\": 3}", "packs/x.json", *audio, scene.GetLog()));
  EXPECT_FALSE(ParseAudioPack("not json", "packs/y.json", *audio, scene.GetLog()));
  // Unlike the two above, this one still yields a pack: a missing clip and an unknown key are
  // logged, not fatal.
  auto pack = ParseAudioPack(R"({"default": "music_loop", "clips": ["ui_click", "nope"], "tempo": 2})",
                             "packs/z.json", *audio, scene.GetLog());
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->Clips().size(), 1u);  // the missing clip is left out
  ASSERT_NE(pack->DefaultAudioClip(), nullptr);
  std::string all;
  for (const auto& line : capture.Lines()) all += line + "\n";
  EXPECT_NE(all.find("packs/x.json"), std::string::npos) << all;
  // The index counts places in the file's list, not in the shortened result.
  EXPECT_NE(all.find("clips[1]"), std::string::npos) << all;
  EXPECT_NE(all.find("tempo"), std::string::npos) << all;
}

}  // namespace
}  // namespace sj
