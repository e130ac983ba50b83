// The tick count of a real machine: milliseconds since the machine started,
// not since the program did.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/backend.h"

namespace {

// When this process started, in milliseconds since the machine did: field 22
// of /proc/self/stat, in clock ticks.
long long ProcessStartMilliseconds() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  std::getline(stat, line);
  // The program's name (field 2) may hold spaces; fields are counted after it.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  for (int number = 3; number <= 22 && fields >> field; ++number) {
  }
  return std::stoll(field) * 1000 / sysconf(_SC_CLK_TCK);
}

TEST(BootClock, CountsFromTheMachinesStartNotTheProgramsStart) {
  const long long started = ProcessStartMilliseconds();
  const long long now = platform::BootClockMilliseconds();
  ASSERT_GT(started, 0);
  // The tick count wraps after 49.7 days; compare within the 32 bits.
  const auto sinceStart = static_cast<std::int32_t>(static_cast<DWORD>(now - started));
  // A clock from the program's start would be far behind the process's own
  // start time: a whole machine uptime behind it.
  EXPECT_GE(sinceStart, -20) << "ticks " << now << ", process started at " << started;
  EXPECT_LT(sinceStart, 10 * 60 * 1000) << "this test process began minutes ago at most";
}

}  // namespace
