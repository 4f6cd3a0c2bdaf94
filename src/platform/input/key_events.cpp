/*
 * Names a key by using its KeyCode value as an index into a table, so the table must keep the
 * enum's order and gain an entry wherever the enum does.
 */
#include "platform/input/key_events.h"

namespace sj {

const char* KeyName(KeyCode key) {
  static constexpr const char* kNames[] = {
      "Unknown", "Up", "Down", "Left", "Right", "Space", "Escape", "Enter", "Backspace", "Tab",
      "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
      "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
      "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
      "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
      "S", "T", "U", "V", "W", "X", "Y", "Z",
      "Minus", "Equals", "Comma", "Period", "Slash", "Backquote",
  };
  // As unsigned, a negative code becomes a huge index and fails the same bound check.
  const auto index = static_cast<unsigned>(key);
  return index < sizeof kNames / sizeof kNames[0] ? kNames[index] : "Unknown";
}

}  // namespace sj
