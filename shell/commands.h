// The menu commands, the Sound check mark and the help request.
#pragma once

#include "engine/game_folder.h"
#include "platform/include/types.h"

inline constexpr LPCWSTR HELP_VIEWER = u"peghelp.exe";
inline constexpr LPCWSTR HELP_TOPIC = u"file:Tirvo.htm#Playing_Tirvo";
// The help page among the game's files.
inline constexpr LPCWSTR HELP_PAGE_PATH = GAME_FOLDER u"Tirvo.htm";

// Acts on a command from the menus or the accelerators; other numbers go to
// the default window procedure with the message as it came.
LRESULT OnCommand(HWND window, WORD command, WPARAM wParam, LPARAM lParam);
// Shows the Sound item's check mark as the sound switch stands.
void OnInitMenuPopup(HMENU popup);
// The player left the window (active false) or came back: with the option
// on, leaving while a row runs acts as the Pause command.
void OnActivateApp(HWND window, bool active);
// Easy keys, an option: makes them ready for the main window (Ctrl+Q through
// every box, dialog and menu while the option is on).
void SetUpEasyKeys(HWND window);
// With easy keys on and a game under way, asks "End this game?": true when
// the game may end (the answer Yes, or nothing to ask). A running row holds
// its clock while the box is open and goes on with it after No.
bool MayEndGame(HWND window);
// Easy keys on the main window outside a row: Enter (or, on the high-score
// screen, a click) leaves the high-score screen, and Enter starts a game
// from the picture. True when the key or click was taken.
bool TakeEasyKey(HWND window, WCHAR character);
bool TakeEasyClick(HWND window);

// Opens the help page at the topic on playing. When the viewer can't be
// started, a box says where the page is, so that the player can open it.
void OnHelp(HWND window);
