// A fresh core for each run of the game in one process, as the test backend
// runs it: everything of the last run is forgotten before the next begins.
#include "platform/core/test_backend.h"

#include "platform/core/backend.h"
#include "platform/core/system.h"

namespace platform {

void StartFreshRun(const Backend& backend, const std::string& dataFolder) {
  ResetSystem();
  Sys().dataFolder = dataFolder;
  InstallBackend(backend);
}

void EndRun() {
  ResetSystem();
  InstallBackend(Backend{});
}

}  // namespace platform
