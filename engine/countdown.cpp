// The row countdown: one tick a second of the row timer.
#include "engine/countdown.h"

#include "engine/announcements.h"
#include "engine/game_modes.h"
#include "engine/game_state.h"
#include "engine/judging.h"
#include "engine/sounds.h"
#include "platform/include/timer.h"
#include "platform/include/window.h"
#include "render/play_screen.h"

void OnRowTimer(HWND window) {
  if (GameState.phase == Idle) {
    KillTimer(window, ROW_TIMER_ID);
    return;
  }
  // The timer runs only in Playing. A tick in any other phase would count a
  // row that may not exist (currentRow is 6 once a word has ended).
  if (GameState.phase != Playing) {
    return;
  }

  int& seconds = GameState.rowSeconds[GameState.currentRow];
  if (ModeOn(MODE_RELAXED)) {
    // The time spent, up to what the row's two digits show; no row runs out.
    if (seconds < RELAXED_MOST_SECONDS) {
      seconds += 1;
      InvalidateRowTime(window);
    }
    return;
  }
  seconds -= 1;
  if (seconds < LOW_TIME_LIMIT) {
    GameState.lowTime = 1;
  }
  if (seconds == WARNING_SECONDS) {
    PlayGameSound(SOUND_AHOOGA);
    AnnounceClockWarning();
  }
  // lowTime is read by this very paint: the last seconds show in white.
  InvalidateRowTime(window);
  GameState.lowTime = 0;

  if (GameState.rowSeconds[GameState.currentRow] == 0) {
    // Set only after the paint above, which would have cleared it: JudgeRow
    // reads it as the sign of a time-out.
    GameState.quickRepaint = 1;
    SendMessageW(window, WM_JUDGEROW, 0, 0);
  }
}
