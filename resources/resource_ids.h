// Numbers of the game's resources, commands and dialog controls.
#pragma once

#include "platform/include/types.h"

// Resources.
constexpr WORD ICON_MAIN = 101;
constexpr WORD MENU_MAIN = 102;  // the menu, and the menu bar description
constexpr WORD ACCEL_MAIN = 3;
// Keys of the additions beyond the design's, in a table of their own.
constexpr WORD ACCEL_EXTRA = 109;
constexpr WORD ACCEL_EASY_KEYS = 5;  // Ctrl+Q alone
constexpr WORD DLG_ABOUT = 103;
constexpr WORD DLG_SETTINGS = 106;
constexpr WORD DLG_MORE_OPTIONS = 107;
constexpr WORD DLG_STATISTICS = 108;

// Strings.
constexpr UINT STR_APP_TITLE = 1;
constexpr UINT STR_WINDOW_CLASS = 3;
constexpr UINT STR_GAME = 40008;
constexpr UINT STR_OPTIONS = 40011;

// Commands.
constexpr WORD CMD_CLOSE = 1;
constexpr WORD CMD_GAME_MENU = 40001;
constexpr WORD CMD_ABOUT = 40003;
constexpr WORD CMD_OPTIONS_MENU = 40004;
constexpr WORD CMD_SCORES = 40005;
constexpr WORD CMD_SETTINGS = 40006;
constexpr WORD CMD_NEW = 40009;
constexpr WORD CMD_EXIT = 40012;
constexpr WORD CMD_PAUSE = 40013;
constexpr WORD CMD_SOUND = 40014;
constexpr WORD CMD_ABORT = 40015;
constexpr WORD CMD_MORE_OPTIONS = 40016;
constexpr WORD CMD_STATISTICS = 40017;
constexpr WORD CMD_COPY_RESULT = 40018;
constexpr WORD CMD_HELP = 40019;
constexpr WORD CMD_DAILY = 40020;

// Dialog controls.
constexpr int CTL_ABOUT_CLOSE = 1001;
constexpr int CTL_SETTINGS_OK = 1005;
constexpr int CTL_SETTINGS_CANCEL = 1006;
constexpr int CTL_LEVEL_NOVICE = 1010;
constexpr int CTL_LEVEL_PLAYER = 1011;
constexpr int CTL_LEVEL_PRO = 1012;
constexpr int CTL_LEVEL_EXPERT = 1013;
constexpr int CTL_HIGH_CONTRAST = 1020;
constexpr int CTL_COLOUR_KEYBOARD = 1021;
constexpr int CTL_PAUSE_WHEN_AWAY = 1022;
constexpr int CTL_STATS_PREVIOUS = 1030;
constexpr int CTL_STATS_NEXT = 1031;
constexpr int CTL_STATS_COPY = 1032;
constexpr int CTL_STATS_TEXT_ONLY = 1033;
constexpr int CTL_STATS_RESET = 1034;
constexpr int CTL_EASY_KEYS = 1023;
constexpr int CTL_REAL_WORDS = 1024;
constexpr int CTL_USE_FOUND = 1025;
constexpr int CTL_RELAXED = 1026;

// Texts of the maker that the welcome prompt and the About dialog show.
inline constexpr char16_t MAKER_NAME[] = u"the Tirvo project";
inline constexpr char16_t MAKER_ADDRESS[] = u"tirvo.github.io";
