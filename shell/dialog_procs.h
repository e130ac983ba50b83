// The procedures of the About and Settings dialogs.
#pragma once

#include "platform/include/types.h"

INT_PTR AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR SettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
