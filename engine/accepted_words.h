// The words "Real words only" accepts: a list made from Debian's English
// word list and the shipped list (scripts/make-accepted-words), built into
// the game, and the words of the list in use.
#pragma once

#include "platform/include/types.h"

// The accepted words, each packed five bits a letter (A = 1, the first
// letter highest), in increasing order.
extern const unsigned ACCEPTED_WORDS[];
extern const int ACCEPTED_WORD_COUNT;

// Five capital letters A to Z packed as in ACCEPTED_WORDS; 0 for anything else.
unsigned PackWord(const WCHAR* letters);

// Sorts the words of the list in use (wordText) for IsAcceptedWord; the word
// list's reading calls it once the list is read.
void IndexWordsInUse();

// Whether five letters are a word of the accepted list or of the list in use.
bool IsAcceptedWord(const WCHAR* letters);
