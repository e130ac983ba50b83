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
  GameState.rowTimeLimit = RowTimeLimitOfLevel(GameState.level);
}

void SaveSettings(HWND window) {
  HANDLE file = CreateFileW(SETTINGS_PATH, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  bool reported = false;
  for (const int* field : settingsFields) {
    BYTE bytes[4];
    EncodeField(*field, bytes);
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
