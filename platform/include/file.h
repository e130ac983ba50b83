// Files of the game's folder. A path "\Program Files\Tirvo\NAME" names the
// file NAME of the player's data folder (read falls back to the installed
// data); any other path is refused.
#pragma once

#include "platform/include/types.h"

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;

// Opens a file of the game's folder; INVALID_HANDLE_VALUE when it can't.
// A file opened with CREATE_ALWAYS is written beside the old one and replaces
// it only at CloseHandle.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security,
                   DWORD disposition, DWORD flags, HANDLE templateFile);
// Reads up to count bytes; at the end of the file it succeeds with 0 bytes.
// Fails (returns FALSE) on a handle that did not open.
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* countRead, void* overlapped);
// Writes count bytes; fails on a handle that did not open.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* countWritten, void* overlapped);
// Closes a handle. For a file being written this commits it (flush, sync,
// replace) and returns FALSE when that failed or an earlier write failed, in
// which case the previous file is left as it was.
BOOL CloseHandle(HANDLE handle);

// The path of the file behind an open handle, as the desktop names it.
// Returns its length without the terminator, or the size needed (with the
// terminator) when the buffer is too small; 0 for a handle that is not open.
DWORD GetFinalPathNameByHandleW(HANDLE file, LPWSTR path, DWORD size, DWORD flags);

// Writes a line of text for the player to the standard error stream.
void OutputDebugStringW(LPCWSTR text);
