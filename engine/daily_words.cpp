// The day's words: a shuffle of the shipped list by a seeded generator.
#include "engine/daily_words.h"

namespace {

// Spreads the bits of a 32-bit number over the whole word.
unsigned Mix(unsigned x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

// The next number of the generator: a counter in steps of the golden ratio,
// mixed.
unsigned NextRandom(unsigned& state) {
  state += 0x9E3779B9u;
  return Mix(state);
}

}  // namespace

unsigned DailySeed(const GameDate& date) {
  const unsigned digits = static_cast<unsigned>(date.year * 10000 + date.month * 100 + date.day);
  return Mix(digits ^ 0x54495256u);  // "TIRV"
}

void OrderDailyWords(const GameDate& date, int count, int* order) {
  for (int i = 0; i < count; ++i) {
    order[i] = i + 1;
  }
  unsigned state = DailySeed(date);
  // Fisher and Yates: each place from the last down takes one of the places
  // up to it, chosen by the top bits of a 32-bit number scaled to the range.
  for (int i = count - 1; i > 0; --i) {
    const unsigned long long scaled =
        static_cast<unsigned long long>(NextRandom(state)) * static_cast<unsigned>(i + 1);
    const int j = static_cast<int>(scaled >> 32);
    const int kept = order[i];
    order[i] = order[j];
    order[j] = kept;
  }
}
