/*
 * Runs the built scene until it settles, then puts in one skin at a time, takes a screenshot of
 * each through a temporary PNG, and tiles the shrunken pictures into one sheet. The frame driver
 * runs at a fixed step, so the pictures don't hang on the machine's speed. The scene's skin list
 * is replaced along the way and put back before the sheet is laid out.
 */
#include "app/skins_sheet.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/skins/skins_manager.h"
#include "platform/core/scene.h"
#include "platform/render/image.h"
#include "platform/window/frame_driver.h"

namespace sj {

namespace {

constexpr int kSettleFrames = 45;  // the level built and its camera in place
constexpr int kShrink = 2;         // each picture at half size
constexpr int kColumns = 3;

// Every kShrink-th pixel of `from` into `to` at (x, y) from the bottom-left.
void Paste(const Image& from, Image& to, int x, int y) {
  for (int row = 0; row < from.Height / kShrink; ++row)
    for (int col = 0; col < from.Width / kShrink; ++col) {
      // Four bytes per pixel. In a source 540 wide, row 1 and column 3 read from byte (2 * 540 +
      // 6) * 4 = 4344.
      const std::size_t src = (static_cast<std::size_t>(row * kShrink) * from.Width + col * kShrink) * 4;
      const std::size_t dst = (static_cast<std::size_t>(y + row) * to.Width + x + col) * 4;
      for (int c = 0; c < 4; ++c) to.Pixels[dst + c] = from.Pixels[src + c];
    }
}

}  // namespace

int WriteSkinsSheet(Scene& scene, Window& window, const std::string& path) {
  FrameDriverSettings settle;
  settle.MaxFrames = kSettleFrames;
  settle.FixedStepSeconds = 1.f / 60.f;
  RunFrames(scene, window, settle);
  SkinsManager* skins = SkinsManager::Instance(scene);
  if (!skins || skins->Skins().empty()) {
    std::fprintf(stderr, "springjab: --skins-sheet: the game has no skins\n");
    return 1;
  }
  // Level objects wear their level's skin: a list of one skin makes every level wear it.
  const std::vector<std::shared_ptr<Skin>> all = skins->Skins();
  skins->SetLerpTime(0.f);
  const std::filesystem::path shot = std::filesystem::temp_directory_path() / "springjab_skin_shot.png";
  std::vector<Image> shots;
  for (const auto& skin : all) {
    // The loop walks its own copy, so replacing the manager's list does not disturb it.
    skins->SkinList() = {skin};
    skins->ChangeSkin(0);
    FrameDriverSettings frame;
    frame.MaxFrames = 2;
    frame.FixedStepSeconds = 1.f / 60.f;
    frame.ScreenshotPath = shot.string();
    const FrameStats stats = RunFrames(scene, window, frame);
    Image image;
    std::string error;
    if (!stats.ScreenshotSaved || !ReadPng(shot.string(), image, error)) {
      std::fprintf(stderr, "springjab: --skins-sheet: no picture of %s: %s\n", skin->Name.c_str(),
                   stats.ScreenshotError.c_str());
      return 1;
    }
    shots.push_back(std::move(image));
    std::printf("skins sheet: %s\n", skin->Name.c_str());
  }
  skins->SkinList() = all;
  std::filesystem::remove(shot);

  const int w = shots[0].Width / kShrink;
  const int h = shots[0].Height / kShrink;
  // Rounds up: 7 skins give (7 + 2) / 3 = 3 rows.
  const int rows = (static_cast<int>(shots.size()) + kColumns - 1) / kColumns;
  Image sheet;
  sheet.Resize(w * kColumns, h * rows);
  for (std::size_t i = 0; i < shots.size(); ++i) {
    const int col = static_cast<int>(i) % kColumns;
    // Rows count from the bottom: with 3 rows, skin 0 gets row 2 and skin 6 gets row 0.
    const int row = rows - 1 - static_cast<int>(i) / kColumns;  // the first skin at the top left
    // Cells have the first picture's size. A picture of another size is left out, since it would
    // not fit its cell.
    if (shots[i].Width / kShrink == w && shots[i].Height / kShrink == h) Paste(shots[i], sheet, col * w, row * h);
  }
  std::string error;
  if (!WritePng(path, sheet, error)) {
    std::fprintf(stderr, "springjab: --skins-sheet: %s\n", error.c_str());
    return 1;
  }
  std::printf("skins sheet: %s (%zu skins)\n", path.c_str(), shots.size());
  return 0;
}

}  // namespace sj
