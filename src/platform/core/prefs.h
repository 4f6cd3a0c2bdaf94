// The preference store: the player's persisted progress as typed values by key, kept in one
// SQLite file in the user's data directory. The app opens one per run and hands it to the game;
// the economy, level, skin and settings code read and write it through the typed calls.
#pragma once

#include <memory>
#include <string>

#include "platform/core/log.h"

namespace sj {

// Rules of the store:
// - Each key holds one value of one type (int, float or text). Setting a key replaces its value
//   and its type; reading it as another type gives the default, and so does a value that is not
//   of its type (a hand-edited file: a text in an int, a number beyond 32 bits); both are
//   logged once per key naming it, and no number is ever read by truncating it.
// - Writes stay in an open transaction until Flush() (or the destructor) commits them, so a
//   stream of writes is cheap. Reads see every write of this store at once, flushed or not.
//   Once Flush() returns, the values survive the process being killed.
// - Keys and texts are stored byte for byte: any text is a valid key, the empty one included.
// - Nothing here throws or crashes on a bad file or a failing disk: a damaged file is moved
//   aside and the store starts empty; when no file can be used the store lives in memory only.
//   Every such event is logged naming the file.
// - One thread uses a store at a time.
class PreferenceStore {
 public:
  // The file name inside the directory given to Open.
  static constexpr const char* FileName = "preferences.sqlite";

  // Opens or creates FileName in the directory, creating the directory when missing. Never
  // null: falls back to an in-memory store (with an error logged) when no file can be used.
  static std::unique_ptr<PreferenceStore> Open(const std::string& directory, Log& log);
  // A store that keeps nothing after it goes away; for tests and as the fallback.
  static std::unique_ptr<PreferenceStore> OpenInMemory(Log& log);
  // The per-user data directory for the game, without a trailing slash. SDL creates it; when SDL
  // has none to give, a fallback under $HOME (or ./data) is returned and Open creates it.
  static std::string DefaultDirectory();

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  // The stored value, or defaultValue when the key is absent or holds another type.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;

  // True when the key holds a value of any type.
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Commits every write so far to the file. Cheap when nothing changed. False when the commit
  // failed (a full disk, a file-size limit; logged once): the file then holds what the last
  // successful flush left, and HasUnsavedChanges() tells whether the writes wait for a retry.
  bool Flush();
  bool HasUnsavedChanges() const;

  // Path of the file in use; empty when the store lives in memory.
  const std::string& FilePath() const;
  bool IsPersistent() const { return !FilePath().empty(); }

 private:
  struct Impl;
  explicit PreferenceStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl;
};

}  // namespace sj
