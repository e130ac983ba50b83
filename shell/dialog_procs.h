// The procedures of the About, Settings and More Options dialogs.
#pragma once

#include "platform/include/types.h"

INT_PTR AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR SettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR MoreOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
