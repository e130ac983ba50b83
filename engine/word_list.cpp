// The word list: read once at start-up, and the random draw of each word.
#include "engine/word_list.h"

#include "engine/game_state.h"
#include "engine/game_texts.h"
#include "platform/include/dialogs.h"
#include "platform/include/file.h"
#include "platform/include/text.h"

void LoadWordList(HWND window) {
  // Only the bytes that the read reports are looked at: the buffer is not
  // cleared, and nothing past the count is ever widened or counted.
  char buffer[WORD_TEXT_SIZE];
  HANDLE file = CreateFileW(WORD_LIST_PATH, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD count = 0;
  if (ReadFile(file, buffer, WORD_LIST_READ_LIMIT, &count, nullptr)) {
    if (count > WORD_LIST_READ_LIMIT) {
      count = WORD_LIST_READ_LIMIT;
    }
    GameState.wordCount = static_cast<int>(count) / (GameState.wordLength + 2);
    // A zero byte ends the widening; wordText stays 0 from there on.
    mbstowcs(GameState.wordText, buffer, count);
  } else {
    GameState.wordCount = 0;
    MessageBoxW(window, TEXT_WORDS_READ_ERROR, CAPTION_FILE_READ_ERROR, MB_OK);
  }
  CloseHandle(file);
}

int WordNumberFromRandom(int random, int wordCount) {
  // Scales 0..32767 onto 1..wordCount in whole numbers, so that every word
  // owns either the floor or the ceiling of 32768 / wordCount random values.
  // The product needs more than 32 bits for long lists.
  long long scaled = static_cast<long long>(random) * wordCount / (RANDOM_MAX + 1LL);
  long long number = 1 + scaled;
  // Guards the used-word flags and the word text against a number beyond
  // them; a list read from the file never gets there.
  if (number < 1 || number >= USED_WORD_FLAGS) {
    number = 1;
  }
  return static_cast<int>(number);
}

void DrawSecretWord(WCHAR* word) {
  int number = WordNumberFromRandom(RandomNumber(), GameState.wordCount);
  for (int attempt = 1; attempt < WORD_DRAW_ATTEMPTS && GameState.usedWords[number] != 0;
       ++attempt) {
    number = WordNumberFromRandom(RandomNumber(), GameState.wordCount);
  }
  GameState.usedWords[number] = 1;

  const int recordStart = (GameState.wordLength + 2) * (number - 1);
  for (int j = 0; j < GameState.wordLength; ++j) {
    word[j] = GameState.wordText[recordStart + j];
  }
  word[GameState.wordLength] = 0;

  GameState.letters[0][0] = word[0];
  GameState.marks[0][0] = Exact;
}
