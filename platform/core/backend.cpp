// The backend in use and the trace of effects.
#include "platform/core/backend.h"

#include "platform/core/system.h"

namespace platform {

namespace {
// Outside Sys(): the backend is installed by its start-up around the program
// and outlives the platform's resets between tests.
Backend installedBackend;
}  // namespace

void InstallBackend(const Backend& backend) { installedBackend = backend; }

Backend& CurrentBackend() { return installedBackend; }

void RecordEffect(const std::string& line) {
  if (installedBackend.effects != nullptr) {
    installedBackend.effects->Record(line);
  }
}

std::string QuoteForTrace(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      default:
        quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

std::string QuoteForTrace(const std::u16string& text) { return QuoteForTrace(ToUtf8(text)); }

}  // namespace platform
