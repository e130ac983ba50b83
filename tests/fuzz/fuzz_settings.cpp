// The settings file as a player's file: load it; a file of the full 28
// bytes must come back byte for byte when saved again.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/game_state.h"
#include "store/settings.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::WriteGameFile("tirvo.ini", data, size);
  GameState = GameRecord{};
  LoadSettings();
  const int limit = GameState.rowTimeLimit;
  if (limit != 10 && limit != 15 && limit != 20 && limit != 25) {
    std::abort();
  }
  SaveSettings(nullptr);
  std::uint8_t saved[SETTINGS_FILE_SIZE + 1];
  const int fd = open((fuzzing::GameFolder() + "/tirvo.ini").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::abort();
  }
  const ssize_t got = read(fd, saved, sizeof saved);
  close(fd);
  if (got != SETTINGS_FILE_SIZE) {
    std::abort();  // a save is always the whole file
  }
  if (size == SETTINGS_FILE_SIZE && std::memcmp(saved, data, size) != 0) {
    std::abort();  // the round trip changed the file
  }
  if (size > SETTINGS_FILE_SIZE && std::memcmp(saved, data, SETTINGS_FILE_SIZE) != 0) {
    std::abort();  // the first 28 bytes of a longer file are what counts
  }
  return 0;
}
