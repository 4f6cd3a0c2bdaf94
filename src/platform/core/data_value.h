// DataValue: one value of a data file as the data reader hands it out (null, true/false, a
// number kept as it was written, a text, a list, or an object whose keys keep file order).
// Loaders read it through DataField (data_reader.h); code that writes data (a gradient stored in
// a skin) builds one and turns it into text with WriteDataText.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sj {

struct DataMember;

class DataValue {
 public:
  enum class Kind { Null, Bool, Number, Text, List, Object };

  DataValue() = default;
  static DataValue Bool(bool value);
  static DataValue Number(double value);
  static DataValue Integer(std::int64_t value);
  static DataValue Text(std::string value);
  static DataValue List();
  static DataValue Object();
  // A number read from a file: `written` is its text there, used in messages ("got 1e-30").
  static DataValue ParsedNumber(double value, std::string written);
  static DataValue ParsedInteger(std::int64_t value);

  Kind GetKind() const { return kind; }
  bool IsNull() const { return kind == Kind::Null; }
  bool IsBool() const { return kind == Kind::Bool; }
  bool IsNumber() const { return kind == Kind::Number; }
  bool IsText() const { return kind == Kind::Text; }
  bool IsList() const { return kind == Kind::List; }
  bool IsObject() const { return kind == Kind::Object; }

  bool AsBool() const { return boolean; }
  double AsDouble() const { return real; }
  // True for a number written as a whole number (no fraction, no exponent) that fits 64 bits.
  bool IsInteger() const { return integral; }
  std::int64_t AsInteger() const { return integer; }
  // A text's characters, or a number as it was written.
  const std::string& AsText() const { return text; }

  const std::vector<DataValue>& Items() const { return items; }
  const std::vector<DataMember>& Members() const { return members; }
  std::vector<DataValue>& Items() { return items; }
  std::vector<DataMember>& Members() { return members; }
  // The member of that key, or null (also when this is not an object).
  const DataValue* Find(std::string_view key) const;

  // Builders; Set replaces a member of the same key in its place.
  DataValue& Append(DataValue value);
  DataValue& Set(std::string key, DataValue value);

  // How messages show a value: a number as written, a short text in quotes, "a list" and so on.
  std::string Describe() const;

  bool operator==(const DataValue&) const;

 private:
  Kind kind = Kind::Null;
  bool boolean = false;
  bool integral = false;
  double real = 0;
  std::int64_t integer = 0;
  std::string text;
  std::vector<DataValue> items;
  std::vector<DataMember> members;
};

struct DataMember {
  std::string Key;
  DataValue Value;
  bool operator==(const DataMember&) const = default;
};

// JSON text for a value: compact, or indented by `indent` spaces per level. Never throws; a text
// that is not valid UTF-8 has its bad bytes replaced.
std::string WriteDataText(const DataValue& value, int indent = -1);

}  // namespace sj
