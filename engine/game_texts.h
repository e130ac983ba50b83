// The texts and captions that the engine and the settings file show.
#pragma once

#include "platform/include/types.h"

// Banners below the board.
inline constexpr LPCWSTR TEXT_BONUS_LIFE = u"Congrats - You earned a Life";
inline constexpr LPCWSTR TEXT_WORD_SOLVED = u"Correct! For next word, Hit Enter";
inline constexpr LPCWSTR TEXT_WORD_FAILED = u"Sorry! - For next word, Hit Enter";
inline constexpr LPCWSTR TEXT_GAME_OVER = u"Sorry, Game Over Dude - Hit Enter";

// Message boxes; every caption begins with a space.
inline constexpr LPCWSTR TEXT_NEW_HIGH_SCORE = u"Congrats - new High Score!";
inline constexpr LPCWSTR CAPTION_HIGH_SCORE = u" High Score";
inline constexpr LPCWSTR TEXT_WORDS_READ_ERROR = u"Error reading words file";
inline constexpr LPCWSTR CAPTION_FILE_READ_ERROR = u" File Read Error";
inline constexpr LPCWSTR TEXT_SETTINGS_WRITE_ERROR = u"Error writing .ini file";
inline constexpr LPCWSTR CAPTION_FILE_WRITE_ERROR = u" File Write Error";
inline constexpr LPCWSTR TEXT_OPTIONS_WRITE_ERROR = u"Error writing options file";
inline constexpr LPCWSTR TEXT_HISTORY_WRITE_ERROR = u"Error writing game history file";
