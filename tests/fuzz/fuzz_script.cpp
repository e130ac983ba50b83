// tirvo-script lines: each line reads into a step or is refused with a
// reason, never anything else; nothing runs.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "platform/headless/driver.h"
#include "platform/headless/script_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    const auto read = headless::ReadScriptLine(text.substr(start, end - start));
    if (const auto* step = std::get_if<headless::ScriptStep>(&read)) {
      if (step->kind == headless::ScriptStep::Kind::Wait && step->ms > headless::kLongestAdvance) {
        std::abort();
      }
    } else if (std::get<std::string>(read).empty()) {
      std::abort();  // a refusal always says why
    }
    start = end + 1;
  }
  return 0;
}
