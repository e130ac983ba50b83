// The rules a full row must keep before it is judged, in the modes that have
// them: "Use what you found" (each exact letter found so far in its place,
// each letter found in the word used, no more of a letter than the word was
// shown to hold) and "Real words only" (a word of the accepted list).
#pragma once

#include "platform/include/types.h"

// Room for the message about a refused row.
constexpr int REFUSAL_TEXT_SIZE = 40;

// Whether the current row, full, breaks a rule of the game's modes; when it
// does, the message naming the first rule it breaks ("3rd letter must be P",
// "Use the A", "Only 1 E", "Not in word list").
bool RowBreaksRule(LPWSTR message);
