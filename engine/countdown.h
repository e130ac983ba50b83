// The row countdown: one tick a second of the row timer.
#pragma once

#include "platform/include/types.h"

// The one timer of the main window: the row countdown.
constexpr UINT_PTR ROW_TIMER_ID = 100;
// Row timer period in milliseconds.
constexpr unsigned ROW_TIMER_PERIOD = 1000;
// The count at which the warning sounds; below LOW_TIME_LIMIT the digits turn white.
constexpr int WARNING_SECONDS = 5;
constexpr int LOW_TIME_LIMIT = 6;
// The most a relaxed row's count of seconds spent goes up to: two digits.
constexpr int RELAXED_MOST_SECONDS = 99;

// Handles one tick of the row timer (WM_TIMER with ROW_TIMER_ID): counts the
// current row's clock down, repaints its digits, warns at five seconds and
// has the row judged, at the cost of a life, when the count reaches 0. In a
// relaxed game it counts the seconds spent up instead, and nothing runs out.
void OnRowTimer(HWND window);
