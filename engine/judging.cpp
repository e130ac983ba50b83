// Judging a row, the end of a word, and the high score of a finished game.
#include "engine/judging.h"

#include "engine/colors.h"
#include "engine/countdown.h"
#include "engine/game_flow.h"
#include "engine/game_modes.h"
#include "engine/game_texts.h"
#include "engine/sounds.h"
#include "platform/include/dialogs.h"
#include "platform/include/timer.h"
#include "render/play_screen.h"
#include "store/history.h"
#include "store/settings.h"

namespace {

// Which places of the secret word a guess has already used up.
enum Claim : int {
  Free = 0,
  TakenExact = 1,
  TakenPresent = 2,
};

// Marks the current row and returns whether every place was found exactly.
// Exact letters are served first; then each other letter of the row, from
// the left, takes the leftmost free place of the word that holds it.
bool MarkRow() {
  Claim claims[MAX_ROW_CHARS] = {};
  const int row = GameState.currentRow;
  const WCHAR* guess = GameState.letters[row];
  const WCHAR* word = GameState.secretWord;

  for (int column = 0; column < GameState.wordLength; ++column) {
    if (guess[column] == word[column]) {
      GameState.marks[row][column] = Exact;
      claims[column] = TakenExact;
      GameState.letters[0][column] = guess[column];
      GameState.marks[0][column] = Exact;
    }
  }
  for (int column = 0; column < GameState.wordLength; ++column) {
    if (guess[column] == word[column]) {
      continue;
    }
    GameState.marks[row][column] = Absent;
    for (int place = 0; place < GameState.wordLength; ++place) {
      if (claims[place] == Free && word[place] == guess[column]) {
        GameState.marks[row][column] = Present;
        claims[place] = TakenPresent;
        break;
      }
    }
  }

  for (int place = 0; place < GameState.wordLength; ++place) {
    if (claims[place] != TakenExact) {
      return false;
    }
  }
  return true;
}

void EndGame(HWND window) {
  PlayGameSound(SOUND_FOGBLAST);
  ShowResult(window, TEXT_GAME_OVER, CLR_WHITE, Idle);
}

}  // namespace

void JudgeRow(HWND window) {
  KillTimer(window, ROW_TIMER_ID);

  // quickRepaint arrives set only from the countdown: the row ran out of time.
  if (GameState.quickRepaint != 0) {
    GameState.lives -= 1;
    NoteRowTimedOut();
  }
  // A refused row's message goes once the row is judged.
  if (GameModes.refusalShown) {
    const int timedOut = GameState.quickRepaint;
    GameModes.refusalShown = 0;
    GameState.quickRepaint = 0;
    RepaintBannerPlace(window);
    GameState.quickRepaint = timedOut;
  }
  const int livesLeft = GameState.lives;
  if (livesLeft == 0) {
    NoteWordEnded(WORD_MISSED, GameState.currentRow, 0);
    EndGame(window);  // the row is not judged
    return;
  }

  // The repaints that follow draw over the board without the background.
  GameState.quickRepaint = 1;

  if (MarkRow()) {
    if (ModeOn(MODE_RELAXED)) {
      // No clock: the row it was found on and each row to spare count as
      // the level's full limit.
      GameState.score += GameState.rowTimeLimit * (GameState.rowCount - GameState.currentRow);
    } else {
      // Every row's seconds count: those left on judged rows (0 after a
      // time-out) and the full limit of the rows not reached.
      for (int row = 1; row < GameState.rowCount; ++row) {
        GameState.score += GameState.rowSeconds[row];
      }
    }
    NoteWordEnded(WORD_FOUND, GameState.currentRow, GameState.rowSeconds[GameState.currentRow]);
    GameState.currentRow = GameState.rowCount;
    PlayGameSound(SOUND_CHIMES);
    ShowResult(window, TEXT_WORD_SOLVED, CLR_GREEN, GameState.phase);
    return;
  }

  GameState.currentRow += 1;
  if (GameState.currentRow < GameState.rowCount) {
    GameState.cursorColumn = 0;
    GameState.rowSeconds[GameState.currentRow] = ModeOn(MODE_RELAXED) ? 0 : GameState.rowTimeLimit;
    FullRepaint(window);
    SetTimer(window, ROW_TIMER_ID, ROW_TIMER_PERIOD, nullptr);
    return;
  }

  // The last row failed: the word costs a life, on top of any time-out.
  NoteWordEnded(WORD_MISSED, GameState.rowCount - 1, GameState.rowSeconds[GameState.rowCount - 1]);
  GameState.lives = livesLeft - 1;
  if (GameState.lives == 0) {
    EndGame(window);
  } else {
    PlayGameSound(SOUND_OW);
    ShowResult(window, TEXT_WORD_FAILED, CLR_RED, Playing);
  }
}

void ShowResult(HWND window, LPCWSTR text, COLORREF color, GamePhase nextPhase) {
  for (int place = 0; place < GameState.wordLength; ++place) {
    GameState.letters[0][place] = GameState.secretWord[place];
    if (GameState.marks[0][place] != Exact) {
      GameState.marks[0][place] = Absent;
    }
  }

  int length = 0;
  while (length < BANNER_TEXT_SIZE - 1 && text[length] != 0) {
    GameState.bannerText[length] = text[length];
    ++length;
  }
  GameState.bannerText[length] = 0;
  GameState.bannerColor = color;
  GameState.bannerShown = 1;

  // Painted while the phase is still Playing.
  FullRepaint(window);

  if (GameState.lives == 0) {
    FinishGameHistory(window, END_LIVES);
    CheckHighScore(window);
  }
  GameState.phase = Result;
  GameState.phaseAfterResult = nextPhase;
}

void CheckHighScore(HWND window) {
  // Relaxed games and practice runs never reach the table; the day's run
  // plays at its own level.
  if (ModeOn(MODE_RELAXED) || ModeOn(MODE_PRACTICE)) {
    return;
  }
  if (ModeOn(MODE_DAILY)) {
    RecordHighScore(window, &GameState.highScores[DAILY_LEVEL - 1]);
  } else if (GameState.level >= Novice && GameState.level <= Expert) {
    RecordHighScore(window, &GameState.highScores[GameState.level - 1]);
  }
}

void RecordHighScore(HWND window, int* entry) {
  if (GameState.score <= *entry) {
    return;  // a tie is not a new high score
  }
  *entry = GameState.score;
  PlayGameSound(SOUND_CLAP);
  MessageBoxW(window, TEXT_NEW_HIGH_SCORE, CAPTION_HIGH_SCORE, MB_OK);
  SaveSettings(window);
}
