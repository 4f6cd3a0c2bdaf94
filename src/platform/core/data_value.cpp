/*
 * Builds tagged values, looks up and replaces their members, describes them for messages and turns
 * them into JSON text. The kind decides which fields count: a number fills `real` and `text`, and
 * also `integer` when `integral` is set, while the rest keep their defaults. Writing copies the
 * whole tree recursively into an ordered JSON value and dumps that, so the JSON library's types
 * stay out of the class.
 */
#include "platform/core/data_value.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

namespace sj {

namespace {

constexpr std::size_t DESCRIBED_TEXT_LENGTH = 40;

// Gives the fewest digits that read back as the same double, so 0.1 becomes "0.1". No double needs
// more than 32 characters, and to_chars adds no terminator, hence the explicit end pointer.
std::string ShortestText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A text as one printable line: messages must stay single lines whatever the file holds.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  // The limit counts bytes of the source text, so an escaped newline uses one of the 40 although
  // it prints as two characters.
  for (std::size_t i = 0; i < text.size() && i < DESCRIBED_TEXT_LENGTH; ++i) {
    const char c = text[i];
    if (c == '\n')
      out += "\\n";
    else if (c == '"')
      out += "\\\"";
    else
      out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  }
  if (text.size() > DESCRIBED_TEXT_LENGTH) out += "...";
  return out + "\"";
}

// Ordered, so written files keep the order the writer chose.
nlohmann::ordered_json ToJson(const DataValue& value) {
  switch (value.GetKind()) {
    case DataValue::Kind::Null: return nullptr;
    case DataValue::Kind::Bool: return value.AsBool();
    case DataValue::Kind::Number:
      // Going through double would round large integers: 9007199254740993 would be written as
      // 9007199254740992.
      if (value.IsInteger()) return value.AsInteger();
      return value.AsDouble();
    case DataValue::Kind::Text: return value.AsText();
    case DataValue::Kind::List: {
      nlohmann::ordered_json out = nlohmann::ordered_json::array();
      for (const DataValue& item : value.Items()) out.push_back(ToJson(item));
      return out;
    }
    case DataValue::Kind::Object: {
      nlohmann::ordered_json out = nlohmann::ordered_json::object();
      // Assigning by key merges repeated keys: the first one fixes the place, the last one the
      // value.
      for (const DataMember& member : value.Members()) out[member.Key] = ToJson(member.Value);
      return out;
    }
  }
  return nullptr;
}

}  // namespace

DataValue DataValue::Bool(bool value) {
  DataValue out;
  out.kind = Kind::Bool;
  out.boolean = value;
  return out;
}

// The result is never an integer, even for a whole value: Number(5) describes itself as "5", yet
// IsInteger() is false.
DataValue DataValue::Number(double value) { return ParsedNumber(value, ShortestText(value)); }

DataValue DataValue::Integer(std::int64_t value) { return ParsedInteger(value); }

DataValue DataValue::ParsedNumber(double value, std::string written) {
  DataValue out;
  out.kind = Kind::Number;
  out.real = value;
  out.text = std::move(written);
  return out;
}

DataValue DataValue::ParsedInteger(std::int64_t value) {
  DataValue out;
  out.kind = Kind::Number;
  out.integral = true;
  out.integer = value;
  // Lets AsDouble() serve integers too; beyond 2^53 it may be rounded, while `integer` stays
  // exact.
  out.real = static_cast<double>(value);
  out.text = std::to_string(value);
  return out;
}

DataValue DataValue::Text(std::string value) {
  DataValue out;
  out.kind = Kind::Text;
  out.text = std::move(value);
  return out;
}

DataValue DataValue::List() {
  DataValue out;
  out.kind = Kind::List;
  return out;
}

DataValue DataValue::Object() {
  DataValue out;
  out.kind = Kind::Object;
  return out;
}

const DataValue* DataValue::Find(std::string_view key) const {
  for (const DataMember& member : members)
    if (member.Key == key) return &member.Value;
  return nullptr;
}

// The returned reference lasts only until the list next grows, since the vector may then move its
// items.
DataValue& DataValue::Append(DataValue value) {
  items.push_back(std::move(value));
  return items.back();
}

DataValue& DataValue::Set(std::string key, DataValue value) {
  for (DataMember& member : members) {
    if (member.Key != key) continue;
    member.Value = std::move(value);
    return member.Value;
  }
  members.push_back({std::move(key), std::move(value)});
  return members.back().Value;
}

std::string DataValue::Describe() const {
  switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return boolean ? "true" : "false";
    case Kind::Number: return text;
    case Kind::Text: return Quoted(text);
    case Kind::List: return "a list";
    case Kind::Object: return "an object";
  }
  return "?";
}

bool DataValue::operator==(const DataValue& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case Kind::Null: return true;
    case Kind::Bool: return boolean == other.boolean;
    case Kind::Number:
      // An integer never equals a non-integer number: Integer(1) and Number(1.0) differ. The
      // written form is ignored, so 1e2 and 100.0 match.
      return integral == other.integral &&
             (integral ? integer == other.integer : real == other.real);
    case Kind::Text: return text == other.text;
    case Kind::List: return items == other.items;
    // Members compare in order, so objects with the same keys in a different order are unequal.
    case Kind::Object: return members == other.members;
  }
  return false;
}

std::string WriteDataText(const DataValue& value, int indent) {
  // Replacing bad UTF-8 is what keeps dump() from throwing; nothing else in it does.
  return ToJson(value).dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace sj
