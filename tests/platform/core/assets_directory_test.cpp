// The run-time lookup of the data folder: the places are tried in order (beside the executable,
// the install prefix's share folder reached from bin/, the source tree) and the first folder
// wins; a folder given with --assets must exist and be a folder.
#include "platform/core/assets_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sj {
namespace {

namespace fs = std::filesystem;

// A prefix (bin/, share/springjab/assets) and a checkout (src/assets) side by side; each case
// makes some of the three assets folders.
struct LookupCase {
  const char* Name;
  bool Beside;
  bool Installed;
  bool Source;
  const char* Expected;  // relative to the case's root
};

class AssetLookupTest : public testing::TestWithParam<LookupCase> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "springjab-assets-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    fs::create_directories(root / "prefix" / "bin");
    search.ExecutableDirectory = root / "prefix" / "bin";
    search.InstalledFromExecutable = "../share/springjab/assets";
    search.SourceTree = root / "src" / "assets";
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path root;
  AssetSearch search;
};

TEST_P(AssetLookupTest, TheFirstPlaceThatIsAFolderWins) {
  const LookupCase& c = GetParam();
  if (c.Beside) fs::create_directories(root / "prefix" / "bin" / "assets");
  if (c.Installed) fs::create_directories(root / "prefix" / "share" / "springjab" / "assets");
  if (c.Source) fs::create_directories(root / "src" / "assets");
  EXPECT_EQ(FindAssetsDirectory(search), (root / c.Expected).lexically_normal());
}

INSTANTIATE_TEST_SUITE_P(
    Places, AssetLookupTest,
    testing::Values(LookupCase{"AllThree", true, true, true, "prefix/bin/assets"},
                    LookupCase{"InstalledAndSource", false, true, true, "prefix/share/springjab/assets"},
                    LookupCase{"SourceOnly", false, false, true, "src/assets"},
                    // Nothing there: the last place, so the loaders' errors name a real path.
                    LookupCase{"None", false, false, false, "src/assets"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AssetLookupTest, AMovedPrefixFindsItsOwnShareFolder) {
  fs::create_directories(root / "prefix" / "share" / "springjab" / "assets");
  fs::rename(root / "prefix", root / "moved");
  search.ExecutableDirectory = root / "moved" / "bin";
  EXPECT_EQ(FindAssetsDirectory(search), root / "moved" / "share" / "springjab" / "assets");
}

TEST_F(AssetLookupTest, AFileNamedAssetsIsNoFolder) {
  std::ofstream(root / "prefix" / "bin" / "assets") << "not a folder";
  fs::create_directories(root / "src" / "assets");
  EXPECT_EQ(FindAssetsDirectory(search), root / "src" / "assets");
}

TEST_F(AssetLookupTest, AGivenFolderThatIsMissingOrAFileIsRefused) {
  const fs::path before = AssetsDirectory();
  std::ofstream(root / "file.json") << "{}";
  for (const fs::path& bad : {root / "missing", root / "file.json"}) {
    std::string error;
    EXPECT_FALSE(UseAssetsDirectory(bad, error)) << bad;
    EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
  }
  EXPECT_EQ(AssetsDirectory(), before) << "a refused folder changes nothing";
}

TEST(AssetsDirectoryTest, ThisBuildFindsTheShippedData) {
  EXPECT_TRUE(fs::is_regular_file(AssetsDirectory() / "gloves" / "regular_gloves.json")) << AssetsDirectory();
}

}  // namespace
}  // namespace sj
