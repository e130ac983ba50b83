// A fresh player folder for one test.
#include "tests/support/temp_home.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

// Makes a uniquely named folder, points three environment variables into it while the object
// lives, then puts the old values back and deletes the folder. The constructor fills previous_ as
// it overwrites each variable and the destructor replays it, so homes that overlap must end in
// reverse order of creation.
TempHome::TempHome() {
  std::string pattern = (fs::temp_directory_path() / "tirvo-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs this writable buffer, which afterwards holds
  // the real path.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder");
  }
  root_ = pattern;
  dataHome_ = root_ + "/data";
  configHome_ = root_ + "/config";
  stateHome_ = root_ + "/state";
  installed_ = root_ + "/installed";
  // The config and state folders are only named, not made.
  fs::create_directories(dataHome_);
  fs::create_directories(installed_);
  for (const auto& [name, value] :
       {std::pair<const char*, const std::string&>{"XDG_DATA_HOME", dataHome_},
        {"XDG_CONFIG_HOME", configHome_},
        {"XDG_STATE_HOME", stateHome_}}) {
    const char* previous = std::getenv(name);
    // wasSet keeps a variable that was unset apart from one set to nothing.
    previous_.push_back(SavedVariable{name, previous != nullptr, previous ? previous : ""});
    setenv(name, value.c_str(), 1);
  }
}

TempHome::~TempHome() {
  for (const SavedVariable& variable : previous_) {
    if (variable.wasSet) {
      setenv(variable.name, variable.value.c_str(), 1);
    } else {
      unsetenv(variable.name);
    }
  }
  // With an error code, a failed removal doesn't throw out of the destructor.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void TempHome::WriteGameFile(const std::string& name, const std::string& bytes) const {
  fs::create_directories(GameFolder());
  WriteWholeFile(GameFolder() + "/" + name, bytes);
}

void TempHome::WriteInstalledFile(const std::string& name, const std::string& bytes) const {
  WriteWholeFile(installed_ + "/" + name, bytes);
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::string bytes;
  // On failure bytes stays empty, which gives no lines.
  ReadWholeFile(path, &bytes);
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  std::ostringstream content;
  content << in.rdbuf();
  *bytes = content.str();
  return true;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testing_support
