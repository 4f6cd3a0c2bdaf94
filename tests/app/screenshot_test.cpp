// The windowed game end to end under a virtual display: the showcase runs 30 frames and saves a
// screenshot. Its pixels must show the sky gradient, the enemy's lit torso and the ring's lit mat
// where the camera puts them, and the UI panel's power bar fill and its title text.
// Where things should be on screen comes from the same scene built headless. A run that counts
// its frames steps fixed 1/60 s frames, so a busy machine takes the same picture.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <glm/geometric.hpp>

#include "app/app_support.h"
#include "content/scenes/showcase_scene.h"
#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_rect.h"

namespace sj {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

using test::OnPath;
using test::RunCommand;

// The mean colour of a small square around a pixel.
glm::vec3 Mean(const Image& image, glm::vec2 at, int radius = 2) {
  glm::vec3 sum(0.f);
  int count = 0;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const glm::u8vec4 p = image.At(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
      sum += glm::vec3(p.r, p.g, p.b);
      ++count;
    }
  return sum / static_cast<float>(count);
}

std::string Describe(const glm::vec3& c) {
  char text[48];
  std::snprintf(text, sizeof text, "(%d, %d, %d)", int(c.r), int(c.g), int(c.b));
  return text;
}

constexpr const char* kNoXvfb = "xvfb-run is not on PATH: the windowed screenshot is not checked";

// Runs the showcase in a window under Xvfb for some frames and saves its last frame to path.
int ShootShowcase(const std::string& path, const std::string& dataDir, int frames, std::string& output) {
  std::remove(path.c_str());
  std::string command = "xvfb-run -a -s '-screen 0 540x960x24' '";
  command += SPRINGJAB_BINARY;
  command += "' --scene showcase --frames " + std::to_string(frames) + " --screenshot '" + path +
             "' --data-dir '" + dataDir + "'";
  return RunCommand(command, output);
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << kNoXvfb;
    // A folder of its own: tests run in parallel, and two of them writing one picture (and one
    // store) would read each other's frames.
    dir = test::MakeTempDir();
    ASSERT_FALSE(dir.empty());
    path = dir + "/showcase.png";
    status = ShootShowcase(path, dir, 30, output);
    std::string error;
    loaded = ReadPng(path, image, error);
    if (!loaded) output += "\n" + error;

    // The same scene, headless, tells where its parts land on the screen.
    scene.AddModule<RenderModule>(scene, MakeNullRenderBackend());
    showcase = BuildShowcaseScene(scene);
    for (int i = 0; i < 30; ++i) scene.RunFrame(1.f / 60.f);
  }
  void TearDown() override {
    if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
  }

  glm::vec2 OnScreen(const glm::vec3& world) const {
    return glm::vec2(showcase.MainCamera->WorldToScreenPoint(world));
  }

  std::string dir, path, output;
  int status = -1;
  bool loaded = false;
  Image image;
  Scene scene;
  ShowcaseScene showcase;
};

TEST_F(ScreenshotTest, ShowcaseShowsSkyGradientAndLitPrimitives) {
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(output.find("frame time: median"), std::string::npos) << output;
  ASSERT_TRUE(loaded) << output;
  ASSERT_EQ(image.Width, kWidth);
  ASSERT_EQ(image.Height, kHeight);

  // The sky: its top colour at the top edge, and a warmer colour lower down, half way to where
  // the floor's far edge meets the background.
  const Camera& camera = *showcase.MainCamera;
  SceneObject* floor = scene.FindObject("Floor");
  ASSERT_NE(floor, nullptr);
  const Bounds island = floor->GetComponent<MeshRenderer>()->WorldBounds();
  const float edge = OnScreen({camera.GetTransform().Position().x, island.Max.y, island.Max.z}).y;
  ASSERT_LT(edge, kHeight - 120.f) << "the camera should see some sky";
  const glm::vec3 top = Mean(image, {12.f, kHeight - 4.f});
  const glm::vec3 low = Mean(image, {12.f, (edge + kHeight) * 0.5f});
  const glm::vec4 skyTop = camera.GradientTop * 255.f;
  EXPECT_NEAR(top.r, skyTop.r, 24.f) << Describe(top);
  EXPECT_NEAR(top.g, skyTop.g, 24.f) << Describe(top);
  EXPECT_NEAR(top.b, skyTop.b, 24.f) << Describe(top);
  EXPECT_GT(low.r - top.r, 15.f) << "the gradient warms toward the horizon: top " << Describe(top) << ", low "
                                  << Describe(low);

  // The enemy's torso: a lit red primitive, shaded (neither black nor washed out).
  const glm::vec3 torso = Mean(image, OnScreen(showcase.EnemyTorso->GetTransform().Position()));
  EXPECT_GT(torso.r, 140.f) << Describe(torso);
  EXPECT_GT(torso.r - torso.g, 60.f) << Describe(torso);
  EXPECT_GT(torso.r - torso.b, 60.f) << Describe(torso);
  EXPECT_LT(torso.g, 200.f) << Describe(torso);

  // The ring's mat, lit from above: a bright teal (a culling mistake would show its dark
  // underside or the floor through it).
  const glm::vec3 mat = Mean(image, OnScreen({1.8f, 0.5f, -2.8f}));
  EXPECT_GT(mat.g, 150.f) << Describe(mat);
  EXPECT_GT(mat.g - mat.r, 50.f) << Describe(mat);
  EXPECT_GT(mat.b - mat.r, 50.f) << Describe(mat);
}

TEST_F(ScreenshotTest, ShowcaseShowsTheUiPanel) {
  ASSERT_EQ(status, 0) << output;
  ASSERT_TRUE(loaded) << output;
  SceneObject* bar = scene.FindObject("Power Bar");
  SceneObject* title = scene.FindObject("Title");
  if (!bar || !title || !bar->GetComponent<UiRect>() || !title->GetComponent<UiRect>())
    GTEST_SKIP() << "the showcase has no UI panel (no 'Power Bar' and 'Title' elements)";

  // The power bar fills toward each hit: along its middle row some of it shows the orange fill.
  const UiBounds barRect = bar->GetComponent<UiRect>()->ScreenRect();
  ASSERT_GT(barRect.Width(), 50.f);
  int orange = 0, samples = 0;
  for (float x = barRect.Min.x + 12.f; x < barRect.Max.x - 12.f; x += 2.f, ++samples) {
    const glm::vec3 c = Mean(image, {x, barRect.Center().y + 10.f}, 0);
    orange += c.r > 200.f && c.g > 100.f && c.g < 200.f && c.b < 110.f;
  }
  EXPECT_GT(orange, samples / 20) << "the bar shows its fill";

  // The title: light letters with a dark outline over the sky.
  const UiBounds textRect = title->GetComponent<UiRect>()->ScreenRect();
  int light = 0, dark = 0;
  for (float y = textRect.Min.y; y < textRect.Max.y; y += 2.f)
    for (float x = textRect.Min.x; x < textRect.Max.x; x += 2.f) {
      const glm::vec3 c = Mean(image, {x, y}, 0);
      light += c.r > 235.f && c.g > 235.f && c.b > 235.f;
      dark += c.r < 70.f && c.g < 70.f && c.b < 110.f;
    }
  EXPECT_GT(light, 200) << "title letters";
  EXPECT_GT(dark, 200) << "title outline";
}

// Keeps a few cores (all of a small machine's) busy with spinning child processes while it lives.
class BusyCpus {
 public:
  BusyCpus() {
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
    for (unsigned i = 0; i < count; ++i) {
      const pid_t child = fork();
      if (child == 0) {
        volatile unsigned long spin = 0;
        for (;;) spin = spin + 1;
      }
      if (child > 0) children.push_back(child);
    }
  }
  ~BusyCpus() {
    for (pid_t child : children) kill(child, SIGKILL);
    for (pid_t child : children) waitpid(child, nullptr, 0);
  }
  BusyCpus(const BusyCpus&) = delete;
  BusyCpus& operator=(const BusyCpus&) = delete;

 private:
  std::vector<pid_t> children;
};

// Pixels whose colour differs by more than a rounding step in any channel.
int DifferingPixels(const Image& a, const Image& b) {
  int differing = 0;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x) {
      const glm::ivec4 d = glm::abs(glm::ivec4(a.At(x, y)) - glm::ivec4(b.At(x, y)));
      differing += std::max({d.r, d.g, d.b}) > 8;
    }
  return differing;
}

TEST(ScreenshotUnderLoadTest, ABusyMachineTakesTheSamePicture) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << kNoXvfb;
  const std::string dir = test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  // Far enough into the showcase that the hook, the sparks and the bar have moved on.
  constexpr int kFrames = 75;
  std::string quietOutput, busyOutput, error;
  ASSERT_EQ(ShootShowcase(dir + "/quiet.png", dir, kFrames, quietOutput), 0) << quietOutput;
  {
    BusyCpus busy;
    ASSERT_EQ(ShootShowcase(dir + "/busy.png", dir, kFrames, busyOutput), 0) << busyOutput;
  }
  Image quiet, loaded;
  ASSERT_TRUE(ReadPng(dir + "/quiet.png", quiet, error)) << error;
  ASSERT_TRUE(ReadPng(dir + "/busy.png", loaded, error)) << error;
  std::system(("rm -rf '" + dir + "'").c_str());
  ASSERT_EQ(quiet.Width, loaded.Width);
  ASSERT_EQ(quiet.Height, loaded.Height);
  EXPECT_LE(DifferingPixels(quiet, loaded), 16) << "quiet run: " << quietOutput << "\nbusy run: " << busyOutput;
}

}  // namespace
}  // namespace sj
