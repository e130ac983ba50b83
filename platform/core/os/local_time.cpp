// The date and the time of day, from the backend's clock.
#include <ctime>

#include "platform/core/backend.h"
#include "platform/include/timer.h"

void GetLocalTime(SYSTEMTIME* time) {
  if (time == nullptr) {
    return;
  }
  platform::EventSource* events = platform::CurrentBackend().events;
  const platform::LocalDateTime now =
      events != nullptr ? events->LocalTime() : platform::DesktopLocalTime();
  *time = SYSTEMTIME{static_cast<WORD>(now.year),    static_cast<WORD>(now.month),
                     static_cast<WORD>(now.weekday), static_cast<WORD>(now.day),
                     static_cast<WORD>(now.hour),    static_cast<WORD>(now.minute),
                     static_cast<WORD>(now.second),  0};
}

namespace platform {

LocalDateTime DesktopLocalTime() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  LocalDateTime now;
  now.year = local.tm_year + 1900;
  now.month = local.tm_mon + 1;
  now.day = local.tm_mday;
  now.weekday = local.tm_wday;
  now.hour = local.tm_hour;
  now.minute = local.tm_min;
  now.second = local.tm_sec;
  return now;
}

}  // namespace platform
