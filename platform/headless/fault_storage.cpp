// The test backend's storage: faults on request, and a kill at any step.
#include "platform/headless/fault_storage.h"

#include <fcntl.h>

#include <cerrno>
#include <csignal>

namespace headless {

// Passes system calls to the POSIX base class, or refuses those the chosen fault covers, and then
// counts each as one step. The count comes down after the call has taken effect, so a kill leaves
// that call's work in place and stops whatever would have followed it. Refused calls count too.
template <typename T>
T FaultStorage::Stepped(T result) {
  const int error = errno;
  // With 3 set, the third call brings the count to 0 and kills; a count already at 0 is left alone
  // and never kills.
  if (stepsBeforeKill_ > 0 && --stepsBeforeKill_ == 0) {
    raise(SIGKILL);
  }
  errno = error;
  return result;
}

namespace {

// A call refused with an error, as the system would refuse it.
int Refused(int error) {
  errno = error;
  return -1;
}

}  // namespace

int FaultStorage::SystemOpen(const std::string& path, int flags, unsigned mode) {
  // O_TMPFILE includes the O_DIRECTORY bit on Linux, so all its bits must match; a plain directory
  // open still goes through.
  if (fault_ == Fault::NoUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
    return Stepped(Refused(EOPNOTSUPP));
  }
  return Stepped(PosixStorage::SystemOpen(path, flags, mode));
}

long FaultStorage::SystemRead(int file, void* buffer, std::size_t count) {
  return Stepped(PosixStorage::SystemRead(file, buffer, count));
}

long FaultStorage::SystemWrite(int file, const void* bytes, std::size_t count) {
  if (fault_ == Fault::Write) {
    return Stepped(static_cast<long>(Refused(EIO)));
  }
  return Stepped(PosixStorage::SystemWrite(file, bytes, count));
}

int FaultStorage::SystemSync(int file) {
  if (fault_ == Fault::Commit) {
    return Stepped(Refused(EIO));
  }
  return Stepped(PosixStorage::SystemSync(file));
}

int FaultStorage::SystemChangeMode(int file, unsigned mode) {
  return Stepped(PosixStorage::SystemChangeMode(file, mode));
}

int FaultStorage::SystemLink(const std::string& from, const std::string& to) {
  return Stepped(PosixStorage::SystemLink(from, to));
}

int FaultStorage::SystemRename(const std::string& from, const std::string& to) {
  return Stepped(PosixStorage::SystemRename(from, to));
}

int FaultStorage::SystemClose(int file) { return Stepped(PosixStorage::SystemClose(file)); }

int FaultStorage::SystemUnlink(const std::string& path) {
  return Stepped(PosixStorage::SystemUnlink(path));
}

}  // namespace headless
