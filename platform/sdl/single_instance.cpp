// The single-instance hooks over the instance socket.
#include "platform/sdl/single_instance.h"

#include <unistd.h>

#include <memory>

#include "platform/core/instance_socket.h"
#include "platform/core/system.h"

namespace sdl {

namespace {

// The game's main window is found by these; no other window of another
// process is ever looked for.
constexpr char16_t kMainWindowClass[] = u"OTA_TEST";
constexpr char16_t kMainWindowTitle[] = u"Tirvo";

// Stands for the main window of the game that runs already. Never looked
// into; aligned so that the low bit SetForegroundWindow is given stays free.
alignas(16) char otherGame;
HWND OtherGameWindow() { return reinterpret_cast<HWND>(&otherGame); }

struct State {
  Uint32 raiseEvent = 0;
  std::unique_ptr<platform::InstanceListener> listener;
  int connection = -1;  // to the game that runs already
};
std::unique_ptr<State> state;

HWND FindOtherInstance(const std::u16string& className, const std::u16string& title) {
  if (className != kMainWindowClass || title != kMainWindowTitle) {
    return nullptr;
  }
  if (state->connection >= 0) {
    return OtherGameWindow();
  }
  if (state->listener != nullptr) {
    return nullptr;  // we are the running game
  }
  const auto path = platform::InstanceSocketPath();
  if (!path) {
    return nullptr;  // no private folder: every start plays on its own
  }
  const Uint32 raiseEvent = state->raiseEvent;
  platform::InstanceClaim claim = platform::ClaimInstance(*path, [raiseEvent] {
    SDL_Event event{};
    event.type = raiseEvent;
    SDL_PushEvent(&event);
  });
  state->listener = std::move(claim.listener);
  state->connection = claim.connection;
  return state->connection >= 0 ? OtherGameWindow() : nullptr;
}

bool RaiseOtherInstance(HWND window) {
  if (window != OtherGameWindow() || state->connection < 0) {
    return false;  // one of our own windows: the core raises it
  }
  platform::SendRaiseRequest(state->connection);
  state->connection = -1;
  return true;
}

}  // namespace

SingleInstance::SingleInstance(Uint32 raiseEvent) {
  state = std::make_unique<State>();
  state->raiseEvent = raiseEvent;
  platform::Sys().findOtherInstance = FindOtherInstance;
  platform::Sys().raiseOtherInstance = RaiseOtherInstance;
}

SingleInstance::~SingleInstance() {
  platform::Sys().findOtherInstance = nullptr;
  platform::Sys().raiseOtherInstance = nullptr;
  if (state->connection >= 0) {
    close(state->connection);
  }
  state.reset();  // the listener stops and removes the socket
}

}  // namespace sdl
