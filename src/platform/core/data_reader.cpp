#include "platform/core/data_reader.h"

// Sections: paths and the parse tree; problem texts; reader; fields; values; reports and
// suggestions.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <unordered_map>

#include "platform/core/data_files.h"

namespace sj {

namespace {

// --- Paths and the parse tree --------------------------------------------------------------------

using Json = nlohmann::json;

// Builds paths such as "glove.size"; at the top level the key stands alone, without a leading dot.
std::string Member(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : Concat(path, ".", key);
}

std::string Item(const std::string& path, std::size_t index) {
  return Concat(path, "[", index, "]");
}

// A key from a file as a path piece: one printable line, not too long.
std::string PrintableKey(std::string_view key) {
  // The limit counts bytes: a key of 61 bytes shows its first 60 and then "...". Control bytes
  // become "?", so a key cannot break a log line in two.
  constexpr std::size_t MAX = 60;
  std::string out;
  for (std::size_t i = 0; i < key.size() && i < MAX; ++i)
    out += static_cast<unsigned char>(key[i]) < 0x20 ? '?' : key[i];
  if (key.size() > MAX) out += "...";
  return out;
}

// Builds a DataValue from nlohmann's parse events. Its own tree keeps keys in file order and
// numbers as written; the events also tell where a fault lies, so a number that overflows a
// double is reported at its field, which a plain parse cannot do.
class TreeBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  // Filled as soon as the outermost value opens, so after a failed parse it may hold half a tree.
  // Parse therefore looks at the parser's verdict too.
  std::optional<DataValue> Result;
  std::string ErrorPath;              // where parsing stopped
  std::string ErrorText;              // why
  std::vector<std::string> Repeated;  // paths of keys given twice (the last one counts)

  // In all these handlers, returning true lets the parser go on and false stops it.
  bool null() { return Put(DataValue()); }
  bool boolean(bool value) { return Put(DataValue::Bool(value)); }
  bool number_integer(number_integer_t value) { return Put(DataValue::ParsedInteger(value)); }
  bool number_unsigned(number_unsigned_t value) {
    // The parser reports non-negative whole numbers here, so a plain 5 arrives as unsigned and is
    // stored as a signed integer when it fits.
    if (value <= static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
      return Put(DataValue::ParsedInteger(static_cast<std::int64_t>(value)));
    // Beyond the signed range, as with 9223372036854775808, the value is kept as a double along
    // with its exact digits.
    return Put(DataValue::ParsedNumber(static_cast<double>(value), std::to_string(value)));
  }
  bool number_float(number_float_t value, const string_t& written) {
    return Put(DataValue::ParsedNumber(value, written));
  }
  bool string(string_t& value) { return Put(DataValue::Text(std::move(value))); }
  bool binary(binary_t&) { return Fail("binary data is not JSON text"); }

  bool start_object(std::size_t) { return Open(DataValue::Object()); }
  bool start_array(std::size_t) { return Open(DataValue::List()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(string_t& name) {
    Frame& top = stack.back();
    // An index per object keeps a file with a huge object from taking quadratic time.
    const auto [at, added] = top.Index.try_emplace(name, top.Container->Members().size());
    // For a new key this is the member count, one past the end; for a repeated key it is the
    // earlier member's position. In {"a":1,"b":2,"a":3} the second "a" finds 0, so 3 replaces 1
    // and the order stays a, b.
    top.Pending = at->second;
    top.PendingKey = std::move(name);
    // PathHere prints the pending key, so this has to follow the assignment above.
    if (!added) Repeated.push_back(PathHere());
    return true;
  }

  bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) {
    // 406 is the library's out-of-range error, raised here for a number too large for a double.
    if (e.id == 406) return Fail(Concat(PrintableKey(token), " is too large a number to read"));
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 9: syntax error ..."
    if (auto at = what.find("line "); at != std::string::npos) what.erase(0, at);
    // The text already gives line and column, so no field path is recorded.
    return Fail(Concat("not valid JSON (", what, ")"), false);
  }

 private:
  struct Frame {
    // Points into the parent container or Result. It stays valid because values are added only to
    // the innermost open container, so a parent cannot grow and move its children meanwhile.
    DataValue* Container;
    std::string PendingKey;
    std::size_t Pending = 0;  // the member the next value goes to
    std::unordered_map<std::string, std::size_t> Index;
  };

  // The path of the value being read now.
  std::string PathHere() const {
    std::string path;
    for (const Frame& frame : stack) {
      const bool top = &frame == &stack.back();
      if (frame.Container->IsObject()) {
        path = Member(path, PrintableKey(frame.PendingKey));
      } else {
        const std::size_t size = frame.Container->Items().size();
        // The innermost list has not stored the value being read, so its size is that value's
        // index. An outer list already holds the container that is open inside it, hence size - 1.
        // While "size" is read in {"gloves":[{"size":1}]}, the list holds one item and the path is
        // "gloves[0].size".
        path = Item(path, top ? size : size - 1);
      }
    }
    return path;
  }

  bool Fail(std::string why, bool atField = true) {
    // The first reason stands; a later, more general one does not replace it.
    if (ErrorText.empty()) {
      ErrorText = std::move(why);
      ErrorPath = atField ? PathHere() : std::string();
    }
    return false;
  }

  // Places a value in the open container (or as the whole file) and says where it went.
  DataValue* Store(DataValue value) {
    if (stack.empty()) {
      Result = std::move(value);
      return &*Result;
    }
    Frame& top = stack.back();
    if (!top.Container->IsObject()) return &top.Container->Append(std::move(value));
    auto& members = top.Container->Members();
    // True only for a repeated key, since a new key's position equals the member count.
    if (top.Pending < members.size()) {
      members[top.Pending].Value = std::move(value);  // the last of a repeated key counts
      return &members[top.Pending].Value;
    }
    members.push_back({top.PendingKey, std::move(value)});
    return &members.back().Value;
  }

  bool Put(DataValue value) {
    Store(std::move(value));
    return true;
  }

  bool Open(DataValue container) {
    // Checked before storing, so exactly MAX_DEPTH containers may be open at once and the path
    // names the one that would go too deep.
    if (static_cast<int>(stack.size()) >= DataReader::MAX_DEPTH)
      return Fail(Concat("nested deeper than ", DataReader::MAX_DEPTH, " levels"));
    // Store runs before the push, which puts the new container into its parent; the address it
    // returns becomes the new innermost frame.
    stack.push_back({Store(std::move(container)), {}, 0, {}});
    return true;
  }

  bool Close() {
    stack.pop_back();
    return true;
  }

  std::vector<Frame> stack;
};

// --- Problem texts -------------------------------------------------------------------------------

// Shortest text that reads back as the same value of its own type, plain where that stays short
// (0.01f shows as 0.01, 100000 as 100000) and with an exponent otherwise (1e-30).
template <class T>
std::string FormatNumber(T value) {
  constexpr std::size_t PLAIN_LENGTH = 12;
  char buffer[64];
  // A value too long for the buffer in plain notation, such as 1e300, sets an error code and falls
  // through to the shorter form below. 1e-30 fits the buffer but exceeds PLAIN_LENGTH, so it takes
  // the same way.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (result.ec == std::errc() && static_cast<std::size_t>(result.ptr - buffer) <= PLAIN_LENGTH)
    return std::string(buffer, result.ptr);
  result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

template <class T>
std::string RangeText(DataRange<T> range) {
  if constexpr (std::is_integral_v<T>)
    return Concat(range.Min, "..", range.Max);
  else
    return Concat(FormatNumber(range.Min), "..", FormatNumber(range.Max));
}

template <class T>
std::string Expected(DataRange<T> range) {
  if constexpr (std::is_integral_v<T>)
    return Concat("expected a whole number in ", RangeText(range));
  else
    return Concat("expected a number in ", RangeText(range));
}

std::size_t CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é" is one character
    // although it takes two bytes.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string LengthText(DataLength length) {
  // A fixed length reads "3", a span "1..8".
  if (length.Min == length.Max) return Concat(length.Min);
  return Concat(length.Min, "..", length.Max);
}

std::string ChoiceText(std::span<const std::string_view> names) {
  std::string out = "expected one of ";
  for (auto it = names.begin(); it != names.end(); ++it)
    out += Concat(it == names.begin() ? "" : ", ", "\"", *it, "\"");
  return out;
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Levenshtein distance, ignoring ASCII case, with a single row. After round i, row[j] is the
  // number of inserts, deletes and replacements that turn the first i characters of a into the
  // first j of b.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, because the next column needs it as its diagonal.
      const std::size_t above = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

// --- Reader --------------------------------------------------------------------------------------

DataReader::DataReader(std::string source, std::string outcome)
    : source(std::move(source)), outcome(std::move(outcome)) {}

bool DataReader::Parse(std::string_view text) {
  // Dropped first, so after a failed parse Root gives a field without a value and reads report it
  // as missing.
  root.reset();
  TreeBuilder builder;
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const Json::exception& e) {
    // A reason the builder recorded itself is kept, as it can name the field.
    if (builder.ErrorText.empty()) builder.ErrorText = Concat("not valid JSON (", e.what(), ")");
  } catch (const std::exception& e) {
    if (builder.ErrorText.empty()) builder.ErrorText = Concat("cannot be read (", e.what(), ")");
  }
  if (!parsed || !builder.Result) {
    if (builder.ErrorText.empty()) builder.ErrorText = "not valid JSON";
    Add(LogLevel::Error, builder.ErrorPath, builder.ErrorText);
    return false;
  }
  // Reached only when the whole text parsed, so a broken file reports its fault without these
  // warnings.
  for (const std::string& path : builder.Repeated)
    Add(LogLevel::Warning, path, "given twice; the last one counts");
  root = std::move(builder.Result);
  return true;
}

void DataReader::SetRoot(DataValue value) { root = std::move(value); }

// The field points into root, so it must not be used after another Parse or SetRoot, nor outlive
// the reader.
DataField DataReader::Root() { return DataField(*this, root ? &*root : nullptr, {}); }

void DataReader::Error(std::string_view path, std::string_view problem) {
  Add(LogLevel::Error, path, problem);
}

void DataReader::Warning(std::string_view path, std::string_view problem) {
  Add(LogLevel::Warning, path, problem);
}

void DataReader::Add(LogLevel level, std::string_view path, std::string_view problem) {
  // Set before the limit is tested, so an error whose message is no longer kept still marks the
  // read as failed.
  if (level == LogLevel::Error) failed = true;
  if (messages.size() >= MAX_MESSAGES) {
    ++unshown;
    return;
  }
  // A full line reads "source: path: problem; outcome". The outcome is added to errors alone,
  // since after a warning the read carries on.
  std::string line = Concat(source, ": ");
  if (!path.empty()) line += Concat(path, ": ");
  line += problem;
  if (level == LogLevel::Error && !outcome.empty()) line += Concat("; ", outcome);
  messages.push_back({level, std::move(line)});
}

void DataReader::LogTo(Log& log) const {
  for (const DataMessage& message : messages) log.Write(message.Level, message.Line);
  // The closing line takes the error level if there was any error at all, even when the messages
  // left out were warnings.
  if (unshown > 0)
    log.Write(failed ? LogLevel::Error : LogLevel::Warning,
              Concat(source, ": ", unshown, " more problems not shown"));
}

// --- Fields --------------------------------------------------------------------------------------

DataField::DataField(DataReader& reader, const DataValue* value, std::string path, std::string key)
    : reader(&reader), value(value), path(std::move(path)), key(std::move(key)) {}

DataField DataField::operator[](std::string_view member) const {
  // An absent member, or a parent that is not an object, gives a field without a value but with
  // its full path. Lookups can thus be chained: ["a"]["b"] with no "a" ends in a message about
  // "a.b".
  const DataValue* found = value && value->IsObject() ? value->Find(member) : nullptr;
  return DataField(*reader, found, Member(path, PrintableKey(member)), std::string(member));
}

DataField DataField::operator[](std::size_t index) const {
  const DataValue* found =
      value && value->IsList() && index < value->Items().size() ? &value->Items()[index] : nullptr;
  return DataField(*reader, found, Item(path, index));
}

void DataField::Report(Severity severity, std::string_view expected, std::string_view kept) const {
  // A wrong value is described ("expected ..., got ..."), an absent one is called missing. The
  // default is mentioned only in warnings, because after an error no default is used.
  std::string problem =
      value ? Concat(expected, ", got ", value->Describe()) : Concat("missing (", expected, ")");
  if (severity == Severity::Warning) {
    if (!kept.empty()) problem += Concat("; using the default ", kept);
    Warning(problem);
  } else {
    Error(problem);
  }
}

bool DataField::Object() const {
  if (value && value->IsObject()) return true;
  Report(Severity::Error, "expected an object", {});
  return false;
}

bool DataField::List(DataLength size) const {
  if (value && value->IsList() && size.Contains(value->Items().size())) return true;
  // A list of the wrong length is reported with its entry count, which says more than a
  // description of the value.
  if (value && value->IsList()) {
    Error(Concat("expected a list of ", LengthText(size), " entries, got ", value->Items().size()));
    return false;
  }
  Report(Severity::Error, Concat("expected a list of ", LengthText(size), " entries"), {});
  return false;
}

std::vector<DataField> DataField::Items() const {
  std::vector<DataField> out;
  // Returns nothing without a message when this is not a list; a caller who wants that reported
  // asks List first.
  if (!value || !value->IsList()) return out;
  out.reserve(value->Items().size());
  for (std::size_t i = 0; i < value->Items().size(); ++i)
    out.emplace_back(*reader, &value->Items()[i], Item(path, i));
  return out;
}

std::vector<DataField> DataField::Members() const {
  std::vector<DataField> out;
  if (!value || !value->IsObject()) return out;
  out.reserve(value->Members().size());
  // The path gets the printable form of the key, while the field keeps the key exactly as the file
  // has it.
  for (const DataMember& member : value->Members())
    out.emplace_back(*reader, &member.Value, Member(path, PrintableKey(member.Key)), member.Key);
  return out;
}

void DataField::KnownKeys(std::initializer_list<std::string_view> known, UnknownKeys rule) const {
  // Silent for a value that is not an object; Object is the check that reports that.
  if (!value || !value->IsObject()) return;
  const std::span<const std::string_view> names(known.begin(), known.size());
  for (const DataMember& member : value->Members()) {
    if (std::find(known.begin(), known.end(), member.Key) != known.end()) continue;
    std::string problem = "unknown field";
    if (const std::string_view close = ClosestName(member.Key, names); !close.empty())
      problem += Concat(" (did you mean ", close, "?)");
    const std::string at = Member(path, PrintableKey(member.Key));
    if (rule == UnknownKeys::Refuse)
      reader->Error(at, problem);
    else
      reader->Warning(at, problem);
  }
}

// --- Values --------------------------------------------------------------------------------------

template <class T>
std::optional<T> DataField::ReadNumber(DataRange<T> range, Severity severity,
                                       std::string_view kept) const {
  if (value && value->IsNumber()) {
    if constexpr (std::is_integral_v<T>) {
      // Compared as 64-bit integers, so no value is wrapped before the range sees it.
      if (value->IsInteger() && value->AsInteger() >= static_cast<std::int64_t>(range.Min) &&
          value->AsInteger() <= static_cast<std::int64_t>(range.Max))
        return static_cast<T>(value->AsInteger());
    } else {
      const double d = value->AsDouble();
      // Converting a double beyond a float's reach is undefined, so it is refused first.
      if (std::isfinite(d) && std::abs(d) <= static_cast<double>(std::numeric_limits<T>::max())) {
        // The range is tested after conversion so that bounds compare in T's own precision. A
        // written 0.1 is slightly below 0.1f as a double and would fail a minimum of 0.1f, but as
        // a float it equals it.
        const T converted = static_cast<T>(d);
        if (range.Contains(converted)) return converted;
      }
    }
  }
  // Reached for an absent value, a wrong type and a number out of range alike.
  Report(severity, Expected(range), kept);
  return std::nullopt;
}

template <class T>
std::optional<T> DataField::Number(DataRange<T> range) const {
  return ReadNumber(range, Severity::Error, {});
}

template <class T>
std::optional<T> DataField::NumberOr(T fallback, DataRange<T> range) const {
  // Only absence gives the fallback, which is not checked against the range. A value that is
  // present but wrong is an error and returns nothing.
  if (!value) return fallback;
  return ReadNumber(range, Severity::Error, {});
}

template <class T>
void DataField::Keep(T& out, DataRange<T> range) const {
  // An absent field leaves out as it is, without a message; a bad one also leaves it but warns,
  // naming the value kept.
  if (!value) return;
  std::string kept;
  if constexpr (std::is_integral_v<T>)
    kept = Concat(out);
  else
    kept = FormatNumber(out);
  if (auto read = ReadNumber(range, Severity::Warning, kept)) out = *read;
}

// The template bodies are in this file, so other files can link only to the types listed here. A
// further number type needs its own lines.
template std::optional<float> DataField::Number(DataRange<float>) const;
template std::optional<double> DataField::Number(DataRange<double>) const;
template std::optional<int> DataField::Number(DataRange<int>) const;
template std::optional<std::int64_t> DataField::Number(DataRange<std::int64_t>) const;
template std::optional<float> DataField::NumberOr(float, DataRange<float>) const;
template std::optional<double> DataField::NumberOr(double, DataRange<double>) const;
template std::optional<int> DataField::NumberOr(int, DataRange<int>) const;
template std::optional<std::int64_t> DataField::NumberOr(std::int64_t,
                                                         DataRange<std::int64_t>) const;
template void DataField::Keep(float&, DataRange<float>) const;
template void DataField::Keep(double&, DataRange<double>) const;
template void DataField::Keep(int&, DataRange<int>) const;
template void DataField::Keep(std::int64_t&, DataRange<std::int64_t>) const;

std::optional<bool> DataField::Bool() const {
  if (value && value->IsBool()) return value->AsBool();
  Report(Severity::Error, "expected true or false", {});
  return std::nullopt;
}

std::optional<bool> DataField::BoolOr(bool fallback) const {
  if (!value) return fallback;
  return Bool();
}

void DataField::Keep(bool& out) const {
  if (!value) return;
  if (value->IsBool()) {
    out = value->AsBool();
    return;
  }
  Report(Severity::Warning, "expected true or false", out ? "true" : "false");
}

std::optional<std::string> DataField::ReadText(DataLength length, Severity severity,
                                               std::string_view kept) const {
  // The length is measured in characters, not bytes, so accented letters do not use up the limit
  // faster.
  if (value && value->IsText() && length.Contains(CharacterCount(value->AsText())))
    return value->AsText();
  Report(severity, Concat("expected a text of ", LengthText(length), " characters"), kept);
  return std::nullopt;
}

std::optional<std::string> DataField::Text(DataLength length) const {
  return ReadText(length, Severity::Error, {});
}

std::optional<std::string> DataField::TextOr(std::string fallback, DataLength length) const {
  if (!value) return fallback;
  return ReadText(length, Severity::Error, {});
}

void DataField::Keep(std::string& out, DataLength length) const {
  if (!value) return;
  if (auto read = ReadText(length, Severity::Warning, DataValue::Text(out).Describe()))
    out = std::move(*read);
}

std::optional<std::size_t> DataField::Choice(std::span<const std::string_view> names) const {
  if (value && value->IsText()) {
    // The match is exact, case included, and the result is the position in names. The suggestion
    // below ignores case, so "Ice" is refused but is told about "ice".
    const auto it = std::find(names.begin(), names.end(), value->AsText());
    if (it != names.end()) return static_cast<std::size_t>(it - names.begin());
    std::string problem = Concat(ChoiceText(names), ", got ", value->Describe());
    if (const std::string_view close = ClosestName(value->AsText(), names); !close.empty())
      problem += Concat(" (did you mean ", close, "?)");
    Error(problem);
    return std::nullopt;
  }
  Report(Severity::Error, ChoiceText(names), {});
  return std::nullopt;
}

std::optional<std::size_t> DataField::ChoiceOr(std::size_t fallback,
                                               std::span<const std::string_view> names) const {
  if (!value) return fallback;
  return Choice(names);
}

std::optional<std::filesystem::path> DataField::FileIn(const std::filesystem::path& folder) const {
  constexpr DataLength PATH_LENGTH{1, 260};
  const auto name = Text(PATH_LENGTH);
  if (!name) return std::nullopt;
  std::string problem;
  // Checks where the path leads but not that the file exists; a missing file shows up when it is
  // read.
  auto resolved = ResolveDataPath(folder, *name, problem);
  // value cannot be null here, because Text has already succeeded on it.
  if (!resolved) Error(Concat(value->Describe(), " ", problem));
  return resolved;
}

// --- Reports and suggestions ---------------------------------------------------------------------

void DataField::Error(std::string_view problem) const {
  // The root field has an empty path, so its messages get this label instead.
  reader->Error(path.empty() ? "(top level)" : path, problem);
}

void DataField::Warning(std::string_view problem) const {
  reader->Warning(path.empty() ? "(top level)" : path, problem);
}

std::string_view ClosestName(std::string_view word, std::span<const std::string_view> names) {
  // Up to one slip in a short word, two in a longer one, three in a long one.
  const std::size_t allowed = word.size() <= 4 ? 1 : word.size() <= 10 ? 2 : 3;
  std::string_view best;
  // Starting one above the allowance rejects anything further away. "colr" has four letters and
  // may differ by one, so "color" at distance 1 is taken; with no name close enough the result
  // stays empty.
  std::size_t bestDistance = allowed + 1;
  for (std::string_view name : names) {
    const std::size_t distance = EditDistance(word, name);
    // A one-letter key is not a slip of another one-letter key.
    if (distance >= std::max(word.size(), name.size())) continue;
    // Strictly less, so the earlier name wins a tie.
    if (distance < bestDistance) {
      best = name;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace sj
