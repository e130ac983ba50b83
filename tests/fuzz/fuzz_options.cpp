// options.conf as a player's file: the game reads its options from it, saves
// one changed option, and reads them again.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "store/options.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool EachIsOnOrOff(const OptionsRecord& options) {
  for (int option = 0; option < OPTION_COUNT; ++option) {
    if (options.on[option] != 0 && options.on[option] != 1) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::WriteFile(fuzzing::ConfigFolder() + "/options.conf", data, size);
  LoadOptions();
  if (!EachIsOnOrOff(PlayerOptions)) {
    std::abort();
  }
  // A change the input chooses, saved as the Options menu saves it.
  const OptionsRecord before = PlayerOptions;
  const int option = size == 0 ? 0 : data[0] % OPTION_COUNT;
  PlayerOptions.on[option] = 1 - PlayerOptions.on[option];
  const OptionsRecord saved = PlayerOptions;
  SaveOptions(nullptr, before);
  LoadOptions();
  if (!EachIsOnOrOff(PlayerOptions)) {
    std::abort();
  }
  // Text the store reads as it is (no NUL byte, a size it takes whole)
  // gives back what was saved.
  if (size < 4096 && std::memchr(data, 0, size) == nullptr &&
      std::memcmp(&PlayerOptions, &saved, sizeof saved) != 0) {
    std::abort();
  }
  return 0;
}
