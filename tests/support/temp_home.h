// A fresh player folder for one test: XDG_DATA_HOME, XDG_CONFIG_HOME and
// XDG_STATE_HOME point into a new temporary folder, removed afterwards.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  // $XDG_DATA_HOME
  const std::string& DataHome() const { return dataHome_; }
  // $XDG_DATA_HOME/tirvo, where the game keeps its files
  std::string GameFolder() const { return dataHome_ + "/tirvo"; }
  // $XDG_CONFIG_HOME/tirvo, where the player's options are kept
  std::string ConfigFolder() const { return configHome_ + "/tirvo"; }
  // $XDG_STATE_HOME/tirvo, where the desktop window's state is kept
  std::string StateFolder() const { return stateHome_ + "/tirvo"; }
  // A second folder standing in for the installed data.
  const std::string& InstalledData() const { return installed_; }

  // Writes a file of the game's own folder (made when missing).
  void WriteGameFile(const std::string& name, const std::string& bytes) const;
  void WriteInstalledFile(const std::string& name, const std::string& bytes) const;

 private:
  std::string root_;
  std::string dataHome_;
  std::string configHome_;
  std::string stateHome_;
  std::string installed_;
  struct SavedVariable {
    const char* name;
    bool wasSet;
    std::string value;
  };
  std::vector<SavedVariable> previous_;
};

// The whole content of a file, or nothing when it can't be read.
bool ReadWholeFile(const std::string& path, std::string* bytes);
void WriteWholeFile(const std::string& path, const std::string& bytes);
// The lines of a text file, without their line ends; none when it can't be read.
std::vector<std::string> ReadLines(const std::string& path);

}  // namespace testing_support
