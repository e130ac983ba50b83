// The message queue: posted and sent messages, the character a key types,
// and the scope that keeps a modal window's owner disabled.
#include "platform/core/system.h"
#include "platform/include/timer.h"
#include "platform/include/window.h"

using platform::Live;
using platform::Sys;
using platform::System;

// Builds, queues and delivers the messages that windows receive. Posted messages wait in the
// shared queue Sys().posted, while SendMessageW and DispatchMessageW call the window's procedure
// at once, after checking that the handle is still live. TranslateMessage puts a typed character
// into the same queue, and ModalOwnerScope disables an owner until the scope ends.
MSG platform::MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m{};
  m.hwnd = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  return m;
}

using platform::MakeMessage;

BOOL TranslateMessage(const MSG* message) {
  System& sys = Sys();
  if (message == nullptr || (message->message != WM_KEYDOWN)) {
    return FALSE;
  }
  const auto character = static_cast<char16_t>(message->lPrivate & platform::kKeyCharacterMask);
  if (character == 0) {
    return FALSE;
  }
  MSG charMessage = *message;
  charMessage.message = WM_CHAR;
  charMessage.wParam = character;
  charMessage.lPrivate = 0;
  // The front of the queue, so the character comes before messages that were already posted and
  // keeps its place right after its key press.
  sys.posted.push_front(charMessage);
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* message) {
  if (message == nullptr) {
    return 0;
  }
  WindowObject* w = Live(message->hwnd);
  if (w == nullptr) {
    return 0;
  }
  return w->procedure(w, message->message, message->wParam, message->lParam);
}

void PostQuitMessage(int exitCode) {
  // Quitting is a flag beside the queue, so destroying a window, which drops that window's posted
  // messages, can't drop the quit.
  Sys().quitPosted = true;
  Sys().quitCode = exitCode;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowObject* w = Live(window);
  if (w == nullptr) {
    return 0;
  }
  return w->procedure(window, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window is let through and queued as a message for no window; a handle that is set but
  // no longer live is refused.
  if (window != nullptr && Live(window) == nullptr) {
    return FALSE;
  }
  Sys().posted.push_back(MakeMessage(window, message, wParam, lParam));
  return TRUE;
}

namespace platform {

bool IsKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR ||
         message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

// The owner is remembered only if it is enabled now. An inner scope on the same owner finds it
// disabled, remembers null and so doesn't enable it too early.
ModalOwnerScope::ModalOwnerScope(HWND owner, HWND modal)
    : ownerToEnable_(Live(owner) != nullptr && IsWindowEnabled(owner) ? owner : nullptr),
      modal_(modal) {
  if (ownerToEnable_ != nullptr) {
    EnableWindow(ownerToEnable_, FALSE);
  }
}

ModalOwnerScope::~ModalOwnerScope() {
  // The owner is enabled before the modal window is destroyed, because DestroyWindow hands
  // activation to the owner only if it is enabled; otherwise another window could come to the
  // front.
  if (Live(ownerToEnable_) != nullptr) {
    EnableWindow(ownerToEnable_, TRUE);
  }
  if (Live(modal_) != nullptr) {
    DestroyWindow(modal_);
  }
}

}  // namespace platform
