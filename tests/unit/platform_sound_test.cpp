// Sound files on their way to the backend's audio: only a regular file of a
// sound's size is handed on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/headless/driver.h"
#include "platform/include/sound.h"
#include "tests/support/temp_home.h"

namespace {

// Stands in for the backend's audio and keeps the path of each file handed on, so a test can count
// them without playing anything.
class RecordedAudio : public platform::Audio {
 public:
  void Play(const std::string& file) override { played.push_back(file); }
  std::vector<std::string> played;
};

TEST(SoundFileTest, AFileLargerThanASoundMayBeIsRefusedLikeABrokenOne) {
  testing_support::TempHome home;
  headless::Driver driver{headless::IdleProgram, {home.InstalledData()}};
  RecordedAudio audio;
  struct Case {
    const char* name;
    long long size;
    bool handedOn;
  };
  // The limit itself is still accepted: the second and third rows differ by one byte and must go
  // opposite ways.
  const Case cases[] = {
      {"a short sound", 44 + 2000, true},
      {"the largest a sound may be", platform::kLargestSoundFile, true},
      {"one byte more", platform::kLargestSoundFile + 1, false},
      {"ten times as large", 10 * platform::kLargestSoundFile, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row overwrites the same file. The content is only the letter R repeated, so size is
    // what sets the rows apart.
    home.WriteGameFile("ding.wav", std::string(static_cast<std::size_t>(c.size), 'R'));
    audio.played.clear();
    BOOL result = FALSE;
    driver.Call([&] {
      platform::CurrentBackend().audio = &audio;
      result = PlaySoundW(u"\\Program Files\\Tirvo\\ding.wav", nullptr, SND_ASYNC);
      // The backend holds a bare pointer to a local that is destroyed before the driver, so it is
      // taken back within the same call.
      platform::CurrentBackend().audio = nullptr;
    });
    // A refused file must both report FALSE and never reach Play.
    EXPECT_EQ(result != FALSE, c.handedOn);
    EXPECT_EQ(audio.played.size(), c.handedOn ? 1u : 0u);
  }
}

}  // namespace
