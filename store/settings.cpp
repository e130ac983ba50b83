// The settings and high-score file: seven little-endian 32-bit integers.
#include "store/settings.h"

#include "engine/game_state.h"
#include "engine/game_texts.h"
#include "platform/include/dialogs.h"
#include "platform/include/file.h"

namespace {

// The fields in file order.
int* const settingsFields[SETTINGS_FIELD_COUNT] = {
    &GameState.highScores[0], &GameState.highScores[1], &GameState.highScores[2],
    &GameState.highScores[3], &GameState.level,         &GameState.reservedSetting,
    &GameState.soundOn,
};

void EncodeField(int value, BYTE bytes[4]) {
  const DWORD bits = static_cast<DWORD>(value);
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<BYTE>(bits >> (8 * i));
  }
}

int DecodeField(const BYTE bytes[4]) {
  DWORD bits = 0;
  for (int i = 0; i < 4; ++i) {
    bits |= static_cast<DWORD>(bytes[i]) << (8 * i);
  }
  return static_cast<int>(bits);
}

// The seven values as this game last read or wrote them. A value the game
// has not changed since is not this game's to store: another game on the
// same folder may have changed it in the meantime.
int ownValues[SETTINGS_FIELD_COUNT];

void RememberOwnValues() {
  for (int i = 0; i < SETTINGS_FIELD_COUNT; ++i) {
    ownValues[i] = *settingsFields[i];
  }
}

// The file as a game saved it, exactly 28 bytes; false when it is missing,
// unreadable, or of any other size (no game wrote that: nothing to merge).
bool ReadStoredValues(int values[SETTINGS_FIELD_COUNT]) {
  HANDLE file = CreateFileW(SETTINGS_PATH, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  BYTE bytes[SETTINGS_FILE_SIZE + 1];
  DWORD count = 0;
  const bool read =
      ReadFile(file, bytes, sizeof bytes, &count, nullptr) && count == SETTINGS_FILE_SIZE;
  CloseHandle(file);
  for (int i = 0; read && i < SETTINGS_FIELD_COUNT; ++i) {
    values[i] = DecodeField(bytes + 4 * i);
  }
  return read;
}

// What a save writes: each high score the best of this game's and the
// file's; the level, the reserved value and the sound switch this game's
// where it changed them since it last read or wrote the file, else the
// file's.
void MergeStoredValues(const int stored[SETTINGS_FIELD_COUNT], int merged[SETTINGS_FIELD_COUNT]) {
  for (int i = 0; i < SETTINGS_FIELD_COUNT; ++i) {
    const int own = *settingsFields[i];
    if (i < LEVEL_COUNT) {  // the high scores come first
      merged[i] = own > stored[i] ? own : stored[i];
    } else {
      merged[i] = own != ownValues[i] ? own : stored[i];
    }
  }
}

void SetDefaultSettings() {
  GameState.reservedSetting = 20;
  for (int& score : GameState.highScores) {
    score = 0;
  }
  GameState.level = Novice;
  GameState.soundOn = 1;
}

}  // namespace

int RowTimeLimitOfLevel(int level) {
  switch (level) {
    case Novice:
      return 25;
    case Player:
      return 20;
    case Pro:
      return 15;
    case Expert:
      return 10;
    default:
      return 20;
  }
}

void LoadSettings() {
  HANDLE file = CreateFileW(SETTINGS_PATH, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  bool readFailed = false;
  for (int* field : settingsFields) {
    // The bytes a short file holds land in the low-order bytes of the field;
    // the others keep what the field held.
    BYTE bytes[4];
    EncodeField(*field, bytes);
    DWORD count = 0;
    if (!ReadFile(file, bytes, sizeof bytes, &count, nullptr)) {
      readFailed = true;
      break;
    }
    *field = DecodeField(bytes);
  }
  if (readFailed) {
    SetDefaultSettings();
  }
  CloseHandle(file);
  RememberOwnValues();
  GameState.rowTimeLimit = RowTimeLimitOfLevel(GameState.level);
}

void SaveSettings(HWND window) {
  // The open for writing holds the player's folder against other games
  // until the close; the file is read again meanwhile, and merged.
  HANDLE file = CreateFileW(SETTINGS_PATH, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  int values[SETTINGS_FIELD_COUNT];
  for (int i = 0; i < SETTINGS_FIELD_COUNT; ++i) {
    values[i] = *settingsFields[i];
  }
  if (int stored[SETTINGS_FIELD_COUNT]; file != INVALID_HANDLE_VALUE && ReadStoredValues(stored)) {
    MergeStoredValues(stored, values);
  }
  RememberOwnValues();
  bool reported = false;
  for (const int value : values) {
    BYTE bytes[4];
    EncodeField(value, bytes);
    DWORD count = 0;
    if (!WriteFile(file, bytes, sizeof bytes, &count, nullptr)) {
      MessageBoxW(window, TEXT_SETTINGS_WRITE_ERROR, CAPTION_FILE_WRITE_ERROR, MB_OK);
      reported = true;
      break;
    }
  }
  // Closing commits the new file in place of the old one; a full disk or a
  // file that can't be replaced often shows only here.
  if (!CloseHandle(file) && !reported) {
    MessageBoxW(window, TEXT_SETTINGS_WRITE_ERROR, CAPTION_FILE_WRITE_ERROR, MB_OK);
  }
}
