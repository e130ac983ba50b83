// The About, Settings and More Options dialogs. Each fills the screen, shows
// a Done button in the navigation bar and lowers the input panel.
#include "shell/dialog_procs.h"

#include "engine/game_state.h"
#include "platform/include/dialogs.h"
#include "platform/include/shell.h"
#include "platform/include/window.h"
#include "resources/resource_ids.h"
#include "store/options.h"
#include "store/settings.h"

namespace {

// Called from WM_INITDIALOG in each of the three procedures, before they set their controls.
// dwMask tells SHInitDialog that dwFlags is the field to read.
void SetUpDialog(HWND dialog) {
  SHINITDLGINFO info;
  info.dwMask = SHIDIM_FLAGS;
  info.hDlg = dialog;
  info.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
  SHInitDialog(&info);
}

// One radio button and the level it stands for. Filling the dialog and reading it back both go
// through the same table, so the two directions can't disagree.
struct LevelButton {
  int control;
  int level;
};

// CheckRadioButton is given the Novice and Expert controls as the ends of the group, so the
// control numbers of all four must lie in that range.
const LevelButton LEVEL_BUTTONS[LEVEL_COUNT] = {
    {CTL_LEVEL_NOVICE, Novice},
    {CTL_LEVEL_PLAYER, Player},
    {CTL_LEVEL_PRO, Pro},
    {CTL_LEVEL_EXPERT, Expert},
};

struct OptionBox {
  int control;
  GameOption option;
};

// The option of each entry is also its index in PlayerOptions.on.
const OptionBox OPTION_BOXES[OPTION_COUNT] = {
    {CTL_HIGH_CONTRAST, OPTION_HIGH_CONTRAST},
    {CTL_COLOUR_KEYBOARD, OPTION_COLOUR_KEYBOARD},
    {CTL_PAUSE_WHEN_AWAY, OPTION_PAUSE_WHEN_AWAY},
    {CTL_EASY_KEYS, OPTION_EASY_KEYS},
    {CTL_REAL_WORDS, OPTION_REAL_WORDS},
    {CTL_USE_FOUND, OPTION_USE_FOUND},
    {CTL_RELAXED, OPTION_RELAXED},
};

}  // namespace

// TRUE means the message was dealt with; FALSE leaves it to the dialog manager. Without easy keys,
// Escape (IDCANCEL) falls through to FALSE and the box stays open.
INT_PTR AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetUpDialog(dialog);
      return TRUE;
    case WM_COMMAND: {
      const WORD command = LOWORD(wParam);
      // With easy keys, Escape closes it too.
      if (command == IDOK || command == CTL_ABOUT_CLOSE ||
          (command == IDCANCEL && OptionOn(OPTION_EASY_KEYS))) {
        EndDialog(dialog, command);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// The outcome travels in GameState.settingsAccepted, not in the dialog's result, which RunDialog
// drops. Both ways of closing must set it, or OnSettings would act on the value of an earlier
// visit.
INT_PTR SettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetUpDialog(dialog);
      for (const LevelButton& button : LEVEL_BUTTONS) {
        if (GameState.level == button.level) {
          CheckRadioButton(dialog, CTL_LEVEL_NOVICE, CTL_LEVEL_EXPERT, button.control);
        }
      }
      return TRUE;
    case WM_COMMAND: {
      const WORD command = LOWORD(wParam);
      if (command == IDOK || command == CTL_SETTINGS_OK) {
        for (const LevelButton& button : LEVEL_BUTTONS) {
          // The level and its time limit change together, so they always match. With no button
          // checked, both stay as they were.
          if (SendDlgItemMessageW(dialog, button.control, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            GameState.level = button.level;
            GameState.rowTimeLimit = RowTimeLimitOfLevel(button.level);
          }
        }
        GameState.settingsAccepted = 1;
        EndDialog(dialog, command);
        return TRUE;
      }
      // With easy keys, Escape is Cancel.
      if (command == CTL_SETTINGS_CANCEL || (command == IDCANCEL && OptionOn(OPTION_EASY_KEYS))) {
        GameState.settingsAccepted = 0;
        // Escape ends with the Cancel button's number, so both ways of cancelling give the same
        // result.
        EndDialog(dialog, CTL_SETTINGS_CANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// Only changes PlayerOptions in memory: OnMoreOptions holds a copy from before and saves when the
// two differ. Escape closes this dialog even with easy keys off.
INT_PTR MoreOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetUpDialog(dialog);
    for (const OptionBox& box : OPTION_BOXES) {
      SendDlgItemMessageW(dialog, box.control, BM_SETCHECK,
                          OptionOn(box.option) ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
  }
  // Any message but a command counts as command 0, which is neither IDOK (1) nor IDCANCEL (2), and
  // so returns FALSE below.
  const WORD command = message == WM_COMMAND ? LOWORD(wParam) : 0;
  if (command != IDOK && command != IDCANCEL) {
    return FALSE;
  }
  // Done: the boxes as they stand are the options from now on. Escape
  // leaves the options as they were.
  for (const OptionBox& box : OPTION_BOXES) {
    if (command == IDOK) {
      PlayerOptions.on[box.option] =
          SendDlgItemMessageW(dialog, box.control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    }
  }
  EndDialog(dialog, command);
  return TRUE;
}
