#include "content/autoplay/level_event_printer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/core/level_manager.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

constexpr float kFrame = 1.0f / 60;

std::vector<std::string> Lines(std::stringstream& out) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  out.clear();
  out.str("");
  return lines;
}

class LevelEventPrinterTest : public testing::Test {
 protected:
  LevelEventPrinter& AddPrinter() {
    auto& printer = scene.CreateObject("Printer").AddComponent<LevelEventPrinter>();
    printer.SetOutput(out);
    return printer;
  }
  LevelManager& AddManager() {
    return scene.CreateObject("Level Manager").AddComponent<LevelManager>();
  }

  Scene scene;
  std::stringstream out;
};

TEST_F(LevelEventPrinterTest, PrintsOneLinePerEventWithTheLevelNumber) {
  LevelManager& manager = AddManager();
  AddPrinter();
  scene.RunFrame(kFrame);
  manager.StartLevel();
  manager.PauseLevel();
  manager.ResumeLevel();
  manager.UpdateProgress(1);
  manager.WinLevel();
  manager.CompleteLevel();
  manager.StartLevel();
  manager.LoseLevel();
  EXPECT_EQ(Lines(out),
            (std::vector<std::string>{
                "OnLevelInit level=1", "OnLevelAwake level=1", "OnLevelStart level=1",
                "OnLevelPause level=1", "OnLevelResume level=1", "OnProgressChange level=1",
                "OnLevelWin level=1", "OnLevelComplete level=1", "OnLevelChange level=2",
                "OnLevelInit level=2", "OnLevelAwake level=2", "OnLevelStart level=2",
                "OnLevelLose level=2"}));
}

TEST_F(LevelEventPrinterTest, APrinterMadeBeforeTheManagerStillHearsTheFirstLevel) {
  AddPrinter();
  AddManager();
  scene.RunFrame(kFrame);
  EXPECT_EQ(Lines(out), std::vector<std::string>{"OnLevelInit level=1"});
}

TEST_F(LevelEventPrinterTest, FallsSilentWhenDisabledAndOutlivesTheManager) {
  LevelManager& manager = AddManager();
  LevelEventPrinter& printer = AddPrinter();
  scene.RunFrame(kFrame);
  Lines(out);
  printer.SetEnabled(false);
  manager.StartLevel();
  EXPECT_TRUE(Lines(out).empty());
  printer.SetEnabled(true);
  manager.WinLevel();
  EXPECT_EQ(Lines(out), std::vector<std::string>{"OnLevelWin level=1"});

  scene.Destroy(manager.Object());
  scene.RunFrame(kFrame);
  printer.SetEnabled(false);
  scene.Destroy(printer.Object());
  scene.RunFrame(kFrame);
  EXPECT_TRUE(Lines(out).empty());
}

}  // namespace
}  // namespace sj
