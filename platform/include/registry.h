// The player's stored choices: keys holding named numbers.
//
// Keys live under HKEY_CURRENT_USER\Software\Tirvo\. On this desktop the key
// Software\Tirvo\NAME is the text file $XDG_CONFIG_HOME/tirvo/name.conf
// (default ~/.config/tirvo/, NAME in lower case), one value a line:
//
//   name = 1
//
// Blank lines and lines starting with # are comments. A file with a line of
// any other form is taken as damaged: it holds no values until one is set,
// and the line is then kept as a comment. Setting a value writes the whole
// file at once, through a temporary file renamed over the old one, keeping
// every other line as it was. Only numbers (REG_DWORD) are stored.
#pragma once

#include "platform/include/types.h"

struct RegistryKey;
using HKEY = RegistryKey*;
using REGSAM = DWORD;

// The root of the player's own keys.
extern const HKEY HKEY_CURRENT_USER;

// Results.
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;  // no such key or value
constexpr LONG ERROR_ACCESS_DENIED = 5;   // a key of another program
constexpr LONG ERROR_WRITE_FAULT = 29;    // the key's file could not be written
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;  // the buffer is too small for the value

// Value types.
constexpr DWORD REG_DWORD = 4;

// Access rights and options (accepted and not checked).
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;

// What RegCreateKeyExW found.
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

struct SECURITY_ATTRIBUTES;

// Opens a key that exists (its file is there).
LONG RegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* key);
// Opens a key, making it when missing; its file is written with the first
// value set.
LONG RegCreateKeyExW(HKEY root, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                     REGSAM access, SECURITY_ATTRIBUTES* security, HKEY* key, DWORD* disposition);
// Reads a value: its type, and its bytes into data (size in: room, out: the
// value's size). Data may be null to learn the type and size alone.
LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* size);
// Sets a value (REG_DWORD, 4 bytes) and writes the key's file at once. On
// ERROR_WRITE_FAULT the file is as it was before.
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size);
LONG RegCloseKey(HKEY key);
