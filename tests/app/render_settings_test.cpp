// The 3D scene's multisampling and render scale as a player sets them: --msaa and
// --render-scale take only the listed values (anything else is exit code 2), a flag given is
// stored for later runs, and what was never chosen follows the renderer (no multisampling on a
// software rasteriser). End to end under Xvfb: a scaled scene still fills the whole window.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/app_support.h"
#include "app/render_preferences.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/render/image.h"

namespace sj {
namespace {

TEST(RenderFlagsTest, OnlyTheListedValuesParse) {
  ParseResult good = ParseAppOptions({"--msaa", "8", "--render-scale", "0.25"});
  ASSERT_TRUE(good.error.empty()) << good.error;
  EXPECT_EQ(good.options.msaa, 8);
  EXPECT_FLOAT_EQ(*good.options.renderScale, 0.25f);
  EXPECT_FALSE(ParseAppOptions({}).options.msaa) << "not given: nothing to store";

  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--msaa", "3"}, {"--msaa", "16"}, {"--msaa", "-4"}, {"--msaa", "four"},
        {"--msaa"}, {"--render-scale", "0.2"}, {"--render-scale", "1.5"}, {"--render-scale", "nan"},
        {"--render-scale", "0.5x"}, {"--render-scale"}})
    EXPECT_FALSE(ParseAppOptions(bad).error.empty()) << bad[0] << " " << (bad.size() > 1 ? bad[1] : "");
}

TEST(RenderFlagsTest, ABadValueIsExitCodeTwo) {
  std::string output;
  const int status = test::RunCommand(std::string(SPRINGJAB_BINARY) + " --headless --msaa 3", output);
  EXPECT_EQ(WEXITSTATUS(status), 2) << output;
  EXPECT_NE(output.find("--msaa needs 0, 2, 4 or 8 samples, got '3'"), std::string::npos) << output;
}

class RenderPreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override { log.SetStderr(false); }
  Log log;
  std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory(log);
};

TEST_F(RenderPreferencesTest, NeverChosenFollowsTheRenderer) {
  EXPECT_EQ(LoadRenderSettings(*store, "llvmpipe (LLVM 15.0.6, 256 bits)").MsaaSamples, 0);
  EXPECT_EQ(LoadRenderSettings(*store, "NVIDIA GeForce GTX 1080/PCIe/SSE2").MsaaSamples, 4);
  EXPECT_FLOAT_EQ(LoadRenderSettings(*store, "llvmpipe").RenderScale, 1.f);
}

TEST_F(RenderPreferencesTest, AGivenFlagIsStoredAndWinsOverTheDefault) {
  StoreRenderFlags(ParseAppOptions({"--msaa", "2", "--render-scale", "0.5"}).options, *store);
  // A later run without flags keeps them, on any renderer.
  StoreRenderFlags(ParseAppOptions({}).options, *store);
  for (const char* renderer : {"llvmpipe", "AMD Radeon RX 6800"}) {
    const GlRenderSettings settings = LoadRenderSettings(*store, renderer);
    EXPECT_EQ(settings.MsaaSamples, 2) << renderer;
    EXPECT_FLOAT_EQ(settings.RenderScale, 0.5f) << renderer;
  }
  // --msaa 0 on a GPU is a choice too, not "unset".
  StoreRenderFlags(ParseAppOptions({"--msaa", "0"}).options, *store);
  EXPECT_EQ(LoadRenderSettings(*store, "AMD Radeon RX 6800").MsaaSamples, 0);
}

TEST_F(RenderPreferencesTest, AStoredValueOutOfRangeGivesTheDefault) {
  store->SetInt(kMsaaKey, 5);
  store->SetFloat(kRenderScaleKey, 7.f);
  const GlRenderSettings settings = LoadRenderSettings(*store, "Mesa Intel(R) UHD Graphics 620");
  EXPECT_EQ(settings.MsaaSamples, 4);
  EXPECT_FLOAT_EQ(settings.RenderScale, 1.f);
}

TEST(RenderSettingsAppTest, AScaledMultisampledSceneFillsTheWindowAndIsKept) {
  if (!test::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not on PATH: the window is not checked";
  const std::string dir = test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  auto run = [&](const std::string& flags, std::string& output) {
    return test::RunCommand("xvfb-run -a -s '-screen 0 540x960x24' '" + std::string(SPRINGJAB_BINARY) +
                                "' --scene showcase --frames 3 --data-dir '" + dir + "' " + flags,
                            output);
  };
  std::string fresh, chosen, later;
  ASSERT_EQ(run("", fresh), 0) << fresh;
  const bool software = fresh.find("llvmpipe") != std::string::npos;
  EXPECT_NE(fresh.find(software ? ", no msaa, render scale 1.00" : ", 4x msaa, render scale 1.00"),
            std::string::npos)
      << fresh;

  ASSERT_EQ(run("--msaa 2 --render-scale 0.5 --screenshot '" + dir + "/scaled.png'", chosen), 0) << chosen;
  EXPECT_NE(chosen.find(", 2x msaa, render scale 0.50"), std::string::npos) << chosen;
  EXPECT_EQ(chosen.find("[error]"), std::string::npos) << chosen;
  Image image;
  std::string error;
  ASSERT_TRUE(ReadPng(dir + "/scaled.png", image, error)) << error;
  EXPECT_EQ(image.Width, 540);
  EXPECT_EQ(image.Height, 960);
  // The scene reaches the window's far corner (the sky's top colour is no clear colour).
  const glm::u8vec4 corner = image.At(image.Width - 3, image.Height - 3);
  EXPECT_GT(corner.b, 150) << int(corner.r) << "," << int(corner.g) << "," << int(corner.b);

  ASSERT_EQ(run("", later), 0) << later;
  EXPECT_NE(later.find(", 2x msaa, render scale 0.50"), std::string::npos) << "kept from the last run\n" << later;
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
}  // namespace sj
