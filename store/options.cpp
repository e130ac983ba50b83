// The player's options, one stored number each.
#include "store/options.h"

#include "engine/game_texts.h"
#include "platform/include/dialogs.h"
#include "platform/include/registry.h"

OptionsRecord PlayerOptions;

namespace {

// The names the options are stored under, by GameOption.
const LPCWSTR OPTION_NAMES[OPTION_COUNT] = {
    u"high-contrast-marks", u"colour-keyboard",    u"pause-when-away", u"easy-keys",
    u"real-words-only",     u"use-what-you-found", u"relaxed-clock",   u"speak-the-game",
};

// The store held a value no option takes when it was read: the next save
// writes every option, so that the store says again what is in force.
bool storeDamaged = false;

}  // namespace

void LoadOptions() {
  PlayerOptions = OptionsRecord{};
  storeDamaged = false;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, OPTIONS_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return;
  }
  OptionsRecord read{};
  bool damaged = false;
  for (int option = 0; option < OPTION_COUNT; ++option) {
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    const LONG result = RegQueryValueExW(key, OPTION_NAMES[option], nullptr, &type,
                                         reinterpret_cast<BYTE*>(&value), &size);
    if (result == ERROR_SUCCESS) {
      damaged = damaged || type != REG_DWORD || value > 1;
      read.on[option] = value == 1 ? 1 : 0;
    }
  }
  RegCloseKey(key);
  if (!damaged) {
    PlayerOptions = read;
  }
  storeDamaged = damaged;
}

void SaveOptions(HWND window, const OptionsRecord& before) {
  HKEY key = nullptr;
  bool failed = RegCreateKeyExW(HKEY_CURRENT_USER, OPTIONS_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS;
  for (int option = 0; option < OPTION_COUNT && !failed; ++option) {
    if (PlayerOptions.on[option] == before.on[option] && !storeDamaged) {
      continue;
    }
    const DWORD value = PlayerOptions.on[option] != 0 ? 1 : 0;
    failed = RegSetValueExW(key, OPTION_NAMES[option], 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&value), sizeof value) != ERROR_SUCCESS;
  }
  if (key != nullptr) {
    RegCloseKey(key);
  }
  storeDamaged = storeDamaged && failed;
  if (failed) {
    MessageBoxW(window, TEXT_OPTIONS_WRITE_ERROR, CAPTION_FILE_WRITE_ERROR, MB_OK);
  }
}
