// The menu commands, the Sound check mark and the help request.
#pragma once

#include "platform/include/types.h"

inline constexpr LPCWSTR HELP_VIEWER = u"peghelp.exe";
inline constexpr LPCWSTR HELP_TOPIC = u"file:Tirvo.htm#Playing_Tirvo";

// Acts on a command from the menus or the accelerators; other numbers go to
// the default window procedure with the message as it came.
LRESULT OnCommand(HWND window, WORD command, WPARAM wParam, LPARAM lParam);
// Shows the Sound item's check mark as the sound switch stands.
void OnInitMenuPopup(HMENU popup);
// The player left the window (active false) or came back: with the option
// on, leaving while a row runs acts as the Pause command.
void OnActivateApp(HWND window, bool active);
// Opens the help page at the topic on playing.
void OnHelp(HWND window);
