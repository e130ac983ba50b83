// What the game says to a player who listens rather than looks: the judged
// rows as summaries, a word found or missed, the lives, the clock's warning,
// and, on request, the board, the time left and the score. Short texts in
// words, announced through the platform (AnnounceW); the boxes, dialogs and
// menus the platform describes by itself.
#pragma once

#include "platform/include/types.h"

// The keys free in play that say things again on request.
constexpr WCHAR KEY_SAY_BOARD = u'1';
constexpr WCHAR KEY_SAY_TIME = u'2';
constexpr WCHAR KEY_SAY_SCORE = u'3';

// Fills buffer (size characters) with the summary of a judged row:
// "Row 1: C R A T E. C, R right. A elsewhere. T, E not in the word."
void RowSummary(int row, LPWSTR buffer, int size);

// A word begins: at the start of a game the lives, then the word's number,
// its first letter and the row time.
void AnnounceWordStart();
// A bonus life was earned.
void AnnounceBonusLife();
// The judged row, when the word goes on or was missed.
void AnnounceRow(int row);
// A row ran out of time and cost a life.
void AnnounceTimeUp();
// The word was found on its row, gaining points.
void AnnounceWordFound(int gained);
// The word was not found in five rows (the game goes on).
void AnnounceWordMissed();
// The last life is gone.
void AnnounceGameOver();
// A letter typed into the row, and one taken back, as echoes.
void AnnounceTyped(WCHAR letter);
void AnnounceErased(WCHAR letter);
// The warning of the row clock, said at once.
void AnnounceClockWarning();
// The high-score screen.
void AnnounceHighScores();
// The level chosen in Settings, with its row time.
void AnnounceLevel();
// The title screen (the picture alone, no game running) as it comes back:
// after a game over with its final score, and the key that starts a game.
void AnnounceTitleScreen(bool afterGameOver);

// Says the board, the time left or the score and lives again when the
// character is one of the keys above; true when it was.
bool TakeListeningKey(WCHAR character);
