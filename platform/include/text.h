// Wide text helpers: formatting, case, widening, and the random source.
#pragma once

#include "platform/include/types.h"

// Formats into buffer (at most 1024 characters with the terminator):
// %d with an optional width, %c, %s (a wide string) and %%.
// Returns the number of characters written, the terminator not counted.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);
// Upper-cases a character; a to z become A to Z.
WCHAR towupper(WCHAR character);
// Widens count bytes one to one into 16-bit characters, stopping at a zero
// byte; returns the number of characters written.
std::size_t mbstowcs(WCHAR* destination, const char* source, std::size_t count);
// Length of a zero-terminated wide string.
int lstrlenW(LPCWSTR text);
// Copies a zero-terminated wide string; returns the destination.
LPWSTR lstrcpyW(LPWSTR destination, LPCWSTR source);

// The random source: SeedRandom stands for srand, RandomNumber for rand.
// Numbers are uniform over 0 to RANDOM_MAX.
constexpr int RANDOM_MAX = 32767;
void SeedRandom(DWORD seed);
int RandomNumber();
