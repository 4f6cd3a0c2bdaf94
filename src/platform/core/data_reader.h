// DataReader: the one reader of the game's JSON data files (glove kinds, clips, camera shakes,
// scripted touches, and every kind that comes later). A loader is a function from a file's bytes
// and name to a result: it hands the bytes to a DataReader, reads typed fields from Root(), and
// logs the reader's messages, plain lines that name the file and the field:
//   gloves/ice_gloves.json: K: expected a number in 0.01..1000, got 1e-30; glove kind rejected
//
// Rules:
// - Nothing throws out of the reader. Text that is not JSON, a number no double holds (1e309)
//   and nesting deeper than MAX_DEPTH are messages, and Root() is then absent.
// - Numbers are checked after conversion to the type they are stored in: 1e39 is no float;
//   a whole-number field takes only whole numbers inside its range, so nothing is truncated or
//   wrapped into fewer bits. Every numeric field has a range; texts and lists have one too.
// - Three ways to read a field: Number(range) (required; missing is an error), NumberOr(fallback,
//   range) (missing gives the fallback, a bad value is an error) and Keep(value, range) (a bad
//   value is a warning and `value` keeps its default). Bool, Text and Choice read alike.
// - Errors make Failed() true and end with the reader's outcome (what the loader does about
//   them: "glove kind rejected"). Warnings (unknown keys, kept defaults, repeated keys) do not.
// - Unknown keys are found by KnownKeys, which names a known key the unknown one resembles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/data_value.h"
#include "platform/core/log.h"

namespace sj {

class DataReader;

// The sane values of a field, both ends included.
template <class T>
struct DataRange {
  T Min;
  T Max;
  bool Contains(T value) const { return value >= Min && value <= Max; }
};

using DataLength = DataRange<std::size_t>;

// What an unknown key costs: a warning, or an error for files where a misspelt key must never
// quietly fall back to a default.
enum class UnknownKeys { Warn, Refuse };

struct DataMessage {
  LogLevel Level = LogLevel::Error;
  std::string Line;
};

// A place in a file: a value (absent when the file lacks it) and its path for messages
// ("touches[2].x"). Cheap to copy; valid while its reader lives.
class DataField {
 public:
  DataField(DataReader& reader, const DataValue* value, std::string path, std::string key = {});

  bool Present() const { return value != nullptr; }
  const DataValue* Value() const { return value; }
  // "touches[2].x"; empty for the top level of the file.
  const std::string& Path() const { return path; }
  // The member's key for a field of an object (see Members).
  const std::string& Key() const { return key; }

  // A member or an item; absent when this is not an object or list or has no such entry.
  DataField operator[](std::string_view member) const;
  DataField operator[](std::size_t index) const;

  // True for an object / a list with a size in `size`; otherwise an error (also when missing).
  bool Object() const;
  bool List(DataLength size) const;
  // The entries of a list or object (none when it is something else), in file order.
  std::vector<DataField> Items() const;
  std::vector<DataField> Members() const;
  // Reports every member that is not one of `known`.
  void KnownKeys(std::initializer_list<std::string_view> known,
                 UnknownKeys rule = UnknownKeys::Warn) const;

  // Numbers, for T = float, double, int or std::int64_t.
  template <class T>
  std::optional<T> Number(DataRange<T> range) const;
  template <class T>
  std::optional<T> NumberOr(T fallback, DataRange<T> range) const;
  template <class T>
  void Keep(T& value, DataRange<T> range) const;

  std::optional<bool> Bool() const;
  std::optional<bool> BoolOr(bool fallback) const;
  void Keep(bool& value) const;

  // Texts, with their length in characters.
  std::optional<std::string> Text(DataLength length) const;
  std::optional<std::string> TextOr(std::string fallback, DataLength length) const;
  void Keep(std::string& value, DataLength length) const;

  // One of a few names; the result is its index in `names`.
  std::optional<std::size_t> Choice(std::span<const std::string_view> names) const;
  std::optional<std::size_t> ChoiceOr(std::size_t fallback,
                                      std::span<const std::string_view> names) const;
  std::optional<std::size_t> Choice(std::initializer_list<std::string_view> names) const {
    return Choice(std::span(names.begin(), names.size()));
  }
  std::optional<std::size_t> ChoiceOr(std::size_t fallback,
                                      std::initializer_list<std::string_view> names) const {
    return ChoiceOr(fallback, std::span(names.begin(), names.size()));
  }

  // A file named by this text, inside `folder` (see ResolveDataPath); required.
  std::optional<std::filesystem::path> FileIn(const std::filesystem::path& folder) const;

  // The loader's own findings about this field.
  void Error(std::string_view problem) const;
  void Warning(std::string_view problem) const;

 private:
  enum class Severity { Error, Warning };
  template <class T>
  std::optional<T> ReadNumber(DataRange<T> range, Severity severity, std::string_view kept) const;
  std::optional<std::string> ReadText(DataLength length, Severity severity,
                                      std::string_view kept) const;
  void Report(Severity severity, std::string_view expected, std::string_view kept) const;

  DataReader* reader;
  const DataValue* value;
  std::string path;
  std::string key;
};

class DataReader {
 public:
  static constexpr int MAX_DEPTH = 64;
  // Lines kept per file; a file with thousands of faults logs these and a count of the rest.
  static constexpr std::size_t MAX_MESSAGES = 40;

  // `source` names the file in every line; `outcome` ends every error line.
  explicit DataReader(std::string source, std::string outcome = {});
  DataReader(const DataReader&) = delete;
  DataReader& operator=(const DataReader&) = delete;

  // Parses JSON text; false (with a message) when it cannot be read.
  bool Parse(std::string_view text);
  // Reads a value that is parsed already (a part of another file, or data built in code).
  void SetRoot(DataValue value);
  // The whole file; absent before a successful Parse or SetRoot.
  DataField Root();

  const std::string& Source() const { return source; }
  // What the loader does about an error from now on ("wave left out").
  void SetOutcome(std::string text) { outcome = std::move(text); }

  void Error(std::string_view path, std::string_view problem);
  void Warning(std::string_view path, std::string_view problem);

  bool Failed() const { return failed; }
  const std::vector<DataMessage>& Messages() const { return messages; }
  // Writes every message to the log, errors as errors and warnings as warnings.
  void LogTo(Log& log) const;

 private:
  void Add(LogLevel level, std::string_view path, std::string_view problem);

  std::string source;
  std::string outcome;
  std::optional<DataValue> root;
  std::vector<DataMessage> messages;
  std::size_t unshown = 0;
  bool failed = false;
};

// The name among `names` that `word` most likely misspells (a small edit distance, case
// ignored), or empty when none is close.
std::string_view ClosestName(std::string_view word, std::span<const std::string_view> names);

}  // namespace sj
