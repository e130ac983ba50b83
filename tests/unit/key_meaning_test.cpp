// Key presses as the game receives them, from any backend: the key code and
// the character of each kind of key, with Shift, Caps Lock, Num Lock and the
// shortcut modifiers; and the presses a test driver makes to type text.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/include/window.h"
#include "platform/keys/key_meaning.h"
#include "tests/support/named_case.h"

namespace {

using keys::KeyPress;
using keys::Named;

struct KeyCase : testing_support::NamedCase {
  KeyPress key;
  WORD virtualKey;
  char16_t character;
};

KeyPress Key(char32_t character) { return KeyPress{Named::None, character}; }
KeyPress Key(Named named) { return KeyPress{named}; }
template <typename K>
KeyPress Plain(K key) {
  return Key(key);
}
template <typename K>
KeyPress Shifted(K key) {
  KeyPress press = Key(key);
  press.shift = true;
  return press;
}
template <typename K>
KeyPress Caps(K key, bool shift = false) {
  KeyPress press = Key(key);
  press.shift = shift;
  press.capsLock = true;
  return press;
}
template <typename K>
KeyPress NumLock(K key) {
  KeyPress press = Key(key);
  press.numLock = true;
  return press;
}
template <typename K>
KeyPress Control(K key) {
  KeyPress press = Key(key);
  press.control = true;
  return press;
}
template <typename K>
KeyPress Alt(K key) {
  KeyPress press = Key(key);
  press.alt = true;
  return press;
}

class KeyMeaningTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyMeaningTest, MeansItsKeyCodeAndCharacter) {
  const KeyCase& c = GetParam();
  const keys::KeyMeaning meaning = keys::MeaningOfKey(c.key);
  EXPECT_EQ(meaning.virtualKey, c.virtualKey);
  EXPECT_EQ(static_cast<int>(meaning.character), static_cast<int>(c.character));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMeaningTest,
    ::testing::Values(
        // Letters: the capital's key code; the small letter unless Shift or
        // Caps Lock (but not both) make it a capital.
        KeyCase{"a", Plain('a'), 'A', u'a'}, KeyCase{"z", Plain('z'), 'Z', u'z'},
        KeyCase{"Shift+q", Shifted('q'), 'Q', u'Q'}, KeyCase{"Caps+q", Caps('q'), 'Q', u'Q'},
        KeyCase{"Caps+Shift+q", Caps('q', true), 'Q', u'q'},
        // Digits, and what Shift makes of them on a US keyboard.
        KeyCase{"0", Plain('0'), '0', u'0'}, KeyCase{"7", Plain('7'), '7', u'7'},
        KeyCase{"Shift+1", Shifted('1'), '1', u'!'}, KeyCase{"Shift+0", Shifted('0'), '0', u')'},
        KeyCase{"Caps+1", Caps('1'), '1', u'1'},
        // The keypad types digits only with Num Lock on.
        KeyCase{"keypad 1", NumLock(Named::Keypad1), '1', u'1'},
        KeyCase{"keypad 9", NumLock(Named::Keypad9), '9', u'9'},
        KeyCase{"keypad 0", NumLock(Named::Keypad0), '0', u'0'},
        KeyCase{"keypad 5 without Num Lock", Plain(Named::Keypad5), 0, 0},
        // Editing keys: key code and control character.
        KeyCase{"Backspace", Plain(Named::Backspace), VK_BACK, 8},
        KeyCase{"Tab", Plain(Named::Tab), VK_TAB, 9},
        KeyCase{"Shift+Tab", Shifted(Named::Tab), VK_TAB, 9},
        KeyCase{"Return", Plain(Named::Return), VK_RETURN, 13},
        KeyCase{"keypad Enter", Plain(Named::KeypadEnter), VK_RETURN, 13},
        KeyCase{"Escape", Plain(Named::Escape), VK_ESCAPE, 27},
        KeyCase{"Space", Plain(Named::Space), VK_SPACE, u' '},
        // Keys that type nothing.
        KeyCase{"Left", Plain(Named::Left), VK_LEFT, 0}, KeyCase{"Up", Plain(Named::Up), VK_UP, 0},
        KeyCase{"Right", Plain(Named::Right), VK_RIGHT, 0},
        KeyCase{"Down", Plain(Named::Down), VK_DOWN, 0}, KeyCase{"F1", Plain(Named::F1), VK_F1, 0},
        KeyCase{"F5, F11 or any key with neither name nor character", KeyPress{}, 0, 0},
        // Punctuation: a character, no key code.
        KeyCase{"-", Plain('-'), 0, u'-'}, KeyCase{"Shift+-", Shifted('-'), 0, u'_'},
        KeyCase{"Shift+'", Shifted('\''), 0, u'"'}, KeyCase{"Shift+/", Shifted('/'), 0, u'?'},
        KeyCase{"!", Plain('!'), 0, u'!'}, KeyCase{"Shift+!", Shifted('!'), 0, u'!'},
        // Latin-1 letters of national layouts; the signs × and ÷ are not letters.
        KeyCase{"ä", Plain(0xE4), 0, u'\u00E4'}, KeyCase{"Shift+ä", Shifted(0xE4), 0, u'\u00C4'},
        KeyCase{"Caps+ö", Caps(0xF6), 0, u'\u00D6'}, KeyCase{"ß", Plain(0xDF), 0, u'\u00DF'},
        KeyCase{"×", Plain(0xD7), 0, 0}, KeyCase{"÷", Plain(0xF7), 0, 0},
        // With Control or Alt a key is a shortcut: its code, no character.
        KeyCase{"Control+a", Control('a'), 'A', 0}, KeyCase{"Alt+q", Alt('q'), 'Q', 0},
        KeyCase{"Alt+Return", Alt(Named::Return), VK_RETURN, 0},
        KeyCase{"Control+-", Control('-'), 0, 0}));

// Typing text and pressing keys by code, as a test driver does, comes to the
// same meaning as the key a player would press.
TEST(KeyMeaning, TypingACharacterPressesTheKeyThatTypesIt) {
  for (char16_t c : std::u16string(u"azAZ09 !?-\b\t\r\x1b\u00E4\u00C4\u00DF")) {
    const keys::KeyMeaning meaning = keys::MeaningOfKey(keys::PressTyping(c));
    EXPECT_EQ(static_cast<int>(meaning.character), static_cast<int>(c)) << static_cast<int>(c);
  }
  EXPECT_EQ(keys::MeaningOfKey(keys::PressTyping(u'q')).virtualKey, 'Q');
  EXPECT_TRUE(keys::PressTyping(u'Q').shift);
  EXPECT_EQ(keys::MeaningOfKey(keys::PressTyping(u'\r')).virtualKey, VK_RETURN);
  EXPECT_EQ(keys::MeaningOfKey(keys::PressTyping(u'\u0107')).character, 0) << "on no key here";
}

TEST(KeyMeaning, AKeyCodeIsTheKeyOfThatCode) {
  for (WORD code :
       {WORD{'A'}, WORD{'Z'}, WORD{'0'}, WORD{'9'}, WORD{VK_BACK}, WORD{VK_TAB}, WORD{VK_RETURN},
        WORD{VK_ESCAPE}, WORD{VK_SPACE}, WORD{VK_LEFT}, WORD{VK_DOWN}, WORD{VK_F1}}) {
    EXPECT_EQ(keys::MeaningOfKey(keys::PressOfKeyCode(code)).virtualKey, code) << code;
  }
  KeyPress shiftedA = keys::PressOfKeyCode('A');
  shiftedA.shift = true;
  EXPECT_EQ(keys::MeaningOfKey(shiftedA).character, u'A');
  EXPECT_EQ(keys::MeaningOfKey(keys::PressOfKeyCode('A')).character, u'a');
  EXPECT_EQ(keys::MeaningOfKey(keys::PressOfKeyCode(0x7C)).virtualKey, 0) << "F13: no key here";
}

}  // namespace
