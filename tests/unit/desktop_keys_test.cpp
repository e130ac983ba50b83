// Desktop key presses as the game receives them: the key code and the
// character of each kind of key, with Shift, Caps Lock, Num Lock and the
// shortcut modifiers.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/include/window.h"
#include "platform/sdl/key_meaning.h"
#include "tests/support/named_case.h"

namespace {

using sdl::DesktopKey;
namespace keys = sdl::keys;

struct KeyCase : testing_support::NamedCase {
  DesktopKey key;
  WORD virtualKey;
  char16_t character;
};

DesktopKey Plain(int code) { return DesktopKey{code}; }
DesktopKey Shifted(int code) { return DesktopKey{code, true}; }
DesktopKey Caps(int code, bool shift = false) { return DesktopKey{code, shift, true}; }
DesktopKey NumLock(int code) { return DesktopKey{code, false, false, true}; }
DesktopKey Control(int code) { return DesktopKey{code, false, false, false, true}; }
DesktopKey Alt(int code) { return DesktopKey{code, false, false, false, false, true}; }

class DesktopKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DesktopKeyTest, MeansItsKeyCodeAndCharacter) {
  const KeyCase& c = GetParam();
  const sdl::KeyMeaning meaning = sdl::MeaningOfKey(c.key);
  EXPECT_EQ(meaning.virtualKey, c.virtualKey);
  EXPECT_EQ(static_cast<int>(meaning.character), static_cast<int>(c.character));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DesktopKeyTest,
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
        KeyCase{"keypad 1", NumLock(keys::kKeypad1), '1', u'1'},
        KeyCase{"keypad 9", NumLock(keys::kNonCharacter | 97), '9', u'9'},
        KeyCase{"keypad 0", NumLock(keys::kKeypad0), '0', u'0'},
        KeyCase{"keypad 5 without Num Lock", Plain(keys::kNonCharacter | 93), 0, 0},
        // Editing keys: key code and control character.
        KeyCase{"Backspace", Plain(keys::kBackspace), VK_BACK, 8},
        KeyCase{"Tab", Plain(keys::kTab), VK_TAB, 9},
        KeyCase{"Shift+Tab", Shifted(keys::kTab), VK_TAB, 9},
        KeyCase{"Return", Plain(keys::kReturn), VK_RETURN, 13},
        KeyCase{"Return2", Plain(keys::kReturn2), VK_RETURN, 13},
        KeyCase{"keypad Enter", Plain(keys::kKeypadEnter), VK_RETURN, 13},
        KeyCase{"Escape", Plain(keys::kEscape), VK_ESCAPE, 27},
        KeyCase{"Space", Plain(keys::kSpace), VK_SPACE, u' '},
        // Keys that type nothing.
        KeyCase{"Left", Plain(keys::kLeft), VK_LEFT, 0}, KeyCase{"Up", Plain(keys::kUp), VK_UP, 0},
        KeyCase{"Right", Plain(keys::kRight), VK_RIGHT, 0},
        KeyCase{"Down", Plain(keys::kDown), VK_DOWN, 0}, KeyCase{"F1", Plain(keys::kF1), VK_F1, 0},
        KeyCase{"F11", Plain(keys::kF11), 0, 0},
        KeyCase{"F5", Plain(keys::kNonCharacter | 62), 0, 0},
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
        KeyCase{"Alt+Return", Alt(keys::kReturn), VK_RETURN, 0},
        KeyCase{"Control+-", Control('-'), 0, 0}));

}  // namespace
