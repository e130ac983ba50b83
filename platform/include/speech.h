// Speaking to a player who listens rather than looks. The game announces
// short texts of its own (the judged row, the clock's warning, a word found
// or missed); the platform describes its own windows by itself (a box or a
// dialog as it opens, the control that takes the focus, a menu as it opens
// and moves), so the game never announces those. Each backend hands both to
// what the player listens with: the desktop's speech, the page's live region,
// or the test trace.
#pragma once

#include "platform/include/types.h"

// How an announcement takes its turn.
constexpr UINT ANNOUNCE_POLITE = 0;  // after what is being said now
constexpr UINT ANNOUNCE_URGENT = 1;  // at once, cutting off what is being said
// The echo of a key the player pressed: a newer echo replaces one that has
// not been said yet, and the game's other texts cut it off.
constexpr UINT ANNOUNCE_ECHO = 2;

// Announces a short text (a sentence or a few, in words rather than
// symbols). Returns at once: the game never waits for speech. The same text
// announced twice is said twice. FALSE when the text is null or empty, or
// the flags are none of the above.
BOOL AnnounceW(LPCWSTR text, UINT flags);

// The player's own choice to hear the game ("Speak the game"). Where the
// desktop runs a screen reader the game is heard whatever the choice; in the
// browser the page's accessibility tree always carries it.
void SetSpeechWanted(BOOL wanted);
