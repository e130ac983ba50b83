// The date and the time of day, from the backend's clock.
#include <ctime>

#include "platform/core/backend.h"
#include "platform/include/timer.h"

// Fills a SYSTEMTIME from a LocalDateTime, taken from the backend's event source when there is one
// and otherwise from the system clock through localtime_r, with the milliseconds left at 0 and a
// null pointer ignored.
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
  return LocalDateTimeOf(local);
}

LocalDateTime LocalDateTimeOf(const std::tm& when) {
  LocalDateTime date;
  // std::tm counts years from 1900 and months from 0, so tm_year 125 and tm_mon 0 become 2025 and
  // 1; the weekday stays 0 for Sunday.
  date.year = when.tm_year + 1900;
  date.month = when.tm_mon + 1;
  date.day = when.tm_mday;
  date.weekday = when.tm_wday;
  date.hour = when.tm_hour;
  date.minute = when.tm_min;
  date.second = when.tm_sec;
  return date;
}

}  // namespace platform
