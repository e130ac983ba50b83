// Sound effects.
#pragma once

#include "platform/include/types.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;

// Plays a .wav file of the game's folder; with SND_ASYNC it returns at once.
// A new sound replaces the one playing. Without an audio device it is silent.
BOOL PlaySoundW(LPCWSTR path, HMODULE module, DWORD flags);
