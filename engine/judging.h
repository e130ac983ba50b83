// Judging a row, the end of a word, and the high score of a finished game.
#pragma once

#include "engine/game_state.h"
#include "platform/include/types.h"

// The private message that asks for the current row to be judged; always sent.
constexpr UINT WM_JUDGEROW = 0x500;

// Judges the current row: the main window's answer to WM_JUDGEROW, sent when
// the row's fifth letter is typed or its time has run out (quickRepaint set,
// which costs a life). Marks every letter, copies exact letters into the clue
// row, then begins the next row or ends the word.
void JudgeRow(HWND window);

// Ends a word: reveals it in the clue row, shows the banner in the colour,
// repaints, checks the high score when no life is left, then moves to Result
// with nextPhase as the phase that Enter leads to.
void ShowResult(HWND window, LPCWSTR text, COLORREF color, GamePhase nextPhase);

// Hands the high score of the current level (if it is one of the four) to
// RecordHighScore.
void CheckHighScore(HWND window);

// Stores the score in *entry if it beats it, with applause, a message box and
// a save of the settings file.
void RecordHighScore(HWND window, int* entry);
