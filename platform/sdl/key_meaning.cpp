// What a key press means: its key code and its character.
#include "platform/sdl/key_meaning.h"

#include <cstddef>

#include "platform/include/window.h"

namespace sdl {

namespace {

// The digit and punctuation keys of a US keyboard, and what each types with
// Shift: the character below it in the same column.
constexpr char kPlainRow[] = "1234567890-=[]\\;'`,./";
constexpr char kShiftedRow[] = "!@#$%^&*()_+{}|:\"~<>?";
static_assert(sizeof kPlainRow == sizeof kShiftedRow);

// The character of a punctuation or digit key with Shift; 0 for another key.
char ShiftedCharacter(int key) {
  for (std::size_t i = 0; i + 1 < sizeof kPlainRow; ++i) {
    if (kPlainRow[i] == key) return kShiftedRow[i];
  }
  return 0;
}

// The keys with a key code of their own other than letters and digits, and
// what they type.
struct NamedKey {
  int code;
  KeyMeaning meaning;
};
constexpr NamedKey kNamedKeys[] = {
    {keys::kBackspace, {VK_BACK, 8}},
    {keys::kTab, {VK_TAB, 9}},
    {keys::kReturn, {VK_RETURN, 13}},
    {keys::kReturn2, {VK_RETURN, 13}},
    {keys::kKeypadEnter, {VK_RETURN, 13}},
    {keys::kEscape, {VK_ESCAPE, 27}},
    {keys::kSpace, {VK_SPACE, u' '}},
    {keys::kLeft, {VK_LEFT, 0}},
    {keys::kUp, {VK_UP, 0}},
    {keys::kRight, {VK_RIGHT, 0}},
    {keys::kDown, {VK_DOWN, 0}},
    {keys::kF1, {VK_F1, 0}},
};

const NamedKey* FindNamedKey(int code) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.code == code) return &named;
  }
  return nullptr;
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
  } else if (const NamedKey* named = FindNamedKey(key)) {
    meaning = named->meaning;
  } else if (key > 32 && key < 127) {
    // Punctuation: no key code of its own here, only its character.
    const char shifted = shift ? ShiftedCharacter(key) : 0;
    meaning.character = static_cast<char16_t>(shifted != 0 ? shifted : key);
  } else if (key >= 0xC0 && key <= 0xFE && key != 0xD7 && key != 0xF7) {
    // A Latin-1 letter key of a national layout.
    const bool upper = shift != caps;
    meaning.character = static_cast<char16_t>(upper && key >= 0xE0 ? key - 0x20 : key);
  }
  if (desktopKey.control || desktopKey.alt) {
    meaning.character = 0;  // a shortcut, not typing
  }
  return meaning;
}

}  // namespace sdl
