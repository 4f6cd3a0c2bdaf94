// Keys the game and its debug tools react to, in the engine's own codes (no SDL types), and the
// key-down/up event the window raises. The input module and the debug tools consume them.
#pragma once

namespace sj {

enum class KeyCode {
  Unknown,
  Up, Down, Left, Right,
  Space, Escape, Enter, Backspace, Tab,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Minus, Equals, Comma, Period, Slash, Backquote,
};

enum class KeyPhase { Down, Up };

struct KeyEvent {
  KeyCode Key = KeyCode::Unknown;
  KeyPhase Phase = KeyPhase::Down;
  bool Repeat = false;  // a held key's automatic repeat
};

// "F1", "Space", "A"... for logs and bindings.
const char* KeyName(KeyCode key);

}  // namespace sj
