// What a key press on the desktop means to the platform: its key code and
// the character it types. No SDL here: key codes are plain numbers in SDL's
// own numbering, which desktop_window.cpp checks against SDL's names.
#pragma once

#include "platform/include/types.h"

namespace sdl {

// Key codes of the keys with a meaning of their own. A key that types a
// character on the layout has that character as its code (letters in small
// letters); every other key has bit 30 set over its position on a US keyboard.
namespace keys {
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kNonCharacter = 1 << 30;
constexpr int kF1 = kNonCharacter | 58;
constexpr int kF11 = kNonCharacter | 68;
constexpr int kRight = kNonCharacter | 79;
constexpr int kLeft = kNonCharacter | 80;
constexpr int kDown = kNonCharacter | 81;
constexpr int kUp = kNonCharacter | 82;
constexpr int kKeypadEnter = kNonCharacter | 88;
constexpr int kKeypad1 = kNonCharacter | 89;  // through kKeypad9, then kKeypad0
constexpr int kKeypad0 = kNonCharacter | 98;
constexpr int kReturn2 = kNonCharacter | 158;
}  // namespace keys

// A key press as the desktop reports it.
struct DesktopKey {
  int code = 0;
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

// Characters come from the key as the desktop's layout names it, so a letter
// is the letter printed on the key; the desktop's input methods are not used
// (the game types single letters, and composed text would arrive apart from
// its key). With Control or Alt a key is a shortcut and types nothing.
KeyMeaning MeaningOfKey(const DesktopKey& key);

}  // namespace sdl
