/*
 * Takes the preference store through its life on disk: values are written, flushed and reopened,
 * and files are damaged, blocked, shared or left behind by a killed process. The tests share a
 * fixture with a fresh folder and a quiet log. What was saved is judged by letting one store go
 * and opening another on the same file, and what went wrong by the lines a LogCapture collects. A
 * damaged file must be moved aside and replaced, while one that is busy or cannot be reached must
 * be left as it is, with the store working in memory.
 */
#include "platform/core/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace sj {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class PrefsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Many cases provoke error lines on purpose; they stay off the test output but still reach a
    // LogCapture.
    log.SetStderr(false);
    std::string pattern = (fs::temp_directory_path() / "springjab-prefs-XXXXXX").string();
    // mkdtemp fills in the X's inside the string itself, so directory is set from it after the
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
  }
  void TearDown() override { fs::remove_all(directory); }

  // Makes a new store on the same file with each call. The earlier store must be gone by then, or
  // the new one finds the file in use and falls back to memory.
  std::unique_ptr<PreferenceStore> Open() { return PreferenceStore::Open(directory.string(), log); }
  fs::path File() const { return directory / PreferenceStore::FileName; }

  // Goes by the start of the name, since the rest differs from copy to copy. The folder is walked
  // in no fixed order, so callers rely on the count or on there being a single entry.
  std::vector<fs::path> MovedAsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(directory))
      if (entry.path().filename().string().starts_with("preferences.sqlite.damaged-"))
        found.push_back(entry.path());
    return found;
  }

  Log log;
  fs::path directory;
};

TEST_F(PrefsTest, EachTypeRoundTripsAndSurvivesReopen) {
  // Chosen from the edges of the type: 1e-40f is below the smallest normal float, about 1.2e-38,
  // and the last two are the largest float and infinity. They are compared for exact equality
  // after the reopening.
  const float floats[] = {0.0f, -1.5f, 1e-40f, std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity()};
  {
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->FilePath(), File().string());
    store->SetInt("Level", 7);
    store->SetInt("Min", std::numeric_limits<int>::min());
    for (size_t i = 0; i < std::size(floats); ++i)
      store->SetFloat(Concat("F", i), floats[i]);
    // Kept out of the list because NaN is unequal to itself, so EXPECT_EQ could not check it.
    // SQLite also stores a NaN as NULL, which makes it a case of its own.
    store->SetFloat("Nan", std::numeric_limits<float>::quiet_NaN());
    store->SetString("Skin 0", "{\"colour\": [1, 0.5, 0]}");
    // Reads see writes before any flush.
    EXPECT_EQ(store->GetInt("Level"), 7);
    EXPECT_EQ(store->GetString("Skin 0"), "{\"colour\": [1, 0.5, 0]}");
  }  // the destructor flushes
  auto store = Open();
  EXPECT_EQ(store->GetInt("Level"), 7);
  EXPECT_EQ(store->GetInt("Min"), std::numeric_limits<int>::min());
  // The default of 9 is not among the stored values, so a lost row cannot pass for a saved one.
  for (size_t i = 0; i < std::size(floats); ++i)
    EXPECT_EQ(store->GetFloat(Concat("F", i), 9.0f), floats[i]) << i;
  EXPECT_TRUE(std::isnan(store->GetFloat("Nan")));
  EXPECT_EQ(store->GetString("Skin 0"), "{\"colour\": [1, 0.5, 0]}");
}

TEST_F(PrefsTest, AbsentKeysGiveTheDefault) {
  auto store = PreferenceStore::OpenInMemory(log);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_FALSE(store->HasKey("Level"));
  EXPECT_EQ(store->GetInt("Level", 1), 1);
  EXPECT_EQ(store->GetInt("Level"), 0);
  EXPECT_EQ(store->GetFloat("WinRateTrail", 0.5f), 0.5f);
  EXPECT_EQ(store->GetString("Skin 3", "none"), "none");
  EXPECT_EQ(store->GetString("Skin 3"), "");
}

// A key has one entry across the types, and setting it as another type replaces the first. Reading
// it as the wrong type gives the default and does not convert: after SetFloat 3.0 the int read
// gives 1, not 3.
TEST_F(PrefsTest, EachKeyKeepsTheTypeItWasLastSetAs) {
  auto store = PreferenceStore::OpenInMemory(log);
  store->SetString("Level", "x");
  EXPECT_TRUE(store->HasKey("Level"));
  EXPECT_EQ(store->GetInt("Level", 1), 1);
  EXPECT_EQ(store->GetFloat("Level", 2.0f), 2.0f);
  EXPECT_EQ(store->GetString("Level"), "x");

  store->SetFloat("Level", 3.0f);
  EXPECT_EQ(store->GetInt("Level", 1), 1);
  EXPECT_EQ(store->GetString("Level", "d"), "d");
  EXPECT_EQ(store->GetFloat("Level"), 3.0f);

  store->SetInt("Level", 4);
  EXPECT_EQ(store->GetFloat("Level", 2.0f), 2.0f);
  EXPECT_EQ(store->GetInt("Level"), 4);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllPersist) {
  {
    auto store = Open();
    store->SetInt("Coins", 10);
    store->SetFloat("Stretch", 1.0f);
    store->SetString("Skin 0", "a");
    // Puts the rows into the file first, so that DeleteKey has to remove a saved row and not just
    // a waiting write.
    store->Flush();
    store->DeleteKey("Coins");
    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_TRUE(store->HasKey("Stretch"));
    store->DeleteKey("Missing");  // deleting an absent key is harmless
    store->Flush();
  }
  {
    auto store = Open();
    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_EQ(store->GetFloat("Stretch"), 1.0f);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("Stretch"));
    EXPECT_FALSE(store->HasKey("Skin 0"));
    // Written after DeleteAll and before the flush by the destructor, so the clearing must be
    // saved ahead of this row or Level would vanish with the rest.
    store->SetInt("Level", 2);  // the store is usable after DeleteAll
  }
  auto store = Open();
  EXPECT_FALSE(store->HasKey("Stretch"));
  EXPECT_FALSE(store->HasKey("Skin 0"));
  EXPECT_EQ(store->GetInt("Level"), 2);
}

// Keys and texts that would break or redirect a query built by pasting text together.
TEST_F(PrefsTest, AwkwardKeysAndTextsRoundTripWithoutClashing) {
  // Level, level and "Level " must stay three keys, without folding of case or trimming. Each key
  // stores its own position, so a clash shows up: if level overwrote Level, the read at position 2
  // would give 3.
  const std::vector<std::string> awkward = {
      "",
      " ",
      "Level",
      "level",
      "Level ",
      "it's",
      "\"quoted\"",
      "' OR 1=1 --",
      "'); DROP TABLE preferences; --",
      "Robert'); DELETE FROM preferences WHERE ('1'='1",
      "line\nbreak\r\n",
      "tab\there",
      "%_*?\\",
      "Sk\xC3\xAFn \xE2\x98\x85 \xE6\x8B\xB3\xE5\x87\xBB \xF0\x9F\xA5\x8A",
      std::string(4000, 'k'),
  };
  {
    auto store = Open();
    for (size_t i = 0; i < awkward.size(); ++i) {
      store->SetInt(awkward[i], static_cast<int>(i));
      // The same strings go in once more as values, under plain keys, so that keys and texts are
      // tested apart.
      store->SetString("text " + std::to_string(i), awkward[i]);
    }
  }
  auto store = Open();
  for (size_t i = 0; i < awkward.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "case " << i);
    EXPECT_EQ(store->GetInt(awkward[i], -1), static_cast<int>(i));
    EXPECT_EQ(store->GetString("text " + std::to_string(i), "?"), awkward[i]);
  }
  // Pasted into a query, this key would match each row and empty the table. Bound as a plain value
  // it removes one row, and the others must still be there.
  store->DeleteKey("' OR 1=1 --");
  EXPECT_FALSE(store->HasKey("' OR 1=1 --"));
  EXPECT_TRUE(store->HasKey("Level"));
  EXPECT_TRUE(store->HasKey(""));
}

// What a broken file looks like on disk, and what the test writes to make one.
struct Damage {
  const char* name;
  // A plain function pointer is enough, since the lambdas in the table capture nothing.
  void (*make)(const fs::path& file);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Damage. Without it a failing case would print the bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// Replaces the whole content. The stream closes on return, so the bytes are written out before a
// caller opens the file.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Reads byte for byte. A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A real preference file with enough rows to span several pages.
void WriteRealFile(const fs::path& file) {
  Log quiet;
  quiet.SetStderr(false);
  // The store goes away on return, which flushes and closes the file before the caller edits its
  // bytes. Its 400 texts of 100 bytes take at least 40,000 bytes, well above the 8192 that the
  // CorruptPages case asks for.
  auto store = PreferenceStore::Open(file.parent_path().string(), quiet);
  for (int i = 0; i < 400; ++i)
    store->SetString("Skin " + std::to_string(i), std::string(100, 'x'));
}

const Damage damages[] = {
    {"Garbage", [](const fs::path& file) { WriteBytes(file, std::string(3000, '\x5a')); }},
    {"ShortGarbage", [](const fs::path& file) { WriteBytes(file, "not a database"); }},
    {"WrongSchema",
     [](const fs::path& file) {
       // Valid SQLite with the table under another name, as another program's database would be.
       WriteRealFile(file);
       std::string bytes = ReadBytes(file);
       // Both names have eleven letters, so the swap moves no other byte and the file's inner
       // offsets stay right. The search resumes at the same place, where the old name no longer
       // matches.
       for (auto at = bytes.find("preferences"); at != std::string::npos;
            at = bytes.find("preferences", at))
         bytes.replace(at, 11, "scoreboards");
       WriteBytes(file, bytes);
     }},
    {"CorruptPages",
     [](const fs::path& file) {
       WriteRealFile(file);
       std::string bytes = ReadBytes(file);
       ASSERT_GT(bytes.size(), 8192u);
       // Keep the header page, wreck the pages holding the rows.
       for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
       WriteBytes(file, bytes);
     }},
};

// PrefsTest is no parameterised fixture itself, so the parameter is mixed in here and the folder,
// log and helpers are kept.
class PrefsDamageTest : public PrefsTest, public testing::WithParamInterface<Damage> {};

TEST_P(PrefsDamageTest, DamagedFileIsMovedAsideAndPlayGoesOnFromDefaults) {
  GetParam().make(File());
  ASSERT_TRUE(fs::exists(File()));
  // Taken before the opening, because afterwards the path belongs to a fresh file. It is compared
  // with the copy moved aside.
  const std::string damagedBytes = ReadBytes(File());
  LogCapture capture(log);

  auto store = Open();

  EXPECT_TRUE(capture.Contains("error: Preferences: " + File().string() + " is damaged"))
      << testing::PrintToString(capture.Lines());
  const auto moved = MovedAsideFiles();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_TRUE(capture.Contains(moved[0].string()));
  EXPECT_EQ(ReadBytes(moved[0]), damagedBytes);  // kept as it was, for whoever looks into it
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_FALSE(store->HasKey("Skin 0"));
  EXPECT_EQ(store->GetInt("Level", 1), 1);
  store->SetInt("Level", 3);
  // Saves the 3 and releases the file, which the next Open needs in order to read it.
  store.reset();
  EXPECT_EQ(Open()->GetInt("Level"), 3);
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsDamageTest, testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows as a hand-edited or damaged file may hold them, written past the store's own checks.
struct HandEdit {
  const char* name;
  const char* row;     // kind and value, as SQL
  const char* reader;  // "int", "float" or "text"
};

// Kind 0 goes with an int, 1 with a float and 2 with a text. 4294967303 is 2^32 + 7, so cutting it
// to 32 bits would give a believable 7, and the text '7' must not be converted into a number
// either.
const HandEdit handEdits[] = {
    {"TextInAnInt", "0, 'level nine'", "int"},
    {"BeyondThirtyTwoBits", "0, 4294967303", "int"},
    {"FractionInAnInt", "0, 7.5", "int"},
    {"TextReadAsAnInt", "2, '7'", "int"},
    {"TextInAFloat", "1, 'fast'", "float"},
    {"NumberInAText", "2, 12", "text"},
};

class PrefsHandEditTest : public PrefsTest, public testing::WithParamInterface<HandEdit> {
 protected:
  // Puts one row in place of Level's through SQLite directly. The argument is pasted in as SQL, so
  // it has to be a valid kind and value.
  void WriteLevelRow(const std::string& row) {
    // This temporary store creates the file and its table and is gone at the end of the statement,
    // which frees the file for the direct connection.
    Open()->SetInt("Level", 4);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    const std::string sql = "PRAGMA ignore_check_constraints=ON; "
                            "INSERT OR REPLACE INTO preferences VALUES('Level', " + row + ");";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // The connection has to be closed before the test opens its store on the same file.
    sqlite3_close(db);
  }
};

// Uses the parameterised fixture for its helper but runs as a single TEST_F, so GetParam must not
// be called here.
TEST_F(PrefsHandEditTest, ARowThatBreaksTheTablesRulesIsCaughtAtOpenAndMovedAside) {
  WriteLevelRow("7, 3");  // a kind no write makes: the table's own check fails
  LogCapture capture(log);
  auto store = Open();
  EXPECT_TRUE(capture.Contains("error: Preferences: " + File().string() + " is damaged"))
      << testing::PrintToString(capture.Lines());
  EXPECT_EQ(MovedAsideFiles().size(), 1u);
  EXPECT_EQ(store->GetInt("Level", 1), 1);
}

TEST_P(PrefsHandEditTest, AValueNotOfItsTypeGivesTheDefaultWithALineNamingTheKey) {
  WriteLevelRow(GetParam().row);

  LogCapture capture(log);
  auto store = Open();
  const std::string reader = GetParam().reader;
  // Reads twice so that the count below can tell a line said once from a line said at each read.
  for (int twice = 0; twice < 2; ++twice) {
    if (reader == "int") {
      EXPECT_EQ(store->GetInt("Level", 1), 1);
    } else if (reader == "float") {
      EXPECT_EQ(store->GetFloat("Level", 2.5f), 2.5f);
    } else {
      EXPECT_EQ(store->GetString("Level", "none"), "none");
    }
  }
  // Counts the lines that hold both the quoted key and the file's path.
  int lines = 0;
  for (const std::string& line : capture.Lines())
    lines += line.find("\"Level\"") != std::string::npos && line.find(File().string()) != std::string::npos;
  EXPECT_EQ(lines, 1) << "said once, naming the key and the file: "
                      << testing::PrintToString(capture.Lines());
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsHandEditTest, testing::ValuesIn(handEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, ADirectoryNamedLikeAUriIsStillADirectory) {
  // "file:data" is a path like any other: the store goes inside it, not into ./data.
  const fs::path before = fs::current_path();
  // The name is relative, so the test moves into its own folder, where a stray ./data could be
  // seen and cleaned up. The current folder belongs to the whole process and has to be put back.
  fs::current_path(directory);
  {
    auto store = PreferenceStore::Open("file:data", log);
    store->SetInt("Level", 5);
    EXPECT_TRUE(store->Flush());
  }
  // The results are collected first and judged after the current folder is restored, since the
  // relative name on the next open still depends on it.
  const bool inside = fs::exists(directory / "file:data" / PreferenceStore::FileName);
  const bool strayed = fs::exists(directory / "data");
  const int reread = PreferenceStore::Open("file:data", log)->GetInt("Level");
  fs::current_path(before);
  EXPECT_TRUE(inside);
  EXPECT_FALSE(strayed);
  EXPECT_EQ(reread, 5);
}

TEST_F(PrefsTest, AFlushThatCannotWriteSaysSoAndTheFileKeepsItsLastSavedValue) {
  auto store = Open();
  store->SetInt("Level", 70);
  ASSERT_TRUE(store->Flush());
  // A file-size limit makes every write past it fail, as a full disk does.
  struct sigaction ignore{}, previous{};
  // A write past the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
  // the write simply fails with an error.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit tight = old;
  // Leaves 8192 bytes of growth above the present size. Just the soft limit is lowered, because an
  // ordinary process may raise that again up to the hard limit.
  tight.rlim_cur = static_cast<rlim_t>(fs::file_size(File()) + 8192);
  setrlimit(RLIMIT_FSIZE, &tight);
  LogCapture capture(log);
  bool failed = false;
  // Each round adds a text of 4000 bytes, so 50 rounds would need some 200,000 bytes and must run
  // into the limit. Level changes in the same flush as the text.
  for (int i = 0; i < 50 && !failed; ++i) {
    store->SetString("Skin " + std::to_string(i), std::string(4000, 'x'));
    store->SetInt("Level", 71 + i);
    failed = !store->Flush();
  }
  // The limit and the signal handling are put back before the checks, so that closing and
  // reopening the store can write again.
  setrlimit(RLIMIT_FSIZE, &old);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_TRUE(failed) << "a failed commit is reported to the caller";
  EXPECT_TRUE(capture.Contains("flushing")) << testing::PrintToString(capture.Lines());
  store.reset();
  const int onDisk = Open()->GetInt("Level");
  // Which round fails is not known beforehand, so the value is held to a range. 70 was saved
  // before the limit came in, and 71 + 49 = 120 is what the last of the 50 rounds would set.
  EXPECT_GE(onDisk, 70);
  EXPECT_LT(onDisk, 71 + 49);
}

// Each store is dropped at once, so the fresh file is free to be overwritten with the second
// garbage. The two moves follow closely, and the second copy must not take the name of the first.
TEST_F(PrefsTest, DamagedFileMovedTwiceKeepsBothCopies) {
  WriteBytes(File(), "first garbage");
  Open();
  WriteBytes(File(), "second garbage");
  Open();
  EXPECT_EQ(MovedAsideFiles().size(), 2u);
}

TEST_F(PrefsTest, UnusableDirectoryFallsBackToMemory) {
  // A plain file where the directory should be: it can be neither created nor written.
  const fs::path blocked = directory / "blocked";
  WriteBytes(blocked, "x");
  LogCapture capture(log);

  auto store = PreferenceStore::Open((blocked / "deeper").string(), log);

  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(capture.Contains("error: Preferences: cannot use " +
                               (blocked / "deeper" / PreferenceStore::FileName).string()));
  store->SetInt("Level", 5);
  // With no file behind the store, a flush must still leave the value readable.
  store->Flush();
  EXPECT_EQ(store->GetInt("Level"), 5);
  EXPECT_EQ(ReadBytes(blocked), "x");
}

TEST_F(PrefsTest, FileInUseByAnotherStoreIsLeftAloneAndTheSecondGoesOnInMemory) {
  auto first = Open();
  first->SetInt("Level", 4);
  // Puts 4 into the file while this store stays open and keeps hold of it.
  first->Flush();
  LogCapture capture(log);

  auto second = Open();

  EXPECT_FALSE(second->IsPersistent());
  EXPECT_TRUE(capture.Contains("error: Preferences: cannot use " + File().string()));
  // A busy file is not a damaged one; moving it would take it away from the store that is still
  // using it.
  EXPECT_TRUE(MovedAsideFiles().empty());
  // Goes into memory and is lost with the second store, so the file keeps the first one's 4. The
  // first store can still write, as Coins shows.
  second->SetInt("Level", 9);
  first->SetInt("Coins", 1);
  first.reset();
  second.reset();
  auto store = Open();
  EXPECT_EQ(store->GetInt("Level"), 4);
  EXPECT_EQ(store->GetInt("Coins"), 1);
}

TEST_F(PrefsTest, OpenCreatesMissingDirectories) {
  const fs::path nested = directory / "a" / "b";
  PreferenceStore::Open(nested.string(), log)->SetInt("Level", 2);
  EXPECT_EQ(PreferenceStore::Open(nested.string(), log)->GetInt("Level"), 2);
}

TEST_F(PrefsTest, UnflushedWritesAreDroppedWhenTheProcessDies) {
  // Saved and closed within this statement, so no open SQLite connection is carried across the
  // fork.
  Open()->SetInt("Level", 1);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = Open();
    store->SetInt("Level", 99);
    store->SetInt("Coins", 5);
    // SIGKILL cannot be caught, so no destructor runs; an ordinary exit from this block would
    // flush the store and spoil the test.
    kill(getpid(), SIGKILL);
    _exit(0);
  }
  int status = 0;
  // Waits for the child to end, so its hold on the file is gone before the parent opens it.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  auto store = Open();
  EXPECT_EQ(store->GetInt("Level"), 1);
  EXPECT_FALSE(store->HasKey("Coins"));
}

// The child saves a rising counter and reports each number through a pipe; the parent kills it
// after at least 1000 and checks that the last number it read is not ahead of the file.
TEST_F(PrefsTest, FlushedValuesSurviveSigkill) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    auto store = Open();
    // Far more rounds than the parent waits for, so the kill arrives while the child is still
    // writing.
    for (int i = 1; i < 10'000'000; ++i) {
      store->SetInt("counter", i);
      // The length runs through 0 to 299, so the row keeps changing size between flushes.
      store->SetString("note", std::string(static_cast<size_t>(i % 300), 'n'));
      store->Flush();
      store->SetInt("counter", -i);  // unflushed: must never be what the parent sees
      // Sent after the flush has returned, so a number the parent reads is one already saved.
      if (write(pipeEnds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
    _exit(0);
  }
  // With this end left open in the parent, read would wait for ever if the child died early,
  // instead of reporting the end of the pipe.
  close(pipeEnds[1]);
  int last = 0;
  int value = 0;
  while (last < 1000 && read(pipeEnds[0], &value, sizeof value) == sizeof value) last = value;
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(pipeEnds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";
  ASSERT_GE(last, 1000);

  LogCapture capture(log);
  auto store = Open();
  // A kill in the middle of a write may leave SQLite's journal behind, which it settles at the
  // next opening; the store must not take that for damage.
  EXPECT_TRUE(MovedAsideFiles().empty()) << testing::PrintToString(capture.Lines());
  EXPECT_TRUE(store->IsPersistent());
  // Not an exact match, since the child may have saved further rounds between the last number read
  // and the kill. An unflushed -i would be negative and fail here.
  EXPECT_GE(store->GetInt("counter"), last);
}

// DefaultDirectory with XDG_DATA_HOME pointed at the test's directory.
std::string DefaultDirectoryUnder(const fs::path& dataHome) {
  const char* previous = std::getenv("XDG_DATA_HOME");
  // Copied, because the pointer from getenv may no longer hold the old text once setenv has run.
  const std::string saved = previous ? previous : "";
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  const std::string result = PreferenceStore::DefaultDirectory();
  // A variable that was not set is removed again and not left empty, as a program can tell the two
  // apart.
  if (previous)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  return result;
}

TEST_F(PrefsTest, DefaultDirectoryIsTheUsersDataDirectory) {
  const std::string result = DefaultDirectoryUnder(directory);
  EXPECT_EQ(result, (directory / "springjab").string()) << "the game's name once";
  // DefaultDirectory creates the folder as well as naming it.
  EXPECT_TRUE(fs::is_directory(result));
  EXPECT_FALSE(fs::exists(directory / "Springjab"));
}

TEST_F(PrefsTest, AStoreInTheOldDoubleNamedFolderMovesToTheNewOne) {
  const fs::path old = directory / "Springjab" / "springjab";
  {
    auto store = PreferenceStore::Open(old.string(), log);
    store->SetInt("Level", 4);
  }
  // This call makes the move, so the store in the old folder has to be closed before it and the
  // new one opened after it.
  const std::string result = DefaultDirectoryUnder(directory);
  EXPECT_EQ(PreferenceStore::Open(result, log)->GetInt("Level"), 4);
  // The file is moved, not copied, so no second set of values stays behind.
  EXPECT_FALSE(fs::exists(old / PreferenceStore::FileName));

  // Once moved, a store that turns up in the old folder again is left alone.
  PreferenceStore::Open(old.string(), log)->SetInt("Level", 9);
  EXPECT_EQ(PreferenceStore::Open(DefaultDirectoryUnder(directory), log)->GetInt("Level"), 4);
}

}  // namespace
}  // namespace sj
