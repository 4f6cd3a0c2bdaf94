// Sound playback: the silent device's record, the two sources' volume, mute and looping, clip
// loading by name with bad files skipped, the WAV reader, and every sound we ship.
#include "platform/devices/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

namespace fs = std::filesystem;

// A minimal PCM WAV: the header fields a test wants to break are parameters.
std::vector<std::uint8_t> MakeWav(int channels, int rate, int bits, std::size_t frames,
                                  std::uint16_t format = 1, bool withData = true) {
  std::vector<std::uint8_t> out;
  // WAV numbers are little-endian, so the low byte goes out first whatever the host's byte order.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(t[i]));
  };
  // For example, 441 mono frames of 16 bits make 441 * 1 * 16 / 8 = 882 bytes.
  const std::uint32_t dataBytes = std::uint32_t(frames * channels * bits / 8);
  tag("RIFF");
  u32(36 + dataBytes);
  tag("WAVE");
  tag("LIST");  // an unrelated chunk first, as many editors write
  // The stated size is 3, but chunks start on even offsets, so a reader has to step over 4 bytes.
  // One that moved by 3 would land on the pad byte and never recognise the format chunk.
  u32(3);
  for (char c : {'a', 'b', 'c', '\0'}) out.push_back(std::uint8_t(c));  // odd size, padded
  tag("fmt ");
  u32(16);
  u16(format);
  u16(std::uint16_t(channels));
  u32(std::uint32_t(rate));
  u32(std::uint32_t(rate * channels * bits / 8));
  u16(std::uint16_t(channels * bits / 8));
  u16(std::uint16_t(bits));
  // Stopping here leaves a file with a valid format and nothing to play, for the "no data chunk"
  // case.
  if (!withData) return out;
  tag("data");
  u32(dataBytes);
  // The bytes are predictable so that tests can check single samples. At 16 bits they count up 0,
  // 1, 2, 3, which makes the second sample 0x0302; at 8 bits they run from 128, the unsigned
  // midpoint, to 134.
  for (std::uint32_t i = 0; i < dataBytes; ++i)
    out.push_back(std::uint8_t(bits == 8 ? 128 + i % 7 : i));
  return out;
}

// A scene with an audio module on a silent device. The scene is declared before the capture
// because the capture is built from the scene's log and has to be gone before it.
class AudioTest : public testing::Test {
 protected:
  AudioTest() : capture(scene.GetLog()) {
    scene.GetLog().SetStderr(false);
    auto device = std::make_unique<SilentAudioDevice>();
    // The raw pointer is taken before the move hands the device to the module. It owns nothing and
    // is good only while the module keeps the device.
    silent = device.get();
    audio = &scene.AddModule<AudioModule>(scene, std::move(device));
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(1.f / 60);
  }

  Scene scene;
  LogCapture capture;
  SilentAudioDevice* silent = nullptr;
  AudioModule* audio = nullptr;
};

TEST_F(AudioTest, OneShotsAreRecordedWithTheirVolume) {
  audio->Effects().SetVolume(0.5f);
  audio->PlayEffect("coin_pickup", 0.8f);
  // The extension is optional: the clip is recorded as "hit_thump_2", without ".wav". With no
  // volume given the one-shot counts as 1, so the source's 0.5 is what is recorded.
  audio->PlayEffect("hit_thump_2.wav");
  ASSERT_EQ(silent->Played().size(), 2u);
  const PlayedSound& coin = silent->Played()[0];
  EXPECT_EQ(coin.Clip, "coin_pickup");
  EXPECT_EQ(coin.Source, "effects");
  EXPECT_FLOAT_EQ(coin.Volume, 0.4f);  // the source's volume times the one-shot's
  EXPECT_FALSE(coin.Loop);
  EXPECT_EQ(silent->Played()[1].Clip, "hit_thump_2");
  EXPECT_FLOAT_EQ(silent->Played()[1].Volume, 0.5f);
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(AudioTest, MuteSkipsOneShotsAndSilencesMusicWithoutStoppingIt) {
  // A muted source drops a one-shot altogether, so it leaves no record and does not turn up late
  // when the mute is lifted.
  audio->Effects().SetMuted(true);
  audio->PlayEffect("ui_click");
  EXPECT_TRUE(silent->Played().empty());

  audio->Music().SetVolume(0.6f);
  audio->PlayMusic("music_loop");
  ASSERT_EQ(silent->Played().size(), 1u);
  EXPECT_EQ(silent->Played()[0].Source, "music");
  EXPECT_TRUE(silent->Played()[0].Loop);
  EXPECT_TRUE(audio->Music().IsPlaying());

  // Muting music only brings its voice down to silence. It stays playing through half a second of
  // frames, so unmuting carries on from where the music has got to.
  audio->Music().SetMuted(true);
  Frames(30);
  EXPECT_TRUE(audio->Music().IsPlaying());
  EXPECT_EQ(silent->Played().size(), 1u);  // no restart
  audio->Music().SetMuted(false);
  audio->Music().SetVolume(0.3f);
  audio->Effects().SetMuted(false);
  audio->PlayEffect("ui_click");
  // The two plays are the music and this last effect; unmuting and changing the volume started
  // nothing.
  EXPECT_EQ(silent->Played().size(), 2u);
}

TEST_F(AudioTest, VolumeAndMuteReachWhatIsAlreadyPlaying) {
  // A fake clip lets the test hold the voice ids the source uses.
  struct Spy : SilentAudioDevice {
    // The spy leaves the recording and timing to the silent device and only keeps each returned
    // id, in the order of the plays: 0 for the source's own clip, 1 for the one-shot.
    std::vector<VoiceId> ids;
    VoiceId Play(const AudioClip& c, std::string_view s, float v, bool l) override {
      ids.push_back(SilentAudioDevice::Play(c, s, v, l));
      return ids.back();
    }
  } spy;
  AudioClip clip("long", 10.f, nullptr);
  AudioSource source(spy, "effects");
  source.SetClip(&clip);
  source.SetVolume(0.8f);
  source.Play();
  source.PlayOneShot(&clip, 0.5f);
  ASSERT_EQ(spy.ids.size(), 2u);
  // A new source volume is applied again to each running voice together with that voice's own
  // scale: 0.4 for the clip, and 0.4 * 0.5 = 0.2 for the one-shot.
  source.SetVolume(0.4f);
  EXPECT_FLOAT_EQ(*spy.VoiceVolume(spy.ids[0]), 0.4f);
  EXPECT_FLOAT_EQ(*spy.VoiceVolume(spy.ids[1]), 0.2f);
  source.SetMuted(true);
  EXPECT_FLOAT_EQ(*spy.VoiceVolume(spy.ids[0]), 0.f);
  EXPECT_FLOAT_EQ(*spy.VoiceVolume(spy.ids[1]), 0.f);
  source.SetVolume(std::numeric_limits<float>::quiet_NaN());  // ignored
  source.SetVolume(7.f);                                      // clamped
  EXPECT_FLOAT_EQ(source.Volume(), 1.f);
  // Stop ends the one-shots started from the source as well as its main clip.
  source.Stop();
  EXPECT_FALSE(spy.IsPlaying(spy.ids[0]));
  EXPECT_FALSE(spy.IsPlaying(spy.ids[1]));
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, VoicesLastTheirClipUnlessTheyLoop) {
  const AudioClip* click = audio->Clip("ui_click");
  ASSERT_NE(click, nullptr);
  EXPECT_NEAR(click->Length(), 0.045f, 0.001f);
  audio->Music().SetClip(click);
  audio->Music().SetLoop(false);
  audio->Music().Play();
  audio->Effects().PlayOneShot(click);
  // Two frames last 33 ms, less than the click's 45 ms, and the third brings it to 50 ms, so both
  // voices must end exactly there.
  Frames(2);
  EXPECT_TRUE(audio->Music().IsPlaying());
  Frames(1);
  EXPECT_FALSE(audio->Music().IsPlaying());
  EXPECT_EQ(silent->PlayingCount(), 0u);

  // PlayMusic has to turn looping back on, since the source was set not to loop above; otherwise
  // the music would be over before the 14 seconds are up.
  audio->PlayMusic("music_loop");
  Frames(60 * 14);  // longer than the loop itself
  EXPECT_TRUE(audio->Music().IsPlaying());
  audio->Music().SetClip(nullptr);
  audio->Music().Play();  // without a clip: stops
  EXPECT_FALSE(audio->Music().IsPlaying());
}

TEST_F(AudioTest, WhenEveryVoiceIsBusyTheOldestOneShotGivesWay) {
  audio->PlayMusic("music_loop");
  // No frame runs between the plays, so no voice can end by itself and a full device has to take
  // one back. All 41 starts, the music and 40 effects, are still counted in the total.
  for (int i = 0; i < 40; ++i) audio->PlayEffect("loss_sting");
  EXPECT_EQ(silent->PlayingCount(), static_cast<std::size_t>(AudioDevice::MAX_VOICES));
  EXPECT_EQ(silent->TotalPlayed(), 41u);
  EXPECT_TRUE(audio->Music().IsPlaying());  // the looping music is never the one to go
}

// The same set-up on a directory of its own, holding one playable file and two that must be
// refused. The files are written before the module is made, so the tests do not depend on when it
// reads them.
class AudioFilesTest : public testing::Test {
 protected:
  AudioFilesTest() : capture(scene.GetLog()) {
    scene.GetLog().SetStderr(false);
    // The clock's tick count keeps the directories of separate runs apart.
    dir = fs::temp_directory_path() /
          ("springjab_audio_test_" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir);
    Write("garbage", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'});
    Write("float", MakeWav(1, 22050, 16, 10, 3));
    // 2205 frames at 22050 per second last 0.1 s, the length checked in the test.
    Write("good", MakeWav(1, 22050, 16, 2205));
    auto device = std::make_unique<SilentAudioDevice>();
    silent = device.get();
    audio = &scene.AddModule<AudioModule>(scene, std::move(device), dir.string());
  }
  ~AudioFilesTest() override { fs::remove_all(dir); }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(dir / (name + ".wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  Scene scene;
  LogCapture capture;
  fs::path dir;
  SilentAudioDevice* silent = nullptr;
  AudioModule* audio = nullptr;
};

TEST_F(AudioFilesTest, MissingOrBadFilesAreNamedOnceAndSkipped) {
  struct Case {
    const char* Name;
    const char* Expected;
  };
  // The last name is refused for its form, before the question of a readable file comes up: a clip
  // name must not lead out of the sound directory.
  for (const Case& c : {Case{"missing", "missing.wav: cannot read the file"},
                        Case{"garbage", "garbage.wav: not a WAV file"},
                        Case{"float", "float.wav: format 3 is not PCM"},
                        Case{"../../etc/passwd", "is not a plain file name"}}) {
    // Each name is asked for three times, twice to play and once for the clip. The failure has to
    // be remembered for a single line to appear, and clearing here makes the count belong to this
    // name.
    capture.Clear();
    audio->PlayEffect(c.Name);
    audio->PlayEffect(c.Name);
    EXPECT_EQ(audio->Clip(c.Name), nullptr) << c.Name;
    ASSERT_EQ(capture.Lines().size(), 1u) << c.Name;  // once, however often it is asked for
    EXPECT_NE(capture.Lines()[0].find(c.Expected), std::string::npos) << capture.Lines()[0];
  }
  EXPECT_TRUE(silent->Played().empty());

  // The refusals before it must not keep a good file from loading.
  audio->PlayEffect("good");
  ASSERT_EQ(silent->Played().size(), 1u);
  EXPECT_FLOAT_EQ(audio->Clip("good")->Length(), 0.1f);
}

TEST(AudioWavTest, ReadsPcmAndRefusesWhatItCannotPlay) {
  std::string error;
  auto mono = ParseWav(MakeWav(1, 44100, 16, 441), error);
  ASSERT_TRUE(mono) << error;
  EXPECT_EQ(mono->Channels, 1);
  EXPECT_EQ(mono->SampleRate, 44100);
  EXPECT_EQ(mono->FrameCount, 441u);
  EXPECT_FLOAT_EQ(mono->Length(), 0.01f);
  EXPECT_EQ(mono->Samples[1], 0x0302);  // little-endian bytes 2 and 3

  // FrameCount counts moments in time while Samples holds one value per channel, so 80 stereo
  // frames give 160 samples. Sample 1 is the second channel of the first frame: (129 - 128) * 256.
  auto stereo8 = ParseWav(MakeWav(2, 8000, 8, 80), error);
  ASSERT_TRUE(stereo8) << error;
  EXPECT_EQ(stereo8->Samples.size(), 160u);
  EXPECT_EQ(stereo8->Samples[1], 1 << 8);  // unsigned 129 becomes signed +256

  auto truncated = MakeWav(1, 22050, 16, 100);
  // 100 frames take 200 bytes; with 50 gone, 150 are left, which is 75 whole frames. A short file
  // is played as far as it goes instead of being refused.
  truncated.resize(truncated.size() - 50);  // the data chunk claims more than the file holds
  auto shortened = ParseWav(truncated, error);
  ASSERT_TRUE(shortened) << error;
  EXPECT_EQ(shortened->FrameCount, 75u);

  auto headerOnly = MakeWav(1, 22050, 16, 10);
  // 12 bytes of RIFF header and 12 of the padded LIST chunk make 24, so the cut falls exactly
  // where the format chunk would begin.
  headerOnly.resize(24);  // RIFF header and the unrelated chunk, nothing more
  struct Bad {
    std::vector<std::uint8_t> Bytes;
    const char* Expected;
  };
  // Each entry spoils one thing and names a part of the message it must produce, so a refusal for
  // the wrong reason fails too.
  const Bad cases[] = {
      {{}, "not a WAV file"},
      {MakeWav(1, 22050, 16, 10, 3), "not PCM"},
      {MakeWav(1, 22050, 24, 10), "24-bit"},
      {MakeWav(6, 22050, 16, 10), "6 channels"},
      {MakeWav(1, 1000, 16, 10), "sample rate 1000"},
      {MakeWav(1, 22050, 16, 10, 1, false), "no data chunk"},
      {MakeWav(1, 22050, 16, 0), "no samples"},
      {headerOnly, "no format chunk"},
  };
  for (const Bad& c : cases) {
    // Cleared so that a message left by the previous case cannot satisfy this one.
    error.clear();
    EXPECT_FALSE(ParseWav(c.Bytes, error)) << c.Expected;
    EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
  }
}

TEST(AudioShippedSoundsTest, EveryShippedSoundLoadsAndStartsAndEndsQuietly) {
  const char* expected[] = {"punch_whoosh", "hit_thump_1", "hit_thump_2",
                            "hit_thump_3",  "coin_pickup", "win_jingle",
                            "loss_sting",   "ui_click",    "music_loop"};
  const fs::path dir = AudioModule::DefaultDirectory();
  std::uintmax_t total = 0;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".wav") continue;
    ++files;
    total += entry.file_size();
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    auto wav = ParseWav(bytes, error);
    // Stopping here keeps the lines below from using an empty result. A file with no samples is
    // refused by ParseWav, so front() and back() have something to return.
    ASSERT_TRUE(wav) << entry.path() << ": " << error;
    EXPECT_EQ(wav->Channels, 1) << entry.path();
    EXPECT_EQ(wav->BitsPerSample, 16) << entry.path();
    EXPECT_TRUE(wav->SampleRate == 22050 || wav->SampleRate == 44100) << entry.path();
    // A sound that starts or stops away from zero clicks.
    EXPECT_LE(std::abs(wav->Samples.front()), 64) << entry.path();
    // 64 is about 0.2 percent of the 16-bit full scale of 32767, close enough to zero not to be
    // heard as a step.
    EXPECT_LE(std::abs(wav->Samples.back()), 64) << entry.path();
  }
  // The count catches a sound added to or removed from the directory without the list above; the
  // names themselves are checked by loading them through the module.
  EXPECT_EQ(files, static_cast<int>(std::size(expected)));
  // The limit for all sounds together is 3 MiB; the music alone may take half of that, 1536 KiB.
  EXPECT_LT(total, 3u << 20);

  Scene scene;
  LogCapture capture(scene.GetLog());
  AudioModule audio(scene, std::make_unique<SilentAudioDevice>());
  for (const char* name : expected) ASSERT_NE(audio.Clip(name), nullptr) << name;
  const float loop = audio.Clip("music_loop")->Length();
  EXPECT_GE(loop, 8.f);
  EXPECT_LE(loop, 16.f);
  EXPECT_LT(fs::file_size(dir / "music_loop.wav"), 1536u << 10);
  EXPECT_TRUE(capture.Lines().empty());
}

// The real backend, on SDL's "dummy" driver that plays into nothing, so it runs without hardware.
TEST(AudioMixerTest, PlaysStopsAndChangesVolumeOnTheDummyDriver) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  auto device = CreateMixerAudioDevice(scene.GetLog(), "dummy");
  // A machine whose SDL cannot open this driver skips the test instead of failing it.
  if (!device) GTEST_SKIP() << "SDL's dummy audio driver is not available";
  AudioModule audio(scene, std::move(device));
  const AudioClip* coin = audio.Clip("coin_pickup");
  ASSERT_NE(coin, nullptr);
  ASSERT_NE(coin->DeviceData(), nullptr);
  audio.Music().SetClip(audio.Clip("music_loop"));
  audio.Music().Play();
  EXPECT_TRUE(audio.Music().IsPlaying());
  // Volume and mute are changed while the voice runs, and neither may end it.
  audio.Music().SetVolume(0.25f);
  audio.Music().SetMuted(true);
  // The rule tested on the silent device holds here as well: the one-shots make room among
  // themselves and the music keeps its voice.
  for (int i = 0; i < 40; ++i) audio.PlayEffect("coin_pickup");  // more than there are voices
  EXPECT_TRUE(audio.Music().IsPlaying());
  audio.Music().Stop();
  EXPECT_FALSE(audio.Music().IsPlaying());
}

}  // namespace
}  // namespace sj
