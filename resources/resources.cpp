// The game's resources: strings, menu, menu bar description, accelerators,
// the About and Settings dialogs, and the icon. All in language 1033.
#include "platform/include/resources.h"
#include "platform/include/dialogs.h"
#include "platform/include/window.h"
#include "resources/icon.h"
#include "resources/resource_ids.h"

namespace {

// Holds the game's built-in resources as constant tables, put together from the leaves up: item
// arrays first, then the menu and dialog templates that point at them, then a directory that names
// each finished block by type, number and language. No code here loads or shows a resource. The
// blocks refer to one another by the numbers in resource_ids.h, as the menu bar does to its menu
// and label strings and the About box to its icon. A number changed in a block must therefore
// still match its row in the directory.
constexpr WORD kEnglishUS = 1033;

// The strings are arrays, not pointers, because the directory takes their size with sizeof: here 6
// characters of 2 bytes, 12 bytes with the terminator. A pointer would give its own size instead.
constexpr char16_t kAppTitle[] = u"Tirvo";
constexpr char16_t kWindowClass[] = u"OTA_TEST";
// Label of the first menu bar button, which names it by STR_GAME; the popup's own caption in
// kPopups is a separate literal, so a renaming touches both.
constexpr char16_t kGame[] = u"Game";
constexpr char16_t kOptions[] = u"Options";

// The & marks each entry's access letter, and no letter repeats within this popup (N, D, P, B, H,
// A, X). A separator has no text and command 0, yet it counts as an entry: seven commands and two
// separators make 9.
const MENUITEMTEMPLATE kGameItems[] = {
    {u"&New", CMD_NEW, 0},     {u"&Daily Run", CMD_DAILY, 0}, {u"&Pause", CMD_PAUSE, 0},
    {u"A&bort", CMD_ABORT, 0}, {nullptr, 0, MF_SEPARATOR},    {u"&Help", CMD_HELP, 0},
    {u"&About", CMD_ABOUT, 0}, {nullptr, 0, MF_SEPARATOR},    {u"E&xit", CMD_EXIT, 0},
};
// Scores takes the S, so Settings, Sound and Statistics are reached by a later letter: E, O and T.
const MENUITEMTEMPLATE kOptionsItems[] = {
    {u"&Scores", CMD_SCORES, 0},
    {u"S&ettings", CMD_SETTINGS, 0},
    {u"S&ound", CMD_SOUND, 0},
    {nullptr, 0, MF_SEPARATOR},
    {u"&More Options...", CMD_MORE_OPTIONS, 0},
    {u"S&tatistics...", CMD_STATISTICS, 0},
};
// The order matters: the last word of each button in kMenuBar is an index into this array, 0 for
// Game and 1 for Options. Swapping the popups alone would open the wrong one under each label.
const MENUPOPUPTEMPLATE kPopups[] = {
    {u"Game", kGameItems, sizeof kGameItems / sizeof kGameItems[0]},
    {u"Options", kOptionsItems, sizeof kOptionsItems / sizeof kOptionsItems[0]},
};
// The 2 is written by hand, unlike the item counts above, so another popup needs it raised, along
// with the button count and words of kMenuBar.
const MENUTEMPLATE kMenu = {kPopups, 2};

// The menu bar description: the menu it opens, the number of buttons, then
// seven words a button (image, command, state, style, label string,
// reserved, popup index).
const WORD kMenuBar[16] = {
    MENU_MAIN,        2, 0xFFFE, CMD_GAME_MENU, 4, 0x18, STR_GAME, 0, 0, 0xFFFE,
    CMD_OPTIONS_MENU, 4, 0x18,   STR_OPTIONS,   0, 1,
};

// Flags, key, command, 0; the last entry carries the end-of-table mark.
const WORD kAccelerators[8] = {
    0x0B, 0x41, CMD_ABOUT, 0, 0x8B, 0x51, CMD_CLOSE, 0,
};
// Ctrl+Q alone: what easy keys let through every box, dialog and menu.
const WORD kEasyKeysAccelerators[4] = {
    0x8B,
    0x51,
    CMD_CLOSE,
    0,
};

// Ctrl+C: copy the last game's result.
const WORD kExtraAccelerators[4] = {
    0x8B,
    0x43,
    CMD_COPY_RESULT,
    0,
};

// Places and sizes are in dialog units, which scale with the dialog's font. The first control
// shows the icon through its number, 101, which must stay the one the icon group is listed under.
// Controls that no code needs to address have the id -1; the button is the one tab stop.
const DLGITEMTEMPLATE kAboutItems[] = {
    {WS_CHILD | WS_VISIBLE | SS_ICON, 0, 11, 17, 20, 20, -1, u"STATIC",
     MAKEINTRESOURCEW(ICON_MAIN)},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX | SS_LEFT, 0, 53, 14, 70, 8, -1, u"STATIC",
     u"TirVo Version 1.0"},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 53, 26, 70, 8, -1, u"STATIC",
     u"\u00A9 2026 Tirvo project"},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 53, 38, 59, 8, -1, u"STATIC",
     u"By its players"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CENTER | BS_DEFPUSHBUTTON, 0, 35, 93, 61, 14,
     CTL_ABOUT_CLOSE, u"BUTTON", u"Alrighty Then!"},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER, 0, 10, 113, 121, 29, -1, u"STATIC",
     u"Tirvo is a word game.  It gives you the first letter of a word, and 5 tries to guess "
     u"what the word is."},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 53, 144, 22, 8, -1, u"STATIC", u"Enjoy!"},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 50, 52, 34, 8, -1, u"STATIC", u"Visit us at:"},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 36, 63, 73, 8, -1, u"STATIC", MAKER_ADDRESS},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 21, 78, 92, 8, -1, u"STATIC",
     u"Bring your own words, too!"},
};

// Unlike the dialogs below, this one has no system menu and asks for an OK button in its caption.
// The font name and the size 8 are used because DS_SETFONT is in the style.
const DLGTEMPLATE kAbout = {
    WS_POPUP | WS_CAPTION | DS_SETFONT,
    WS_EX_CAPTIONOKBTN,
    0,
    0,
    141,
    159,
    u"About ota_test",
    u"System",
    8,
    kAboutItems,
    sizeof kAboutItems / sizeof kAboutItems[0],
};

// WS_GROUP on the Novice button alone starts the radio group; the other three levels follow
// without it, so choosing one clears the rest. A control put between them with WS_GROUP would
// split the choice in two. The seconds in the captions are plain text and follow no clock setting
// by themselves.
const DLGITEMTEMPLATE kSettingsItems[] = {
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 13, 108, 50, 14, CTL_SETTINGS_OK,
     u"BUTTON", u"OK"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 69, 108, 50, 14, CTL_SETTINGS_CANCEL,
     u"BUTTON", u"Cancel"},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 44, 13, 46, 8, -1, u"STATIC",
     u"Tirvo Settings"},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 25, 38, 81, 10, CTL_LEVEL_NOVICE,
     u"BUTTON", u"Novice (25 seconds)"},
    {WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 25, 54, 79, 10, CTL_LEVEL_PLAYER, u"BUTTON",
     u"Player (20 seconds)"},
    {WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 25, 70, 70, 10, CTL_LEVEL_PRO, u"BUTTON",
     u"Pro (15 seconds)"},
    {WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 25, 86, 81, 10, CTL_LEVEL_EXPERT, u"BUTTON",
     u"Expert (10 seconds)"},
    {WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 15, 28, 102, 76, -1, u"BUTTON", u"Play Level"},
};

// A dialog in the layout of Settings: the same style, place, size and font.
constexpr DLGTEMPLATE SettingsLikeDialog(LPCWSTR caption, const DLGITEMTEMPLATE* items, int count) {
  // The template keeps the items pointer without copying the array, so the array must live as long
  // as the template does; the callers pass namespace-scope constants. The count comes as an
  // argument because the length of an array is lost once it is passed as a pointer.
  return DLGTEMPLATE{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                     0,
                     0,
                     0,
                     136,
                     133,
                     caption,
                     u"System",
                     8,
                     items,
                     count};
}

// Eight controls; the lowest, OK and Cancel, end at 108 + 14 = 122 of the 133 units of height.
const DLGTEMPLATE kSettings = SettingsLikeDialog(u"Tirvo Settings", kSettingsItems,
                                                 sizeof kSettingsItems / sizeof kSettingsItems[0]);

// The options beyond the design's, in the style of the Settings dialog.
const DLGITEMTEMPLATE kMoreOptionsItems[] = {
    {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 44, 13, 46, 8, -1, u"STATIC", u"More Options"},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 15, 34, 106, 10,
     CTL_HIGH_CONTRAST, u"BUTTON", u"High-contrast marks"},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 15, 52, 106, 10,
     CTL_COLOUR_KEYBOARD, u"BUTTON", u"Colour the keyboard"},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 15, 70, 106, 10,
     CTL_PAUSE_WHEN_AWAY, u"BUTTON", u"Pause when I leave"},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 15, 88, 106, 10,
     CTL_EASY_KEYS, u"BUTTON", u"Easy keys"},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 15, 106, 106, 10,
     CTL_REAL_WORDS, u"BUTTON", u"Real words only"},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 15, 124, 106, 10,
     CTL_USE_FOUND, u"BUTTON", u"Use what you found"},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 15, 142, 106, 10,
     CTL_RELAXED, u"BUTTON", u"Relaxed clock"},
};

// Each of the seven checkboxes opens a group of its own and is a tab stop, so they are stepped
// through by Tab and set independently.
const DLGTEMPLATE kMoreOptions = SettingsLikeDialog(
    u"More Options", kMoreOptionsItems, sizeof kMoreOptionsItems / sizeof kMoreOptionsItems[0]);

// The Statistics screen: the game draws the figures and the chart itself;
// these are its controls, below the chart and either side of the title.
const DLGITEMTEMPLATE kStatisticsItems[] = {
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 2, 2, 16, 12, CTL_STATS_PREVIOUS,
     u"BUTTON", u"<"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 118, 2, 16, 12, CTL_STATS_NEXT,
     u"BUTTON", u">"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 4, 128, 62, 14, CTL_STATS_COPY,
     u"BUTTON", u"Copy result"},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 72, 130, 60, 10,
     CTL_STATS_TEXT_ONLY, u"BUTTON", u"Text only"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 4, 145, 80, 14, CTL_STATS_RESET,
     u"BUTTON", u"Reset statistics"},
};

// These controls are placed in dialog units, whereas the statistics drawing uses fixed offsets on
// its surface, so moving a figure or bar there does not move a control here.
const DLGTEMPLATE kStatistics = SettingsLikeDialog(
    u"Statistics", kStatisticsItems, sizeof kStatisticsItems / sizeof kStatisticsItems[0]);

}  // namespace

// A number needs to be unique only within its type: MENU_MAIN stands once for the menu and once
// for the menu bar's words. For the menu and dialogs the size covers the template alone, not the
// item arrays it points at, so those blocks can't be copied elsewhere as self-contained bytes.
const ResourceEntry GameResources[] = {
    {RESOURCE_TYPE_STRING, STR_APP_TITLE, kEnglishUS, kAppTitle, sizeof kAppTitle},
    {RESOURCE_TYPE_STRING, STR_WINDOW_CLASS, kEnglishUS, kWindowClass, sizeof kWindowClass},
    {RESOURCE_TYPE_STRING, STR_GAME, kEnglishUS, kGame, sizeof kGame},
    {RESOURCE_TYPE_STRING, STR_OPTIONS, kEnglishUS, kOptions, sizeof kOptions},
    {RESOURCE_TYPE_MENU, MENU_MAIN, kEnglishUS, &kMenu, sizeof kMenu},
    {RESOURCE_TYPE_RCDATA, MENU_MAIN, kEnglishUS, kMenuBar, sizeof kMenuBar},
    {RESOURCE_TYPE_ACCELERATOR, ACCEL_MAIN, kEnglishUS, kAccelerators, sizeof kAccelerators},
    {RESOURCE_TYPE_ACCELERATOR, ACCEL_EASY_KEYS, kEnglishUS, kEasyKeysAccelerators,
     sizeof kEasyKeysAccelerators},
    {RESOURCE_TYPE_DIALOG, DLG_ABOUT, kEnglishUS, &kAbout, sizeof kAbout},
    {RESOURCE_TYPE_DIALOG, DLG_SETTINGS, kEnglishUS, &kSettings, sizeof kSettings},
    {RESOURCE_TYPE_DIALOG, DLG_MORE_OPTIONS, kEnglishUS, &kMoreOptions, sizeof kMoreOptions},
    {RESOURCE_TYPE_DIALOG, DLG_STATISTICS, kEnglishUS, &kStatistics, sizeof kStatistics},
    {RESOURCE_TYPE_ACCELERATOR, ACCEL_EXTRA, kEnglishUS, kExtraAccelerators,
     sizeof kExtraAccelerators},
    {RESOURCE_TYPE_GROUP_ICON, ICON_MAIN, kEnglishUS, &TirvoIconGroup, sizeof TirvoIconGroup},
};

// Follows the table by itself, 14 rows at present, and has to come after it, since sizeof needs
// the array's full length.
const int GameResourceCount = sizeof GameResources / sizeof GameResources[0];
