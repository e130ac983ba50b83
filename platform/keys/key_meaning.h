// What a key press means to the game: its key code and the character it
// types, worked out here once for every backend (the desktop window, the
// browser page and the test driver). A backend names the key it got in the
// plain terms below, never in its toolkit's numbers.
#pragma once

#include "platform/include/types.h"

namespace keys {

// The keys that mean something apart from a character on their cap.
enum class Named {
  None,  // a key known by its character alone
  Backspace,
  Tab,
  Return,
  Escape,
  Space,
  Left,
  Up,
  Right,
  Down,
  F1,
  KeypadEnter,
  Keypad0,  // through Keypad9, in order
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
};

// A key press as a backend saw it.
struct KeyPress {
  Named named = Named::None;
  // For a key without a name: the character on its cap as the keyboard
  // layout names it (small letters for letter keys); 0 for a key that has
  // neither (F5, Shift alone), which means nothing to the game.
  char32_t character = 0;
  bool shift = false;
  bool capsLock = false;
  bool numLock = false;
  bool control = false;
  bool alt = false;
};

struct KeyMeaning {
  WORD virtualKey = 0;     // 0: the key has no key code of its own
  char16_t character = 0;  // 0: it types nothing
};

// Characters come from the key as the layout names it, so a letter is the
// letter printed on the key; the desktop's input methods are not used (the
// game types single letters, and composed text would arrive apart from its
// key). With Control or Alt a key is a shortcut and types nothing.
KeyMeaning MeaningOfKey(const KeyPress& key);

// The key press that types a character (a capital: its letter with Shift),
// for a driver that types text. A character no key of a US keyboard or a
// Latin-1 layout types gets a press of its own character, which means nothing.
KeyPress PressTyping(char16_t character);

// The key press behind a key code, for a driver that presses keys by code;
// a code of no key here gives an empty press.
KeyPress PressOfKeyCode(WORD virtualKey);

}  // namespace keys
