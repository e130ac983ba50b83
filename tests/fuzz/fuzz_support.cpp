// The fuzz targets' private folders.
#include "tests/fuzz/fuzz_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/os/folders.h"

namespace fuzzing {

const std::string& GameFolder() {
  static const std::string folder = [] {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string root = std::string(base) + "/tirvo-fuzz-XXXXXX";
    if (mkdtemp(root.data()) == nullptr) {
      std::abort();
    }
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    const std::string installed = root + "/installed";
    const std::string game = root + "/tirvo";
    if (mkdir(installed.c_str(), 0700) != 0 || mkdir(game.c_str(), 0700) != 0) {
      std::abort();
    }
    platform::SetDataFolder(installed);
    return game;
  }();
  return folder;
}

void WriteGameFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = GameFolder() + "/" + name;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::abort();
  }
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = write(fd, data + done, size - done);
    if (put <= 0) {
      std::abort();
    }
    done += static_cast<std::size_t>(put);
  }
  close(fd);
}

}  // namespace fuzzing
