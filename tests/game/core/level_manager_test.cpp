#include "game/core/level_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/core/progress_checkpoint.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

constexpr float kFrame = 1.0f / 60;

// There is no default label, so compilers that check enum switches can point out a state added
// later. The final return covers a value outside the listed ones.
const char* StateName(LevelStateType state) {
  switch (state) {
    case LevelStateType::Playing: return "Playing";
    case LevelStateType::Paused: return "Paused";
    case LevelStateType::Won: return "Won";
    case LevelStateType::Lost: return "Lost";
    case LevelStateType::NotPlaying: return "NotPlaying";
  }
  return "?";
}

// Records every event of a manager with what its handlers would read at that moment.
class EventRecorder {
 public:
  // Each handler keeps its own copy of the event name but refers to the recorder and the manager,
  // so neither may move or go away while events can still be raised. State and level are read
  // inside the handler because they can change again right after the event. A win on level 1 is
  // noted as "OnLevelWin Won level=1 armed".
  void Attach(LevelManager& manager) {
    for (const auto& event : manager.Events()) {
      event.Raised->Subscribe([this, &manager, name = std::string(event.Name)] {
        names.push_back(name);
        reads.push_back(name + " " + StateName(manager.LevelState()) + " level=" +
                        std::to_string(manager.Level()) +
                        (manager.ShouldCompleteLevelOnLevelComplete() ? " armed" : ""));
      });
    }
  }
  // The names since the last call.
  std::vector<std::string> TakeNames() {
    // Both lists are filled together, so taking one clears the other. After either call, both
    // start again from the same moment.
    reads.clear();
    return std::exchange(names, {});
  }
  std::vector<std::string> TakeReads() {
    names.clear();
    return std::exchange(reads, {});
  }

 private:
  std::vector<std::string> names;
  std::vector<std::string> reads;
};

// Applies one named operation; the tables below read like the calls they make.
void Apply(LevelManager& manager, const std::string& op) {
  if (op == "Start") return manager.StartLevel();
  if (op == "Pause") return manager.PauseLevel();
  if (op == "Resume") return manager.ResumeLevel();
  if (op == "Win") return static_cast<void>(manager.WinLevel());
  if (op == "Lose") return static_cast<void>(manager.LoseLevel());
  if (op == "Complete") return manager.CompleteLevel();
  if (op == "Restart") return manager.RestartLevel();
  if (op == "NextLater") return manager.GoToNextLevel(false);
  if (op == "NextNow") return manager.GoToNextLevel(true);
  if (op == "Previous") return manager.GoToPreviousLevelImmediate();
  if (op == "Level5") return manager.GoToLevelImmediate(5);
  if (op == "Level0") return manager.GoToLevelImmediate(0);
  if (op == "LevelMinus3") return manager.GoToLevelImmediate(-3);
  if (op == "NoAdvanceOnWin") {
    manager.GoToNextLevelOnLevelWin = false;
    return;
  }
  FAIL() << "unknown operation " << op;
}

class LevelManagerTest : public testing::Test {
 protected:
  // The recorder attaches before any frame has run, so the OnLevelInit of the first frame is heard
  // too.
  void SetUp() override {
    manager = &scene.CreateObject("Level Manager").AddComponent<LevelManager>();
    recorder.Attach(*manager);
  }
  // Runs the first frame, which prepares the level, and forgets its events.
  void Prepare() {
    scene.RunFrame(kFrame);
    recorder.TakeNames();
  }

  Scene scene;
  LevelManager* manager = nullptr;
  EventRecorder recorder;
};

TEST_F(LevelManagerTest, FirstFrameAsksForSixtyFpsThenPreparesTheStoredLevel) {
  // Until the first frame the state reads Playing; preparing the level turns it into NotPlaying.
  EXPECT_EQ(manager->LevelState(), LevelStateType::Playing);
  EXPECT_EQ(manager->Level(), 1);
  EXPECT_TRUE(recorder.TakeNames().empty());

  scene.RunFrame(kFrame);
  EXPECT_EQ(scene.GetTime().TargetFrameRate(), LevelManager::DEFAULT_TARGET_FRAME_RATE);
  EXPECT_EQ(recorder.TakeReads(), std::vector<std::string>{"OnLevelInit NotPlaying level=1"});

  // A second frame raises nothing: the level is prepared once, not on every frame.
  scene.RunFrame(kFrame);
  EXPECT_TRUE(recorder.TakeNames().empty());
}

// One row: the operations to apply after Prepare, the exact events they must raise, and the state,
// level and armed flag left at the end.
struct LoopCase {
  const char* name;
  std::vector<std::string> ops;
  std::vector<std::string> events;
  LevelStateType state;
  int level;
  bool armed;
  // GoogleTest finds this through argument-dependent lookup and prints the case name on a failure
  // instead of the raw bytes of the struct.
  friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
};

class LevelLoopTest : public LevelManagerTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(LevelLoopTest, EventsStateAndLevel) {
  const LoopCase& c = GetParam();
  // Each row starts from NotPlaying on level 1 with the OnLevelInit of the first frame already
  // dropped, so the tables list only what their own operations cause.
  Prepare();
  for (const auto& op : c.ops) Apply(*manager, op);
  EXPECT_EQ(recorder.TakeNames(), c.events);
  EXPECT_EQ(manager->LevelState(), c.state) << StateName(manager->LevelState());
  EXPECT_EQ(manager->Level(), c.level);
  EXPECT_EQ(manager->ShouldCompleteLevelOnLevelComplete(), c.armed);
}

using S = LevelStateType;
// A win arms the advance, and CompleteLevel carries it out and disarms it: Start, Win, Complete
// raises OnLevelChange between OnLevelComplete and OnLevelInit and ends on level 2, unarmed. A
// loss disarms, so the same path through Lose stays on level 1. RestartLevel gives the events of
// CompleteLevel followed by those of StartLevel. Refused calls raise no event, yet a jump below
// level 1 still disarms, as does an immediate change that succeeds.
const LoopCase kLoopCases[] = {
    {"WinThenComplete", {"Start", "Win", "Complete"},
     {"OnLevelAwake", "OnLevelStart", "OnLevelWin", "OnLevelComplete", "OnLevelChange",
      "OnLevelInit"},
     S::NotPlaying, 2, false},
    {"LoseThenComplete", {"Start", "Lose", "Complete"},
     {"OnLevelAwake", "OnLevelStart", "OnLevelLose", "OnLevelComplete", "OnLevelInit"},
     S::NotPlaying, 1, false},
    {"WinWithoutAdvanceSetting", {"NoAdvanceOnWin", "Start", "Win", "Complete"},
     {"OnLevelAwake", "OnLevelStart", "OnLevelWin", "OnLevelComplete", "OnLevelInit"},
     S::NotPlaying, 1, false},
    {"RestartFromWon", {"Start", "Win", "Restart"},
     {"OnLevelAwake", "OnLevelStart", "OnLevelWin", "OnLevelComplete", "OnLevelChange",
      "OnLevelInit", "OnLevelAwake", "OnLevelStart"},
     S::Playing, 2, false},
    {"RestartWhilePlaying", {"Start", "Restart"},
     {"OnLevelAwake", "OnLevelStart", "OnLevelComplete", "OnLevelInit", "OnLevelAwake",
      "OnLevelStart"},
     S::Playing, 1, false},
    {"StartTwice", {"Start", "Start"}, {"OnLevelAwake", "OnLevelStart"}, S::Playing, 1, false},
    {"WinOrLoseBeforeStart", {"Win", "Lose"}, {}, S::NotPlaying, 1, false},
    {"WinWhilePaused", {"Start", "Pause", "Win"},
     {"OnLevelAwake", "OnLevelStart", "OnLevelPause"}, S::Paused, 1, false},
    {"LoseWhilePaused", {"Start", "Pause", "Lose"},
     {"OnLevelAwake", "OnLevelStart", "OnLevelPause"}, S::Paused, 1, false},
    {"LoseAfterWinKeepsTheWin", {"Start", "Win", "Lose", "Win"},
     {"OnLevelAwake", "OnLevelStart", "OnLevelWin"}, S::Won, 1, true},
    {"StartAfterWinIsRefused", {"Start", "Win", "Start"},
     {"OnLevelAwake", "OnLevelStart", "OnLevelWin"}, S::Won, 1, true},
    {"ArmedAdvanceDisarmedByLoss", {"NextLater", "Start", "Lose", "Complete"},
     {"OnLevelAwake", "OnLevelStart", "OnLevelLose", "OnLevelComplete", "OnLevelInit"},
     S::NotPlaying, 1, false},
    {"ArmedAdvanceWithoutWin", {"NextLater", "Complete"},
     {"OnLevelComplete", "OnLevelChange", "OnLevelInit"}, S::NotPlaying, 2, false},
    {"ReviveGoesFromLostThroughPlayingToPaused", {"Start", "Lose", "Resume", "Pause", "Resume"},
     {"OnLevelAwake", "OnLevelStart", "OnLevelLose", "OnLevelResume", "OnLevelPause",
      "OnLevelResume"},
     S::Playing, 1, false},
    {"CompleteNeedsNoStart", {"Complete"}, {"OnLevelComplete", "OnLevelInit"}, S::NotPlaying, 1,
     false},
    {"NextNowChangesLevelNotState", {"NextLater", "NextNow"}, {"OnLevelChange"}, S::NotPlaying,
     2, false},
    {"PreviousAtLevelOneIsRefused", {"NextLater", "Previous"}, {}, S::NotPlaying, 1, false},
    {"PreviousFromFive", {"Level5", "Previous"}, {"OnLevelChange", "OnLevelChange"},
     S::NotPlaying, 4, false},
    {"LevelsBelowOneAreRefusedButDisarm", {"NextLater", "Level0", "NextLater", "LevelMinus3"},
     {}, S::NotPlaying, 1, false},
    {"SameLevelIsStillAnnounced", {"Level5", "Level5"}, {"OnLevelChange", "OnLevelChange"},
     S::NotPlaying, 5, false},
    {"JumpThenRestartBuildsTheNewLevel", {"Level5", "Restart"},
     {"OnLevelChange", "OnLevelComplete", "OnLevelInit", "OnLevelAwake", "OnLevelStart"},
     S::Playing, 5, false},
};
// The case name becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores, and it must be unique within the table.
INSTANTIATE_TEST_SUITE_P(Cases, LevelLoopTest, testing::ValuesIn(kLoopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelManagerTest, HandlersReadTheStateAroundEachEvent) {
  Prepare();
  manager->StartLevel();
  manager->PauseLevel();
  manager->ResumeLevel();
  manager->WinLevel();
  manager->CompleteLevel();
  // Start, pause and resume events are raised while the old state still reads, so OnLevelPause
  // sees Playing and OnLevelResume sees Paused. Win and lose events come after the change.
  // OnLevelChange already sees level 2 but is still armed, and by OnLevelInit the flag is gone.
  // Reordering these steps in the manager changes what listeners read.
  EXPECT_EQ(recorder.TakeReads(), (std::vector<std::string>{
                                      "OnLevelAwake NotPlaying level=1",
                                      "OnLevelStart NotPlaying level=1",
                                      "OnLevelPause Playing level=1",
                                      "OnLevelResume Paused level=1",
                                      "OnLevelWin Won level=1 armed",
                                      "OnLevelComplete Won level=1 armed",
                                      "OnLevelChange NotPlaying level=2 armed",
                                      "OnLevelInit NotPlaying level=2",
                                  }));
  manager->StartLevel();
  manager->LoseLevel();
  EXPECT_EQ(recorder.TakeReads().back(), "OnLevelLose Lost level=2");
}

// What listeners in the game do: rebuild inside CompleteLevel and start from the init handler.
TEST_F(LevelManagerTest, HandlersMayCallBackIntoTheManager) {
  Prepare();
  // Switched on just before CompleteLevel, so only the OnLevelInit raised inside that call starts
  // the level.
  bool startFromInit = false;
  // The recorder subscribed earlier, in SetUp, so it notes OnLevelInit before this handler starts
  // the level and OnLevelAwake follows.
  manager->OnLevelInit.Subscribe([&] {
    if (startFromInit) manager->StartLevel();
  });
  manager->StartLevel();
  manager->WinLevel();
  startFromInit = true;
  manager->CompleteLevel();
  EXPECT_EQ(recorder.TakeNames(),
            (std::vector<std::string>{"OnLevelAwake", "OnLevelStart", "OnLevelWin",
                                      "OnLevelComplete", "OnLevelChange", "OnLevelInit",
                                      "OnLevelAwake", "OnLevelStart"}));
  // StartLevel ran inside CompleteLevel. Anything CompleteLevel wrote to the state after raising
  // OnLevelInit would overwrite Playing here.
  EXPECT_EQ(manager->LevelState(), LevelStateType::Playing);
  EXPECT_EQ(manager->Level(), 2);
}

TEST_F(LevelManagerTest, ProgressIsClampedAndAnnouncedOnEveryWrite) {
  Prepare();
  // 0.25 appears twice because writing an unchanged value must still be announced. NAN compares
  // false against both bounds, so a plain clamp could let it through; it has to read as 0.
  const struct {
    float written;
    float read;
  } cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}, {0.25f, 0.25f},
               {NAN, 0.0f},  {INFINITY, 1.0f}};
  for (const auto& c : cases) {
    manager->UpdateProgress(c.written);
    EXPECT_FLOAT_EQ(manager->Progress(), c.read) << c.written;
    EXPECT_EQ(recorder.TakeNames(), std::vector<std::string>{"OnProgressChange"}) << c.written;
  }
  manager->SetProgress(0.5f);
  // The manager's progress and the tracker's are one value, and setting it leaves the level alone.
  EXPECT_FLOAT_EQ(manager->GetLevelTracker().Progress(), 0.5f);
  EXPECT_EQ(manager->Level(), 1);
}

TEST_F(LevelManagerTest, StoresTheLevelOnEveryAcceptedWrite) {
  Prepare();
  PreferenceStore& prefs = scene.Prefs();
  manager->GoToLevelImmediate(0);
  // The refused jump stored nothing, and neither did preparing the first level, so the key is
  // still absent.
  EXPECT_FALSE(prefs.HasKey(LevelTracker::LEVEL_KEY));
  manager->GoToLevelImmediate(7);
  EXPECT_EQ(prefs.GetInt(LevelTracker::LEVEL_KEY), 7);
  manager->SetLevel(3);
  EXPECT_EQ(prefs.GetInt(LevelTracker::LEVEL_KEY), 3);
  // Neither a progress write nor deactivating the object may touch the stored level.
  manager->UpdateProgress(0.5f);
  manager->Object().SetActive(false);
  EXPECT_EQ(prefs.GetInt(LevelTracker::LEVEL_KEY), 3);
}

// The win is kept before anyone hears of it; Continue only moves the level on in memory. The
// checkpoints (where the kill test stops the game) sit after the commit and inside Continue.
TEST_F(LevelManagerTest, AWinIsKeptWithWhatItPaysInOneCommitAndContinueWritesNothing) {
  Prepare();
  PreferenceStore& prefs = scene.Prefs();
  std::vector<std::string> seen;
  manager->OnLevelWinRecord.Subscribe([&] {
    seen.push_back(std::string("record ") + StateName(manager->LevelState()));
    prefs.SetInt("Coins", 52);  // what the win pays, left to the win's commit
  });
  manager->OnLevelWin.Subscribe([&] {
    seen.push_back(std::string("win") + (prefs.HasUnsavedChanges() ? " unsaved" : ""));
  });
  manager->OnLevelInit.Subscribe([&] { seen.push_back("init"); });
  ProgressCheckpoints(scene).Subscribe([&](std::string_view name) {
    seen.push_back(std::string(name) + " level=" + std::to_string(manager->Level()) + " stored=" +
                   std::to_string(prefs.GetInt(LevelTracker::LEVEL_KEY)) + " coins=" +
                   std::to_string(prefs.GetInt("Coins")) +
                   (prefs.HasUnsavedChanges() ? " unsaved" : ""));
  });
  manager->StartLevel();
  EXPECT_TRUE(manager->WinLevel());
  EXPECT_FALSE(manager->WinLevel()) << "one win per game";
  EXPECT_FALSE(manager->LoseLevel()) << "and no loss after it";
  EXPECT_EQ(manager->Level(), 1) << "the win screen shows the level won";
  EXPECT_EQ(manager->StoredLevel(), 2);
  prefs.SetInt(LevelTracker::LEVEL_KEY, 42);  // shows any write Continue would make
  prefs.Flush();
  manager->CompleteLevel();
  EXPECT_EQ(manager->Level(), 2);
  EXPECT_EQ(prefs.GetInt(LevelTracker::LEVEL_KEY), 42) << "Continue writes nothing";
  EXPECT_EQ(seen, (std::vector<std::string>{"record Won", "win-committed level=1 stored=2 coins=52",
                                            "win", "continue-advanced level=2 stored=42 coins=52",
                                            "init"}));
}

// --- Across runs of the game: each run is a fresh Scene on the same data directory. ---------

class LevelPersistenceTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "springjab-level-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer, and the final path can be read from it afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
  }
  void TearDown() override {
    // The run ends before its directory is deleted, so the Scene is never torn down over a data
    // directory that has gone.
    run.reset();
    std::filesystem::remove_all(directory);
  }

  // Ends the previous run, if any, and starts a new one up to its prepared first level.
  LevelManager& NextRun() {
    // Ends the old run before the next Scene is built; the assignment alone would construct the
    // new one first, with both alive for a moment. A manager reference from an earlier call
    // dangles from here on.
    run.reset();
    run = std::make_unique<Scene>();
    run->SetPrefs(PreferenceStore::Open(directory, run->GetLog()));
    LevelManager& manager = run->CreateObject("Level Manager").AddComponent<LevelManager>();
    run->RunFrame(kFrame);
    return manager;
  }

  std::string directory;
  std::unique_ptr<Scene> run;
};

TEST_F(LevelPersistenceTest, AFreshInstallStartsAtOneAndAWinCarriesIntoTheNextRun) {
  LevelManager& first = NextRun();
  EXPECT_EQ(first.Level(), 1);
  first.StartLevel();
  first.WinLevel();
  first.CompleteLevel();
  // The new level is in the store as soon as CompleteLevel returns, without Quit.
  EXPECT_EQ(run->Prefs().GetInt(LevelTracker::LEVEL_KEY), 2);
  EXPECT_EQ(NextRun().Level(), 2);
}

// A run killed without quitting keeps the level it had reached.
TEST_F(LevelPersistenceTest, AReachedLevelSurvivesARunThatNeverQuits) {
  LevelManager& first = NextRun();
  first.GoToLevelImmediate(4);
  // Copy the file while the run still holds it, as a killed process would leave it.
  const std::filesystem::path copy = directory + "/killed";
  std::filesystem::create_directory(copy);
  // The copy directory lies inside the one being listed, so the regular-file test also keeps it
  // from being copied into itself.
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (entry.is_regular_file())
      std::filesystem::copy_file(entry.path(), copy / entry.path().filename());
  // Ended only after the copy is made, so nothing written while the run shuts down can reach the
  // copied files.
  run.reset();
  Scene killed;
  killed.SetPrefs(PreferenceStore::Open(copy.string(), killed.GetLog()));
  LevelManager& manager = killed.CreateObject("Level Manager").AddComponent<LevelManager>();
  EXPECT_EQ(manager.Level(), 4);
}

struct QuitCase {
  const char* name;
  std::vector<std::string> ops;
  int nextRunLevel;
  friend void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }
};

class LevelQuitTest : public LevelPersistenceTest, public testing::WithParamInterface<QuitCase> {};

TEST_P(LevelQuitTest, NextRunStartsAt) {
  LevelManager& manager = NextRun();
  for (const auto& op : GetParam().ops) Apply(manager, op);
  // Quit has to come before NextRun, which only destroys the old Scene. It is Quit that carries
  // out an advance still armed.
  run->Quit();
  EXPECT_EQ(NextRun().Level(), GetParam().nextRunLevel);
}

// Winning on level 1 and quitting without CompleteLevel still stores 2. With CompleteLevel the
// advance has already been used up, so Quit does not add another and the result is again 2, not 3.
// A loss or a switched-off advance setting leaves level 1.
const QuitCase kQuitCases[] = {
    {"WinThenQuit", {"Start", "Win"}, 2},
    {"LoseThenQuit", {"Start", "Lose"}, 1},
    {"WinCompleteThenQuit", {"Start", "Win", "Complete"}, 2},
    {"WinWithoutAdvanceSettingThenQuit", {"NoAdvanceOnWin", "Start", "Win"}, 1},
    {"ArmedAdvanceThenQuit", {"NextLater"}, 2},
    {"JumpThenQuit", {"Level5"}, 5},
};
INSTANTIATE_TEST_SUITE_P(Cases, LevelQuitTest, testing::ValuesIn(kQuitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// No write can store a level below 1, and from one no step up would be accepted: a damaged
// value must not strand the player.
TEST_F(LevelPersistenceTest, AStoredLevelBelowOneStartsAtOneWithAWarning) {
  {
    Log log;
    // Written straight into the store, because the manager refuses levels below 1 and could not
    // produce this value.
    PreferenceStore::Open(directory, log)->SetInt(LevelTracker::LEVEL_KEY, -4);
  }
  Scene scene;
  // Capturing starts before the store is opened and the manager added, so a warning from either
  // step is caught.
  LogCapture capture(scene.GetLog());
  scene.SetPrefs(PreferenceStore::Open(directory, scene.GetLog()));
  LevelManager& manager = scene.CreateObject("Level Manager").AddComponent<LevelManager>();
  EXPECT_EQ(manager.Level(), 1);
  EXPECT_TRUE(capture.Contains("\"Level\" holds -4"));
  EXPECT_TRUE(capture.Contains(PreferenceStore::FileName));
  // Shows the player can go on: from 1 the step to 2 is accepted, while from -4 the step to -3
  // would be refused.
  manager.GoToNextLevelImmediate();
  EXPECT_EQ(manager.Level(), 2);
}

}  // namespace
}  // namespace sj
