// The flow of a game from word to word.
#include "engine/game_flow.h"

#include "engine/announcements.h"
#include "engine/colors.h"
#include "engine/countdown.h"
#include "engine/game_state.h"
#include "engine/game_texts.h"
#include "engine/sounds.h"
#include "engine/word_list.h"
#include "platform/include/text.h"
#include "platform/include/timer.h"
#include "platform/include/window.h"
#include "store/history.h"

namespace {

// A fresh board and word, the first row waiting for its first letter; the
// first paint starts the row.
void BeginWord() {
  ResetBoard();
  GameState.currentRow = 1;
  GameState.cursorColumn = 0;
  GameState.phase = WordReady;
  AnnounceWordStart();
}

}  // namespace

void SetProgramStartValues() {
  GameState.phase = Boot;
  GameState.wordLength = 5;
  GameState.rowCount = 6;
  GameState.rowTimeLimit = 20;
  GameState.quickRepaint = 0;
  GameState.bannerShown = 0;
  GameState.soundOn = 1;
  GameState.lowTime = 0;
  for (int& used : GameState.usedWords) {
    used = 0;
  }
}

void StartNewGame(HWND window) {
  // No game starts with a word that can't be typed.
  if (!WordListReady(window)) {
    return;
  }
  if (GameState.phase != Boot) {
    KillTimer(window, ROW_TIMER_ID);
  }
  FinishGameHistory(window, END_NEW);
  BeginGameHistory();
  GameState.bannerShown = 0;
  GameState.quickRepaint = 0;
  GameState.gameNumber = 1;
  GameState.lives = 3;
  GameState.score = 0;
  BeginWord();
}

void ResetBoard() {
  for (int row = 0; row < GameState.rowCount; ++row) {
    GameState.rowSeconds[row] = GameState.rowTimeLimit;
  }
  for (int row = 0; row < GameState.rowCount; ++row) {
    for (int column = 0; column < GameState.wordLength; ++column) {
      GameState.letters[row][column] = u' ';
      GameState.marks[row][column] = Unjudged;
    }
    GameState.letters[row][GameState.wordLength] = 0;
  }
  DrawSecretWord(GameState.secretWord);
}

void AdvanceToNextWord() {
  GameState.gameNumber += 1;
  if (GameState.gameNumber % 5 == 0) {
    GameState.lives += 1;
    PlayGameSound(SOUND_DING);
    lstrcpyW(GameState.bannerText, TEXT_BONUS_LIFE);
    GameState.bannerColor = CLR_WHITE;
    GameState.bannerShown = 1;
    AnnounceBonusLife();
  }
  BeginWord();
}

void FullRepaint(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}
