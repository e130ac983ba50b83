// The word list: read once at start-up, and the random draw of each word.
#pragma once

#include "platform/include/types.h"

// The word list file: records of five capital letters, CR and LF.
inline constexpr LPCWSTR WORD_LIST_PATH = u"\\Program Files\\Tirvo\\tirvowords.txt";
// One record: the letters and the two line-end bytes.
constexpr int WORD_RECORD_SIZE = 7;
// Bytes read from the word list at most: room for 3999 records.
constexpr int WORD_LIST_READ_LIMIT = 27999;
// Numbers drawn at most for one word before a used word is taken anyway.
constexpr int WORD_DRAW_ATTEMPTS = 101;

// Reads the word list into wordText and wordCount. A file that can't be read
// leaves no words and shows "Error reading words file" in a box owned by the
// window; an empty file leaves no words silently.
void LoadWordList(HWND window);

// Draws a word not drawn before in this run (if one turns up within 101
// draws), writes its letters and a terminating 0 into word, and puts its
// first letter into the clue cell as an exact letter.
void DrawSecretWord(WCHAR* word);

// The word number (from 1) that a random number 0..32767 picks from a list of
// wordCount words: every word gets an equal share of the random range, within
// one. Word 1 when the list is empty.
int WordNumberFromRandom(int random, int wordCount);
