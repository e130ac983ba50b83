// The program's entry, its one window and the window procedure.
#pragma once

#include "engine/game_folder.h"
#include "platform/include/types.h"

inline constexpr LPCWSTR PICTURE_PATH = GAME_FOLDER u"tirvo.gif";
constexpr int STRING_BUFFER_SIZE = 100;

BOOL InitMainWindow(HINSTANCE instance, int showCommand);
void RegisterMainClass(HINSTANCE instance, LPCWSTR className);
HWND CreateMainMenuBar(HWND window);
LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HBITMAP LoadBackgroundPicture(LPCWSTR path);
void GetBitmapSize(HBITMAP bitmap, int* width, int* height);
void GetClientSize(HWND window, int* width, int* height);
void OnCreate(HWND window);
// Sets the shell fields the paint pass reads: the system font's metrics, the
// client size and the background picture's size; and makes the bold font.
void SetUpPaintFields(HWND window);
void OnFirstPaint(HWND window);
