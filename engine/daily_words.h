// The words of the day's run: the same words in the same order for everyone
// who plays on the same local date, drawn from the shipped list by a seed
// made from the date. Plain integer arithmetic of fixed width, so that every
// build of the game (the desktop's and the browser's) draws the same words.
#pragma once

#include "engine/game_modes.h"

// The seed of a date: its digits YYYYMMDD, mixed.
unsigned DailySeed(const GameDate& date);

// Orders the word numbers 1..count of the day: a shuffle by the generator
// seeded from the date. order must hold count entries.
void OrderDailyWords(const GameDate& date, int count, int* order);
