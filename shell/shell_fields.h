// The shell's process-wide fields, set once while the main window is created
// and read by the renderer and the dialogs.
#pragma once

#include "platform/include/drawing.h"
#include "platform/include/shell.h"
#include "platform/include/types.h"

extern HINSTANCE hInst;
extern HWND hwndMenuBar;
extern SHACTIVATEINFO activateInfo;
extern HBITMAP backgroundBitmap;
extern int bitmapWidth;
extern int bitmapHeight;
extern int clientWidth;
extern int clientHeight;
// Metrics of the window's default font: tmHeight is the layout unit H
// (lineHeight), tmMaxCharWidth the layout unit W (charWidth).
extern TEXTMETRICW textMetrics;

inline int LineHeight() { return textMetrics.tmHeight; }
inline int CharWidth() { return textMetrics.tmMaxCharWidth; }
