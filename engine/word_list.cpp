// The word list: read once at start-up, and the random draw of each word.
#include "engine/word_list.h"

#include "engine/accepted_words.h"
#include "engine/daily_words.h"
#include "engine/game_modes.h"
#include "engine/game_state.h"
#include "engine/game_texts.h"
#include "engine/path_lines.h"
#include "platform/include/dialogs.h"
#include "platform/include/file.h"
#include "platform/include/text.h"

namespace {

// What reading one word list came to.
enum ListOutcome { LIST_USABLE, LIST_UNREADABLE, LIST_NO_WORDS, LIST_BAD_LINE };

// Bytes taken from the file at a time.
constexpr int READ_CHUNK = 512;
// Bytes of a line kept to show in the message about it.
constexpr int LINE_KEPT = 24;
// Characters of the file's path in the message.
constexpr int PATH_SIZE = 512;

// The reading of a list: the words stored so far and the line in progress.
// Blanks (spaces, tabs, the CR of a CR LF line end) before and after a word
// are not part of it, and a line of blanks alone is no line of the list.
struct ListReading {
  WCHAR* text;            // where the records go: wordText, or the shipped list's copy
  int words;              // records written into text
  int lineNumber;         // the line in progress, from 1
  int lineLength;         // its bytes from its first one that is not a blank
  int wordLength;         // of those, the bytes up to its last one that is not a blank
  char kept[LINE_KEPT];   // its first bytes from its first one that is not a blank
  WCHAR path[PATH_SIZE];  // the file, as the desktop names it
};

ListReading reading;

// The shipped list, read when a day's run starts, and the order of its words
// for the day.
WCHAR shippedText[WORD_TEXT_SIZE];
int shippedCount = 0;
int dailyOrder[WORD_LIST_MOST_WORDS];

// The byte-order mark that some editors put before the first line.
constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
constexpr int BYTE_ORDER_MARK_SIZE = 3;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

void StartLine() {
  reading.lineLength = 0;
  reading.wordLength = 0;
}

// Takes one byte of the line in progress (not its LF). False once the line
// holds far too much to be a word: enough of it is kept to show.
bool TakeByte(char byte) {
  if (IsBlank(byte)) {
    if (reading.lineLength == 0) {
      return true;  // blanks before the word
    }
  } else {
    reading.wordLength = reading.lineLength + 1;
  }
  if (reading.lineLength < LINE_KEPT) {
    reading.kept[reading.lineLength] = byte;
  }
  reading.lineLength += 1;
  return reading.wordLength <= LINE_KEPT;
}

// Ends the line in progress: a word of five letters becomes the next record
// of wordText, in capitals with CR and LF; a blank line is passed over.
// False when the line is no word.
bool FinishLine() {
  const int length = reading.wordLength;
  if (length == 0) {
    reading.lineNumber += 1;
    StartLine();
    return true;
  }
  if (length != GameState.wordLength) {
    return false;
  }
  for (int j = 0; j < length; ++j) {
    if (!IsLetter(reading.kept[j])) {
      return false;
    }
  }
  WCHAR* record = reading.text + WORD_RECORD_SIZE * reading.words;
  for (int j = 0; j < length; ++j) {
    record[j] = towupper(static_cast<WCHAR>(static_cast<unsigned char>(reading.kept[j])));
  }
  record[length] = u'\r';
  record[length + 1] = u'\n';
  reading.words += 1;
  reading.lineNumber += 1;
  StartLine();
  return true;
}

// Reads the list at the path into text from its start, up to its 3999th
// word; stops at the first line that is not a word.
ListOutcome ReadList(LPCWSTR path, WCHAR* text) {
  reading.text = text;
  reading.words = 0;
  reading.lineNumber = 1;
  StartLine();
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD named = GetFinalPathNameByHandleW(file, reading.path, PATH_SIZE, 0);
  if (named == 0 || named >= PATH_SIZE) {
    lstrcpyW(reading.path, path);
  }
  ListOutcome outcome = LIST_USABLE;
  char buffer[READ_CHUNK];
  bool firstChunk = true;
  while (outcome == LIST_USABLE && reading.words < WORD_LIST_MOST_WORDS) {
    DWORD count = 0;
    if (!ReadFile(file, buffer, READ_CHUNK, &count, nullptr)) {
      outcome = LIST_UNREADABLE;
      break;
    }
    if (count == 0) {
      // The end of the file also ends a last line without its line end.
      if (!FinishLine()) {
        outcome = LIST_BAD_LINE;
      }
      break;
    }
    DWORD i = 0;
    if (firstChunk && count >= BYTE_ORDER_MARK_SIZE && buffer[0] == BYTE_ORDER_MARK[0] &&
        buffer[1] == BYTE_ORDER_MARK[1] && buffer[2] == BYTE_ORDER_MARK[2]) {
      i = BYTE_ORDER_MARK_SIZE;
    }
    firstChunk = false;
    for (; i < count && outcome == LIST_USABLE && reading.words < WORD_LIST_MOST_WORDS; ++i) {
      const char byte = buffer[i];
      const bool taken = byte == '\n' ? FinishLine() : TakeByte(byte);
      if (!taken) {
        outcome = LIST_BAD_LINE;
      }
    }
  }
  CloseHandle(file);
  if (outcome == LIST_USABLE && reading.words == 0) {
    outcome = LIST_NO_WORDS;
  }
  return outcome;
}

// The line that made the list unusable, as the messages show it: its bytes
// without the blanks around them, any but the printable ones as "?", cut
// short with "..." when it is long.
void ShownLine(WCHAR* shown) {
  const int length = reading.wordLength < LINE_KEPT ? reading.wordLength : LINE_KEPT;
  for (int j = 0; j < length; ++j) {
    const char c = reading.kept[j];
    shown[j] = c >= ' ' && c <= '~' ? static_cast<WCHAR>(c) : u'?';
  }
  shown[length] = 0;
  if (reading.wordLength > LINE_KEPT) {
    lstrcpyW(shown + length, u"...");
  }
}

// Tells the player on standard error which file is not used, and why: a line
// that is no word, or no words at all. A file that can't be read has its box.
void ReportUnusedList(ListOutcome outcome) {
  WCHAR shown[LINE_KEPT + 4];
  ShownLine(shown);
  WCHAR message[1024];
  if (outcome == LIST_BAD_LINE) {
    wsprintfW(message,
              u"tirvo: %s:%d: \"%s\" is not a word of five letters A to Z, so this word list "
              u"is not used",
              reading.path, reading.lineNumber, shown);
  } else {
    wsprintfW(message, u"tirvo: %s: no words in it, so this word list is not used", reading.path);
  }
  OutputDebugStringW(message);
}

// The same in a box that follows the design's own (owned by the window), for
// a player who never sees standard error: the file, broken into lines, and
// the line of it that is no word.
void ShowUnusedList(HWND window, ListOutcome outcome) {
  WCHAR shown[LINE_KEPT + 4];
  ShownLine(shown);
  WCHAR text[2 * PATH_SIZE + 256];
  const int pathEnd = CopyPathInLines(text, reading.path);
  if (outcome == LIST_BAD_LINE) {
    wsprintfW(text + pathEnd,
              u"\nline %d: \"%s\" is not a word of five letters A to Z.\n"
              u"The shipped words are played.",
              reading.lineNumber, shown);
  } else {
    wsprintfW(text + pathEnd, u"\nholds no words.\nThe shipped words are played.");
  }
  MessageBoxW(window, text, CAPTION_FILE_READ_ERROR, MB_OK);
}

bool SamePath(LPCWSTR a, LPCWSTR b) {
  int i = 0;
  while (a[i] != 0 && a[i] == b[i]) {
    ++i;
  }
  return a[i] == b[i];
}

}  // namespace

void LoadWordList(HWND window) {
  ListOutcome outcome = ReadList(WORD_LIST_PATH, GameState.wordText);
  if (outcome != LIST_USABLE) {
    if (outcome != LIST_UNREADABLE) {
      ReportUnusedList(outcome);
    }
    MessageBoxW(window, TEXT_WORDS_READ_ERROR, CAPTION_FILE_READ_ERROR, MB_OK);
    if (outcome != LIST_UNREADABLE) {
      ShowUnusedList(window, outcome);
    }
    WCHAR unused[PATH_SIZE];
    lstrcpyW(unused, reading.path);
    outcome = ReadList(SHIPPED_WORD_LIST_PATH, GameState.wordText);
    if (outcome != LIST_USABLE && outcome != LIST_UNREADABLE && !SamePath(unused, reading.path)) {
      ReportUnusedList(outcome);
    }
  }
  GameState.wordCount = outcome == LIST_USABLE ? reading.words : 0;
  // Nothing of a list that was not used, or of a longer one, stays behind
  // the records in use.
  for (int i = WORD_RECORD_SIZE * GameState.wordCount; i < WORD_TEXT_SIZE; ++i) {
    GameState.wordText[i] = 0;
  }
  // A player's own words are real words too.
  IndexWordsInUse();
}

bool WordListReady(HWND window) {
  if (GameState.wordCount > 0) {
    return true;
  }
  MessageBoxW(window, TEXT_WORDS_READ_ERROR, CAPTION_FILE_READ_ERROR, MB_OK);
  return false;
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

bool PrepareDailyWords(HWND window, const GameDate& date) {
  const ListOutcome outcome = ReadList(SHIPPED_WORD_LIST_PATH, shippedText);
  shippedCount = outcome == LIST_USABLE ? reading.words : 0;
  if (shippedCount == 0) {
    MessageBoxW(window, TEXT_WORDS_READ_ERROR, CAPTION_FILE_READ_ERROR, MB_OK);
    return false;
  }
  OrderDailyWords(date, shippedCount, dailyOrder);
  return true;
}

int DailyWordNumber(int drawn) { return shippedCount > 0 ? dailyOrder[drawn % shippedCount] : 1; }

void CopyDailyWord(int drawn, WCHAR* word) {
  const int start = WORD_RECORD_SIZE * (DailyWordNumber(drawn) - 1);
  for (int j = 0; j < GameState.wordLength; ++j) {
    word[j] = shippedCount > 0 ? shippedText[start + j] : u'A';
  }
  word[GameState.wordLength] = 0;
}

void DrawSecretWord(WCHAR* word) {
  if (ModeOn(MODE_DAILY)) {
    // The day's words in the day's order; the run's own draws leave the
    // used-word flags of the other games alone.
    CopyDailyWord(GameModes.dailyDrawn, word);
    GameModes.dailyDrawn += 1;
    GameState.letters[0][0] = word[0];
    GameState.marks[0][0] = Exact;
    return;
  }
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
