#include "platform/core/prefs.h"

// Sections: schema and statements; errors and queries; files on disk; the connection; reading and
// writing rows; opening the store; values by key.

#include <SDL.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

namespace sj {

namespace fs = std::filesystem;

namespace {

// --- Schema and statements -----------------------------------------------------------------------

// Stored beside each value so that a key read as another type gives the default.
enum class Kind : int { Int = 0, Float = 1, Text = 2 };

// Bumped whenever the table changes; a file with any other version is not ours to read.
constexpr int SchemaVersion = 1;
constexpr const char* TableSql =
    "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL CHECK (kind BETWEEN 0 AND 2), value) WITHOUT ROWID";

// WAL with NORMAL syncs only at checkpoints: a commit is one write() into the log, which the
// kernel keeps when the process dies. A power cut can lose the last commits but never breaks
// the file; FULL would add an fsync to every Flush.
constexpr const char* SynchronousPragma = "PRAGMA synchronous=NORMAL";

// How long a second instance of the game waits for the file before it goes on in memory.
constexpr int BusyTimeoutMs = 250;

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Leaves a reused statement ready for the next call however the current one ends.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement;
};

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// --- Errors and queries --------------------------------------------------------------------------

// Why a file could not be used decides what happens to it: damaged content is moved aside,
// while a file we merely cannot reach right now is left alone for the next run.
enum class Failure { Damaged, Unusable };

struct OpenError {
  Failure failure;
  std::string reason;
};

Failure Classify(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Failure::Damaged
                                                               : Failure::Unusable;
}

OpenError ErrorFrom(sqlite3* db, int code, std::string_view what) {
  return {Classify(code), Concat(what, ": ", db ? sqlite3_errmsg(db) : sqlite3_errstr(code))};
}

// Runs one statement that yields at most one row, handing the row to read.
template <class Read>
int QueryOne(sqlite3* db, const char* sql, Read&& read) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  if (code != SQLITE_OK) return code;
  Statement statement(raw);
  code = sqlite3_step(raw);
  if (code == SQLITE_ROW) {
    read(raw);
    return SQLITE_OK;
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// --- Files on disk -------------------------------------------------------------------------------

std::string LiteralPath(const fs::path& file) {
  std::error_code error;
  const fs::path absolute = fs::absolute(file, error);
  if (!error) return absolute.string();
  return file.is_absolute() ? file.string() : (fs::path(".") / file).string();
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames the file (and its write-ahead log, which belongs to it) to a free name beside it.
// The shared-memory index is only a cache of the log and is dropped.
bool MoveAside(const fs::path& file, fs::path& movedTo, std::error_code& error) {
  const std::string stem = file.string() + ".damaged-" + Timestamp();
  movedTo = stem;
  for (int attempt = 2; fs::exists(movedTo, error) || fs::exists(movedTo.string() + "-wal", error);
       ++attempt)
    movedTo = Concat(stem, "-", attempt);
  fs::rename(file, movedTo, error);
  if (error) return false;
  const fs::path wal = file.string() + "-wal";
  if (fs::exists(wal, error)) fs::rename(wal, movedTo.string() + "-wal", error);
  fs::remove(file.string() + "-shm", error);
  error.clear();
  return true;
}

// Earlier builds kept the store one folder deeper (<data>/Springjab/springjab). A store left
// there moves into today's folder, once: only while today's folder holds none.
void MoveStoreFromOldFolder(const fs::path& directory) {
  const fs::path file = directory / PreferenceStore::FileName;
  const fs::path oldFile = directory.parent_path() / "Springjab" / "springjab" / PreferenceStore::FileName;
  std::error_code error;
  if (fs::exists(file, error) || !fs::exists(oldFile, error)) return;
  fs::rename(oldFile, file, error);
  if (error) return;
  const fs::path oldWal = oldFile.string() + "-wal";
  if (fs::exists(oldWal, error)) fs::rename(oldWal, file.string() + "-wal", error);
  fs::remove(oldFile.string() + "-shm", error);
}

}  // namespace

// --- The connection ------------------------------------------------------------------------------

struct PreferenceStore::Impl {
  explicit Impl(Log& log) : log(log) {}

  Log& log;
  std::string path;  // empty for an in-memory store
  Database db;
  Statement begin;
  Statement commit;
  Statement select;
  Statement upsert;
  Statement remove;
  Statement removeAll;
  // A failing disk fails every call; one line per streak keeps the log readable.
  bool failing = false;
  std::set<std::string> reportedKeys;  // keys whose unreadable value was already said

  std::optional<OpenError> OpenFile(const fs::path& file) {
    sqlite3* raw = nullptr;
    // SQLite may be built to read names that start with "file:" as URIs whatever the flags say;
    // an absolute path never starts so, and a path is then always taken as a path.
    const int code = sqlite3_open_v2(LiteralPath(file).c_str(), &raw,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    if (code != SQLITE_OK) return ErrorFrom(raw, code, "opening");
    path = file.string();
    return Prepare(true);
  }

  // Makes the schema ready and prepares every statement; the connection is already open.
  std::optional<OpenError> Prepare(bool onFile) {
    sqlite3_busy_timeout(db.get(), BusyTimeoutMs);
    if (onFile) {
      if (sqlite3_db_readonly(db.get(), "main") == 1)
        return OpenError{Failure::Unusable, "the file is read-only"};
      // One process owns the file while the store is open. Besides keeping a second instance of
      // the game from writing under our open transaction, this keeps the WAL index in our own
      // memory, which makes each read a quarter as costly. Set before WAL mode so WAL sees it.
      if (auto error = Run("PRAGMA locking_mode=EXCLUSIVE", "locking the file")) return error;
      if (auto error = Run("PRAGMA journal_mode=WAL", "switching to WAL")) return error;
      if (auto error = Run(SynchronousPragma, "setting synchronous")) return error;
      if (auto error = CheckIntegrity()) return error;
    }
    if (auto error = CheckSchema()) return error;
    return PrepareStatements();
  }

  std::optional<OpenError> Run(const char* sql, std::string_view what) {
    const int code = QueryOne(db.get(), sql, [](sqlite3_stmt*) {});
    if (code != SQLITE_OK) return ErrorFrom(db.get(), code, what);
    return std::nullopt;
  }

  std::optional<OpenError> CheckIntegrity() {
    std::string verdict;
    // The full check, not the quick one: opening a store of 1,000 keys takes about 0.5 ms with it
    // (bench_prefs, BM_PrefsOpen), against 0.4 ms.
    const int code = QueryOne(db.get(), "PRAGMA integrity_check(1)", [&](sqlite3_stmt* row) {
      if (auto* text = sqlite3_column_text(row, 0)) verdict = reinterpret_cast<const char*>(text);
    });
    if (code != SQLITE_OK) return ErrorFrom(db.get(), code, "checking integrity");
    if (verdict == "ok") return std::nullopt;
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // the log is one line per event
    return OpenError{Failure::Damaged, "integrity check: " + verdict};
  }

  // A fresh file gets our table; an existing one must hold exactly our table, nothing else.
  std::optional<OpenError> CheckSchema() {
    int version = -1;
    int code = QueryOne(db.get(), "PRAGMA user_version",
                        [&](sqlite3_stmt* row) { version = sqlite3_column_int(row, 0); });
    if (code != SQLITE_OK) return ErrorFrom(db.get(), code, "reading the schema version");
    int objects = 0;
    std::string tableSql;
    code = QueryOne(db.get(),
                    "SELECT count(*), (SELECT sql FROM sqlite_schema WHERE type = 'table' AND "
                    "name = 'preferences') FROM sqlite_schema",
                    [&](sqlite3_stmt* row) {
                      objects = sqlite3_column_int(row, 0);
                      if (auto* text = sqlite3_column_text(row, 1))
                        tableSql = reinterpret_cast<const char*>(text);
                    });
    if (code != SQLITE_OK) return ErrorFrom(db.get(), code, "reading the schema");
    if (objects == 0 && version == 0) return CreateSchema();
    if (version != SchemaVersion || objects != 1 || tableSql != TableSql)
      return OpenError{Failure::Damaged,
                       Concat("unexpected schema: version ", version, ", ", objects, " objects")};
    return std::nullopt;
  }

  std::optional<OpenError> CreateSchema() {
    const std::string sql =
        Concat("BEGIN; ", TableSql, "; PRAGMA user_version = ", SchemaVersion, "; COMMIT;");
    char* message = nullptr;
    const int code = sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &message);
    if (code == SQLITE_OK) return std::nullopt;
    OpenError error{Classify(code), Concat("creating the table: ", message ? message : "")};
    sqlite3_free(message);
    return error;
  }

  std::optional<OpenError> PrepareStatements() {
    const std::pair<Statement*, const char*> statements[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&select, "SELECT kind, value FROM preferences WHERE key = ?1"},
        {&upsert, "INSERT OR REPLACE INTO preferences(key, kind, value) VALUES (?1, ?2, ?3)"},
        {&remove, "DELETE FROM preferences WHERE key = ?1"},
        {&removeAll, "DELETE FROM preferences"},
    };
    for (const auto& [statement, sql] : statements) {
      sqlite3_stmt* raw = nullptr;
      const int code =
          sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
      if (code != SQLITE_OK) return ErrorFrom(db.get(), code, "preparing statements");
      statement->reset(raw);
    }
    return std::nullopt;
  }

  // --- Reading and writing rows ------------------------------------------------------------------

  std::string Where() const { return path.empty() ? std::string("(in memory)") : path; }

  // Statements are missing only when even the in-memory database could not be set up; they are
  // prepared in order, so the last one stands for all.
  bool Ready() const { return removeAll != nullptr; }

  // key is null for operations on the whole store.
  void ReportFailure(std::string_view action, const std::string* key) {
    if (failing) return;
    failing = true;
    const std::string subject = key ? Concat(" \"", *key, "\"") : std::string();
    log.Error(Concat("Preferences: ", action, subject, " failed in ", Where(), ": ",
                     sqlite3_errmsg(db.get())));
  }

  // Writes join the open transaction, so that a stream of them costs no disk work until Flush.
  bool EnsureTransaction() {
    if (!sqlite3_get_autocommit(db.get())) return true;
    ResetOnExit reset(begin.get());
    return sqlite3_step(begin.get()) == SQLITE_DONE;
  }

  // Runs a bound write statement inside the transaction.
  void Write(sqlite3_stmt* statement, std::string_view action, const std::string* key) {
    if (!Ready()) return;
    ResetOnExit reset(statement);
    if (!EnsureTransaction() || sqlite3_step(statement) != SQLITE_DONE) {
      ReportFailure(action, key);
      return;
    }
    failing = false;
  }

  void Set(const std::string& key, Kind kind, auto bindValue) {
    if (!Ready()) return;
    sqlite3_stmt* statement = upsert.get();
    BindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(kind));
    bindValue(statement, 3);
    Write(statement, "writing", &key);
  }

  // Hands the stored value to read when the key holds one of that kind; false otherwise. A key
  // that holds something else (another type, a value a hand or a fault put there) is said once
  // per key, and the caller's default stands. read answers what is wrong with the value, or
  // nothing when it took it.
  template <class Read>
  bool Get(const std::string& key, Kind kind, Read&& read) {
    if (!Ready()) return false;
    sqlite3_stmt* statement = select.get();
    ResetOnExit reset(statement);
    BindText(statement, 1, key);
    const int code = sqlite3_step(statement);
    if (code != SQLITE_ROW) {
      if (code != SQLITE_DONE) ReportFailure("reading", &key);
      return false;
    }
    const int stored = sqlite3_column_int(statement, 0);
    if (stored != static_cast<int>(kind)) {
      ReportUnreadable(key, Concat("holds ", KindName(stored), ", not ", KindName(static_cast<int>(kind))));
      return false;
    }
    if (std::optional<std::string> wrong = read(statement, 1)) {
      ReportUnreadable(key, *wrong);
      return false;
    }
    return true;
  }

  static const char* KindName(int kind) {
    switch (kind) {
      case static_cast<int>(Kind::Int): return "a whole number";
      case static_cast<int>(Kind::Float): return "a number";
      case static_cast<int>(Kind::Text): return "a text";
      default: return "a value of no known kind";
    }
  }

  void ReportUnreadable(const std::string& key, std::string_view what) {
    if (!reportedKeys.insert(key).second) return;
    log.Warning(Concat("Preferences: \"", key, "\" in ", Where(), " ", what,
                       "; the game uses its default for it"));
  }

  bool Flush() {
    if (!Ready() || sqlite3_get_autocommit(db.get())) return true;
    ResetOnExit reset(commit.get());
    if (sqlite3_step(commit.get()) == SQLITE_DONE) {
      failing = false;
      return true;
    }
    const bool kept = !sqlite3_get_autocommit(db.get());
    failing = false;  // a lost flush is always worth a line
    ReportFailure(kept ? "flushing (changes kept for the next flush)"
                       : "flushing (unsaved changes were lost)",
                  nullptr);
    return false;
  }
};

// --- Opening the store ---------------------------------------------------------------------------

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}

PreferenceStore::~PreferenceStore() { impl->Flush(); }

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory(Log& log) {
  auto impl = std::make_unique<Impl>(log);
  sqlite3* raw = nullptr;
  const int code =
      sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  impl->db.reset(raw);
  std::optional<OpenError> error;
  if (code != SQLITE_OK) error = ErrorFrom(raw, code, "opening");
  if (!error) error = impl->Prepare(false);
  // An in-memory database only fails when memory runs out, and then nothing else would work.
  if (error) log.Error("Preferences: the in-memory store failed: " + error->reason);
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
}

namespace {

std::optional<OpenError> EnsureDirectory(const fs::path& directory) {
  std::error_code error;
  fs::create_directories(directory, error);
  if (error) return OpenError{Failure::Unusable, "creating the directory: " + error.message()};
  if (!fs::is_directory(directory, error))
    return OpenError{Failure::Unusable, "the path is not a directory"};
  return std::nullopt;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& directory, Log& log) {
  const fs::path folder = directory.empty() ? fs::path(".") : fs::path(directory);
  const fs::path file = folder / FileName;
  auto memoryFallback = [&](std::string_view why) {
    log.Error(Concat("Preferences: cannot use ", file.string(), " (", why,
                     "); keeping preferences in memory, progress will not be saved this run"));
    return OpenInMemory(log);
  };
  auto opened = [&](std::unique_ptr<Impl> ready) {
    log.Info("Preferences: using " + file.string());
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(ready)));
  };

  if (auto error = EnsureDirectory(folder)) return memoryFallback(error->reason);
  auto impl = std::make_unique<Impl>(log);
  auto error = impl->OpenFile(file);
  if (!error) return opened(std::move(impl));
  if (error->failure == Failure::Unusable) return memoryFallback(error->reason);

  impl.reset();  // the damaged file must be closed before it is renamed
  fs::path movedTo;
  std::error_code moveError;
  if (!MoveAside(file, movedTo, moveError))
    return memoryFallback(
        Concat("damaged: ", error->reason, "; moving it aside failed: ", moveError.message()));
  log.Error(Concat("Preferences: ", file.string(), " is damaged (", error->reason,
                   "); moved it to ", movedTo.string(), " and starting from defaults"));

  impl = std::make_unique<Impl>(log);
  if (auto retry = impl->OpenFile(file)) return memoryFallback(retry->reason);
  return opened(std::move(impl));
}

std::string PreferenceStore::DefaultDirectory() {
  // No organisation folder: the game's name appears once in the path (~/.local/share/springjab).
  if (char* sdlPath = SDL_GetPrefPath("", "springjab")) {
    std::string result(sdlPath);
    SDL_free(sdlPath);
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    MoveStoreFromOldFolder(result);
    return result;
  }
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/springjab";
  return "./data";
}

// --- Values by key -------------------------------------------------------------------------------

void PreferenceStore::SetInt(const std::string& key, int value) {
  impl->Set(key, Kind::Int, [value](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, i, value); });
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
  impl->Set(key, Kind::Float,
            [value](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  impl->Set(key, Kind::Text, [&value](sqlite3_stmt* s, int i) { BindText(s, i, value); });
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  int result = defaultValue;
  impl->Get(key, Kind::Int, [&](sqlite3_stmt* s, int i) -> std::optional<std::string> {
    // Never by truncation: a text or a number beyond the 32-bit range is no stored int.
    if (sqlite3_column_type(s, i) != SQLITE_INTEGER) return "holds no whole number";
    const sqlite3_int64 value = sqlite3_column_int64(s, i);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
      return Concat("holds ", value, ", beyond the range of a whole number");
    result = static_cast<int>(value);
    return std::nullopt;
  });
  return result;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  float result = defaultValue;
  impl->Get(key, Kind::Float, [&](sqlite3_stmt* s, int i) -> std::optional<std::string> {
    const int type = sqlite3_column_type(s, i);
    // SQLite keeps NaN as NULL.
    if (type == SQLITE_NULL) {
      result = std::numeric_limits<float>::quiet_NaN();
      return std::nullopt;
    }
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return "holds no number";
    result = static_cast<float>(sqlite3_column_double(s, i));
    return std::nullopt;
  });
  return result;
}

std::string PreferenceStore::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
  std::string result = defaultValue;
  impl->Get(key, Kind::Text, [&](sqlite3_stmt* s, int i) -> std::optional<std::string> {
    if (sqlite3_column_type(s, i) != SQLITE_TEXT) return "holds no text";
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    result.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, i)));
    return std::nullopt;
  });
  return result;
}

bool PreferenceStore::HasKey(const std::string& key) const {
  if (!impl->Ready()) return false;
  sqlite3_stmt* statement = impl->select.get();
  ResetOnExit reset(statement);
  BindText(statement, 1, key);
  return sqlite3_step(statement) == SQLITE_ROW;
}

void PreferenceStore::DeleteKey(const std::string& key) {
  if (!impl->Ready()) return;
  BindText(impl->remove.get(), 1, key);
  impl->Write(impl->remove.get(), "deleting", &key);
}

void PreferenceStore::DeleteAll() {
  impl->Write(impl->removeAll.get(), "deleting every key", nullptr);
}

bool PreferenceStore::Flush() { return impl->Flush(); }

bool PreferenceStore::HasUnsavedChanges() const {
  return impl->Ready() && !sqlite3_get_autocommit(impl->db.get());
}

const std::string& PreferenceStore::FilePath() const { return impl->path; }

}  // namespace sj
