// The shell's process-wide fields.
#include "shell/shell_fields.h"

// Defines the shared window, picture and font values, all zero at start.
HINSTANCE hInst;
HWND hwndMenuBar;
SHACTIVATEINFO activateInfo;
HBITMAP backgroundBitmap;
int bitmapWidth;
int bitmapHeight;
int clientWidth;
int clientHeight;
TEXTMETRICW textMetrics;
