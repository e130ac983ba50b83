// One game per player, over the instance socket.
#include "platform/sdl/single_instance.h"

#include <unistd.h>

#include <memory>

#include "platform/core/os/instance_socket.h"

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

}  // namespace

struct SingleInstance::State {
  Uint32 raiseEvent = 0;
  std::unique_ptr<platform::InstanceListener> listener;
  int connection = -1;  // to the game that runs already
};

SingleInstance::SingleInstance(Uint32 raiseEvent) : state_(std::make_unique<State>()) {
  state_->raiseEvent = raiseEvent;
}

SingleInstance::~SingleInstance() {
  if (state_->connection >= 0) {
    close(state_->connection);
  }
  state_.reset();  // the listener stops and removes the socket
}

HWND SingleInstance::FindOther(const std::u16string& className, const std::u16string& title) {
  if (className != kMainWindowClass || title != kMainWindowTitle) {
    return nullptr;
  }
  if (state_->connection >= 0) {
    return OtherGameWindow();
  }
  if (state_->listener != nullptr) {
    return nullptr;  // we are the running game
  }
  const auto path = platform::InstanceSocketPath();
  if (!path) {
    return nullptr;  // no private folder: every start plays on its own
  }
  const Uint32 raiseEvent = state_->raiseEvent;
  platform::InstanceClaim claim = platform::ClaimInstance(*path, [raiseEvent] {
    SDL_Event event{};
    event.type = raiseEvent;
    SDL_PushEvent(&event);
  });
  state_->listener = std::move(claim.listener);
  state_->connection = claim.connection;
  return state_->connection >= 0 ? OtherGameWindow() : nullptr;
}

bool SingleInstance::RaiseOther(HWND window) {
  if (window != OtherGameWindow() || state_->connection < 0) {
    return false;  // one of our own windows: the core raises it
  }
  platform::SendRaiseRequest(state_->connection);
  state_->connection = -1;
  return true;
}

}  // namespace sdl
