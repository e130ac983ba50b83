// The desktop window's remembered state as its file's text: read, and when
// it reads, written and read again to the same state.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sdl/window_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<sdl::WindowState> state = sdl::ParseWindowState(text);
  if (!state) {
    return 0;
  }
  if (state->scale < 0 || state->scale > sdl::kLargestRememberedScale) {
    std::abort();
  }
  const std::optional<sdl::WindowState> again =
      sdl::ParseWindowState(sdl::FormatWindowState(*state));
  if (!again || again->scale != state->scale || again->fullScreen != state->fullScreen) {
    std::abort();
  }
  return 0;
}
