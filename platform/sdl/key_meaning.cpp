// What a key press means: its key code and its character.
#include "platform/sdl/key_meaning.h"

#include "platform/include/window.h"

namespace sdl {

namespace {

// The character of a punctuation or digit key with Shift, as a US keyboard
// types it.
char ShiftedCharacter(int key) {
  switch (key) {
    case '1':
      return '!';
    case '2':
      return '@';
    case '3':
      return '#';
    case '4':
      return '$';
    case '5':
      return '%';
    case '6':
      return '^';
    case '7':
      return '&';
    case '8':
      return '*';
    case '9':
      return '(';
    case '0':
      return ')';
    case '-':
      return '_';
    case '=':
      return '+';
    case '[':
      return '{';
    case ']':
      return '}';
    case '\\':
      return '|';
    case ';':
      return ':';
    case '\'':
      return '"';
    case '`':
      return '~';
    case ',':
      return '<';
    case '.':
      return '>';
    case '/':
      return '?';
    default:
      return 0;
  }
}

}  // namespace

KeyMeaning MeaningOfKey(const DesktopKey& desktopKey) {
  const int key = desktopKey.code;
  const bool shift = desktopKey.shift;
  const bool caps = desktopKey.capsLock;
  KeyMeaning meaning;
  if (key >= 'a' && key <= 'z') {
    meaning.virtualKey = static_cast<WORD>('A' + (key - 'a'));
    meaning.character = static_cast<char16_t>((shift != caps ? 'A' : 'a') + (key - 'a'));
  } else if (key >= '0' && key <= '9') {
    meaning.virtualKey = static_cast<WORD>(key);
    meaning.character = static_cast<char16_t>(shift ? ShiftedCharacter(key) : key);
  } else if (key >= keys::kKeypad1 && key <= keys::kKeypad0 && desktopKey.numLock) {
    const int digit = key == keys::kKeypad0 ? 0 : 1 + (key - keys::kKeypad1);
    meaning.virtualKey = static_cast<WORD>('0' + digit);
    meaning.character = static_cast<char16_t>('0' + digit);
  } else {
    switch (key) {
      case keys::kBackspace:
        meaning = {VK_BACK, 8};
        break;
      case keys::kTab:
        meaning = {VK_TAB, 9};
        break;
      case keys::kReturn:
      case keys::kReturn2:
      case keys::kKeypadEnter:
        meaning = {VK_RETURN, 13};
        break;
      case keys::kEscape:
        meaning = {VK_ESCAPE, 27};
        break;
      case keys::kSpace:
        meaning = {VK_SPACE, u' '};
        break;
      case keys::kLeft:
        meaning.virtualKey = VK_LEFT;
        break;
      case keys::kUp:
        meaning.virtualKey = VK_UP;
        break;
      case keys::kRight:
        meaning.virtualKey = VK_RIGHT;
        break;
      case keys::kDown:
        meaning.virtualKey = VK_DOWN;
        break;
      case keys::kF1:
        meaning.virtualKey = VK_F1;
        break;
      default:
        if (key > 32 && key < 127) {
          // Punctuation: no key code of its own here, only its character.
          const char shifted = shift ? ShiftedCharacter(key) : 0;
          meaning.character = static_cast<char16_t>(shifted != 0 ? shifted : key);
        } else if (key >= 0xC0 && key <= 0xFE && key != 0xD7 && key != 0xF7) {
          // A Latin-1 letter key of a national layout.
          const bool upper = shift != caps;
          meaning.character = static_cast<char16_t>(upper && key >= 0xE0 ? key - 0x20 : key);
        }
    }
  }
  if (desktopKey.control || desktopKey.alt) {
    meaning.character = 0;  // a shortcut, not typing
  }
  return meaning;
}

}  // namespace sdl
