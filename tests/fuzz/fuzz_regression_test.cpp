// Every fuzz target over the shipped data files and the inputs kept from faults found before
// (tests/fuzz/<target>/): none may crash, trip a sanitizer or break a loader's promise (the
// targets abort on that). Run under the sanitizer build too (README: Sanitizers).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

struct Target {
  const char* name;
  int (*run)(const std::uint8_t*, std::size_t);
  std::vector<const char*> seedFolders;  // under assets/, the shipped files of the kind
};

const Target kTargets[] = {
    {"GloveKind", FuzzGloveKind, {"gloves"}},
    {"CameraShake", FuzzCameraShake, {"camera"}},
    {"ScriptedInput", FuzzScriptedInput, {"input"}},
    {"AnimationClip", FuzzAnimationClip, {"animations"}},
    {"Gradient", FuzzGradient, {}},
    {"LevelTemplate", FuzzLevelTemplate, {"levels/new", "levels/old", "levels/dashing",
                                          "levels/checkpoints", "levels/occasional"}},
};

std::vector<fs::path> JsonFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  return files;
}

class FuzzRegressionTest : public testing::TestWithParam<Target> {};

TEST_P(FuzzRegressionTest, ShippedFilesAndKeptInputsLoadSafely) {
  const Target& target = GetParam();
  const fs::path source(SPRINGJAB_SOURCE_TREE);
  std::vector<fs::path> files = JsonFiles(source / "tests" / "fuzz" / target.name);
  EXPECT_FALSE(files.empty() && target.seedFolders.empty()) << "nothing to run for " << target.name;
  for (const char* folder : target.seedFolders) {
    const auto shipped = JsonFiles(source / "assets" / folder);
    EXPECT_FALSE(shipped.empty()) << folder;
    files.insert(files.end(), shipped.begin(), shipped.end());
  }
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
  }
  // And the edges of any input: nothing, and a lone byte.
  EXPECT_EQ(target.run(nullptr, 0), 0);
  const std::uint8_t brace = '{';
  EXPECT_EQ(target.run(&brace, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Loaders, FuzzRegressionTest, testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
