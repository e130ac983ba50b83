// Window timers and the clock.
#include <time.h>

#include <algorithm>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/system.h"
#include "platform/include/timer.h"

using platform::Sys;

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC) {
  if (platform::Live(window) == nullptr) {
    return 0;
  }
  const DWORD now = GetTickCount();
  platform::RecordEffect("timer set " + std::to_string(id) + " " + std::to_string(periodMs));
  const UINT period = std::max<UINT>(periodMs, 10);
  for (auto& t : Sys().timers) {
    if (t.window == window && t.id == id) {
      t.period = period;
      t.due = now + period;  // a restart begins a full period
      return id;
    }
  }
  Sys().timers.push_back(platform::Timer{window, id, period, now + period});
  return id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  platform::RecordEffect("timer kill " + std::to_string(id));
  auto& timers = Sys().timers;
  auto it = std::find_if(timers.begin(), timers.end(), [&](const platform::Timer& t) {
    return t.window == window && t.id == id;
  });
  if (it == timers.end()) {
    return FALSE;
  }
  timers.erase(it);
  // A tick that was already taken from the queue but not handled can't be
  // delivered late: ticks are made only when due, never queued ahead.
  return TRUE;
}

DWORD GetTickCount() {
  platform::EventSource* events = platform::CurrentBackend().events;
  return events != nullptr ? events->Now() : 0;
}

namespace platform {

DWORD BootClockMilliseconds() {
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
    clock_gettime(CLOCK_MONOTONIC, &now);
  }
  const auto ms = static_cast<unsigned long long>(now.tv_sec) * 1000ULL +
                  static_cast<unsigned long long>(now.tv_nsec) / 1000000ULL;
  return static_cast<DWORD>(ms);  // the low 32 bits, as the handheld's count wraps
}

}  // namespace platform
