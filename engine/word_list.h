// The word list: read once at start-up, and the random draw of each word.
#pragma once

#include "engine/game_folder.h"
#include "engine/game_modes.h"
#include "platform/include/types.h"

// The word list file: five letters a line. The player's own list, when there
// is one, stands in for the shipped list at this path.
inline constexpr LPCWSTR WORD_LIST_PATH = GAME_FOLDER u"tirvowords.txt";
// The list shipped with the game, even when the player has one of their own.
inline constexpr LPCWSTR SHIPPED_WORD_LIST_PATH = GAME_FOLDER u"Installed\\tirvowords.txt";
// One record of wordText: the letters, CR and LF.
constexpr int WORD_RECORD_SIZE = 7;
// Words used at most: the first 3999 of a longer list.
constexpr int WORD_LIST_MOST_WORDS = 3999;
// Numbers drawn at most for one word before a used word is taken anyway.
constexpr int WORD_DRAW_ATTEMPTS = 101;

// Reads the word list into wordText and wordCount, as records of five capital
// letters, CR and LF. Each line of the file holds one word of five letters A
// to Z in either case, and ends in LF or CR LF (the last line may have no line
// end); blank lines, spaces and tabs around a word and a byte-order mark
// before the first line are passed over. A file that can't be read, holds no
// word or has a line that is not such a word is not used: the box "Error
// reading words file" is shown once (owned by the window), and the shipped
// list is read instead. Only when that fails too, wordCount is 0. For a list
// that holds no word or a line that is no word, its file and line go to
// standard error and to a second box after the first.
void LoadWordList(HWND window);

// Whether a game can start: true with words to draw. With none it shows the
// word-list box again (owned by the window) and gives false.
bool WordListReady(HWND window);

// Draws a word not drawn before in this run (if one turns up within 101
// draws), writes its letters and a terminating 0 into word, and puts its
// first letter into the clue cell as an exact letter.
void DrawSecretWord(WCHAR* word);

// The word number (from 1) that a random number 0..32767 picks from a list of
// wordCount words: every word gets an equal share of the random range, within
// one. Word 1 when the list is empty.
int WordNumberFromRandom(int random, int wordCount);

// Reads the shipped list (never the player's own) and orders its words for
// the day's run of the date. When it can't be read, the box "Error reading
// words file" is shown (owned by the window) and false is given.
bool PrepareDailyWords(HWND window, const GameDate& date);
// The word the day's run draws as its word number drawn (from 0), of the
// list PrepareDailyWords read: its letters and a terminating 0.
void CopyDailyWord(int drawn, WCHAR* word);
