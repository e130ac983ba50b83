// Letter entry: typed letters, Backspace, and Enter out of a result banner.
#include "engine/letter_entry.h"

#include "engine/announcements.h"
#include "engine/game_flow.h"
#include "engine/game_modes.h"
#include "engine/game_state.h"
#include "engine/judging.h"
#include "engine/row_rules.h"
#include "engine/sounds.h"
#include "platform/include/text.h"
#include "platform/include/window.h"
#include "render/play_screen.h"

namespace {

void EraseLastLetter(HWND window) {
  if (GameState.phase != Playing || GameState.cursorColumn == 0) {
    return;  // never reaches back into a judged row
  }
  GameState.cursorColumn -= 1;
  WCHAR* cell = &GameState.letters[GameState.currentRow][GameState.cursorColumn];
  // The rectangle must cover the glyph that is about to disappear.
  InvalidateCell(window, *cell);
  AnnounceErased(*cell);
  *cell = u' ';
}

void LeaveResult(HWND window) {
  if (GameState.phase != Result) {
    return;  // a row is submitted only by its fifth letter
  }
  GameState.phase = GameState.phaseAfterResult;
  GameState.bannerShown = 0;
  if (GameState.phase == Playing) {
    AdvanceToNextWord();
  } else {
    AnnounceTitleScreen(true);
  }
  InvalidateRect(window, nullptr, FALSE);
}

void TypeLetter(HWND window, WCHAR character) {
  // A refused row waits, as typed, for Backspace.
  if (GameState.phase != Playing || GameState.cursorColumn >= GameState.wordLength) {
    return;
  }
  const WCHAR letter = static_cast<WCHAR>(towupper(character) & 0xFFFF);
  if (letter < u'A' || letter > u'Z') {
    return;
  }
  GameState.letters[GameState.currentRow][GameState.cursorColumn] = letter;
  InvalidateCell(window, letter);
  AnnounceTyped(letter);
  GameState.cursorColumn += 1;
  if (GameState.cursorColumn > 4) {
    // A row that breaks a rule of the game's modes is not judged: its
    // message shows, and its clock runs on.
    if (GameModes.flags != 0 && RowBreaksRule(GameModes.refusal)) {
      GameModes.refusalShown = 1;
      PlayGameSound(SOUND_NOPE);
      RepaintBannerPlace(window);
      return;
    }
    SendMessageW(window, WM_JUDGEROW, 0, 0);
  }
}

}  // namespace

void HandleCharKey(HWND window, WCHAR character) {
  if (character == KEY_BACKSPACE) {
    EraseLastLetter(window);
  } else if (character == KEY_ENTER) {
    LeaveResult(window);
  } else {
    TypeLetter(window, character);
  }
  // Whatever was marked is painted now: one cell after a letter, the whole
  // window after Enter (whose paint starts the next word's row).
  UpdateWindow(window);
}
