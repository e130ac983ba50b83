// What a key press means: its key code and its character.
#include "platform/keys/key_meaning.h"

#include <cstddef>

#include "platform/include/window.h"

namespace keys {

namespace {

// The digit and punctuation keys of a US keyboard, and what each types with
// Shift: the character below it in the same column.
constexpr char kPlainRow[] = "1234567890-=[]\\;'`,./";
constexpr char kShiftedRow[] = "!@#$%^&*()_+{}|:\"~<>?";
static_assert(sizeof kPlainRow == sizeof kShiftedRow);

// The character of a punctuation or digit key with Shift; 0 for another key.
char ShiftedCharacter(char32_t key) {
  for (std::size_t i = 0; i + 1 < sizeof kPlainRow; ++i) {
    if (static_cast<char32_t>(kPlainRow[i]) == key) return kShiftedRow[i];
  }
  return 0;
}

// The named keys with a key code, and the control character each types.
struct NamedKey {
  Named key;
  KeyMeaning meaning;
};
constexpr NamedKey kNamedKeys[] = {
    {Named::Backspace, {VK_BACK, 8}}, {Named::Tab, {VK_TAB, 9}},
    {Named::Return, {VK_RETURN, 13}}, {Named::KeypadEnter, {VK_RETURN, 13}},
    {Named::Escape, {VK_ESCAPE, 27}}, {Named::Space, {VK_SPACE, u' '}},
    {Named::Left, {VK_LEFT, 0}},      {Named::Up, {VK_UP, 0}},
    {Named::Right, {VK_RIGHT, 0}},    {Named::Down, {VK_DOWN, 0}},
    {Named::F1, {VK_F1, 0}},
};

const NamedKey* FindNamedKey(Named key) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.key == key) return &named;
  }
  return nullptr;
}

bool IsLatin1Letter(char32_t c) { return c >= 0xC0 && c <= 0xFE && c != 0xD7 && c != 0xF7; }

}  // namespace

KeyMeaning MeaningOfKey(const KeyPress& press) {
  const char32_t key = press.named == Named::None ? press.character : 0;
  const bool shift = press.shift;
  const bool caps = press.capsLock;
  KeyMeaning meaning;
  if (press.named >= Named::Keypad0 && press.named <= Named::Keypad9) {
    if (press.numLock) {
      const int digit = static_cast<int>(press.named) - static_cast<int>(Named::Keypad0);
      meaning.virtualKey = static_cast<WORD>('0' + digit);
      meaning.character = static_cast<char16_t>('0' + digit);
    }
  } else if (const NamedKey* named = FindNamedKey(press.named)) {
    meaning = named->meaning;
  } else if (key >= 'a' && key <= 'z') {
    meaning.virtualKey = static_cast<WORD>('A' + (key - 'a'));
    meaning.character = static_cast<char16_t>((shift != caps ? 'A' : 'a') + (key - 'a'));
  } else if (key >= '0' && key <= '9') {
    meaning.virtualKey = static_cast<WORD>(key);
    meaning.character = static_cast<char16_t>(shift ? ShiftedCharacter(key) : key);
  } else if (key > 32 && key < 127) {
    // Punctuation: no key code of its own here, only its character.
    const char shifted = shift ? ShiftedCharacter(key) : 0;
    meaning.character = static_cast<char16_t>(shifted != 0 ? shifted : key);
  } else if (IsLatin1Letter(key)) {
    // A Latin-1 letter key of a national layout.
    const bool upper = shift != caps;
    meaning.character = static_cast<char16_t>(upper && key >= 0xE0 ? key - 0x20 : key);
  }
  if (press.control || press.alt) {
    meaning.character = 0;  // a shortcut, not typing
  }
  return meaning;
}

KeyPress PressTyping(char16_t character) {
  KeyPress press;
  for (const NamedKey& named : kNamedKeys) {
    if (named.meaning.character == character && character != 0) {
      press.named = named.key;
      return press;
    }
  }
  if (character >= u'A' && character <= u'Z') {
    press.character = character - u'A' + U'a';
    press.shift = true;
  } else if (character >= 0xC0 && character < 0xDF && IsLatin1Letter(character)) {
    press.character = character + 0x20;  // the capital of a national letter
    press.shift = true;
  } else {
    press.character = character;
  }
  return press;
}

KeyPress PressOfKeyCode(WORD virtualKey) {
  KeyPress press;
  for (const NamedKey& named : kNamedKeys) {
    if (named.meaning.virtualKey == virtualKey) {
      press.named = named.key;
      return press;
    }
  }
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    press.character = virtualKey - 'A' + U'a';
  } else if (virtualKey >= '0' && virtualKey <= '9') {
    press.character = virtualKey;
  }
  return press;
}

}  // namespace keys
