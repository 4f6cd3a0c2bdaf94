// Cost of the preference store's common calls on a real file: a write made durable, and a read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/prefs.h"

namespace {

namespace fs = std::filesystem;

// A store in a directory of its own that is removed with it.
class ScratchStore {
 public:
  ScratchStore() {
    log.SetStderr(false);
    std::string pattern = (fs::temp_directory_path() / "springjab-bench-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data())) directory = pattern;
    store = sj::PreferenceStore::Open(directory.string(), log);
  }
  ~ScratchStore() {
    store.reset();
    if (!directory.empty()) fs::remove_all(directory);
  }
  sj::PreferenceStore& operator*() { return *store; }
  bool Persistent() const { return store->IsPersistent(); }

 private:
  sj::Log log;
  fs::path directory;
  std::unique_ptr<sj::PreferenceStore> store;
};

// What the game does when it banks coins: one write, flushed at once.
void BM_PrefsSetIntFlush(benchmark::State& state) {
  ScratchStore scratch;
  if (!scratch.Persistent()) state.SkipWithError("no file-backed store");
  auto& store = *scratch;
  for (int i = 0; i < 1000; ++i) store.SetString("Skin " + std::to_string(i), "{}");
  store.Flush();
  int value = 0;
  for (auto _ : state) {
    store.SetInt("Coins", ++value);
    store.Flush();
  }
}
BENCHMARK(BM_PrefsSetIntFlush)->Unit(benchmark::kMicrosecond);

// Writes between flushes stay in the open transaction; the destructor's flush is not timed.
void BM_PrefsSetInt(benchmark::State& state) {
  ScratchStore scratch;
  auto& store = *scratch;
  int value = 0;
  for (auto _ : state) store.SetInt("Coins", ++value);
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetInt(benchmark::State& state) {
  ScratchStore scratch;
  auto& store = *scratch;
  for (int i = 0; i < 1000; ++i) store.SetInt("Key " + std::to_string(i), i);
  store.SetInt("Level", 12);
  store.Flush();
  const std::string key = "Level";
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(key, 1));
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kMicrosecond);

// Opening a store of 1,000 keys as the game does at start, its full integrity check included.
void BM_PrefsOpen(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "springjab-bench-prefs-XXXXXX").string();
  if (!mkdtemp(pattern.data())) state.SkipWithError("no scratch directory");
  sj::Log log;
  log.SetStderr(false);
  {
    auto store = sj::PreferenceStore::Open(pattern, log);
    for (int i = 0; i < 1000; ++i) store->SetString("Skin " + std::to_string(i), std::string(100, 'x'));
  }
  for (auto _ : state) benchmark::DoNotOptimize(sj::PreferenceStore::Open(pattern, log));
  fs::remove_all(pattern);
}
BENCHMARK(BM_PrefsOpen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
