// The player's storage of the test backend: the desktop's POSIX storage,
// with the faults a test asks it to pretend (tests run as root, and
// permissions don't stop root) and a kill at a chosen step of a save.
#pragma once

#include <map>
#include <string>

#include "platform/core/backend.h"

namespace headless {

class FaultStorage : public platform::PosixStorage {
 public:
  enum class Fault {
    None,
    Write,           // every write fails (EIO)
    Commit,          // every sync fails (EIO): no save can be put in place
    NoUnnamedFiles,  // the file system can't make unnamed files (O_TMPFILE)
  };

  using PosixStorage::PosixStorage;

  void SetFault(Fault fault) { fault_ = fault; }
  // Kills the process (SIGKILL) at the end of the given step, each step one
  // system call of the storage; 0: never. For a child process of a test.
  void KillAfterSteps(int steps) { stepsBeforeKill_ = steps; }

 protected:
  int SystemOpen(const std::string& path, int flags, unsigned mode) override;
  long SystemRead(int file, void* buffer, std::size_t count) override;
  long SystemWrite(int file, const void* bytes, std::size_t count) override;
  int SystemSync(int file) override;
  int SystemChangeMode(int file, unsigned mode) override;
  int SystemLink(const std::string& from, const std::string& to) override;
  int SystemRename(const std::string& from, const std::string& to) override;
  int SystemClose(int file) override;
  int SystemUnlink(const std::string& path) override;

 private:
  // Ends one step: the kill comes here when it is due. Returns result.
  template <typename T>
  T Stepped(T result);

  Fault fault_ = Fault::None;
  int stepsBeforeKill_ = 0;
};

}  // namespace headless
