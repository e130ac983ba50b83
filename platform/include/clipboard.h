// The clipboard, and the local memory that hands text to it.
#pragma once

#include "platform/include/types.h"

using HLOCAL = HANDLE;

// Local memory flags: fixed memory, whose handle is its address.
constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_ZEROINIT = 0x0040;

// Clipboard formats: 16-bit text, ending in a 0 character.
constexpr UINT CF_UNICODETEXT = 13;

// Takes memory of the given size from the platform; null when there is none.
HLOCAL LocalAlloc(UINT flags, UINT bytes);
// Gives memory back; returns null on success, the handle when it was not one.
HLOCAL LocalFree(HLOCAL memory);

// Opens the clipboard for the window (it may be null); FALSE when another
// program holds it. Every open is followed by CloseClipboard.
BOOL OpenClipboard(HWND owner);
// Empties the open clipboard and makes the opener its owner.
BOOL EmptyClipboard();
// Puts data on the open clipboard. On success the clipboard owns the memory
// (from LocalAlloc) and the caller never touches it again; on failure (null)
// the memory stays the caller's.
HANDLE SetClipboardData(UINT format, HANDLE memory);
// Closes the clipboard; what was set is now for every program to read.
BOOL CloseClipboard();
