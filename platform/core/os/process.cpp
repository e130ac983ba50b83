// Process creation: the game starts only the help viewer, which becomes the
// backend's help service showing the help page; and the desktop's way of
// starting its opener.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "platform/core/backend.h"
#include "platform/core/os/folders.h"
#include "platform/core/system.h"
#include "platform/include/shell.h"

namespace platform {

namespace {

constexpr char16_t kHelpViewer[] = u"peghelp.exe";
constexpr char16_t kGameFolder[] = u"\\Program Files\\Tirvo\\";

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The file that execv should run for a program name, as a shell would find it.
std::optional<std::string> FindProgram(const std::string& name) {
  if (name.empty()) {
    return std::nullopt;
  }
  if (name.find('/') != std::string::npos) {
    return IsExecutableFile(name) ? std::optional<std::string>(name) : std::nullopt;
  }
  const char* searchPath = std::getenv("PATH");
  const std::string folders = (searchPath != nullptr && searchPath[0] != '\0')
                                  ? searchPath
                                  : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = folders.find(':', start);
    std::string folder = folders.substr(start, end == std::string::npos ? end : end - start);
    if (folder.empty()) {
      folder = ".";
    }
    if (const std::string candidate = folder + "/" + name; IsExecutableFile(candidate)) {
      return candidate;
    }
    if (end == std::string::npos) {
      return std::nullopt;
    }
    start = end + 1;
  }
}

bool EqualIgnoringCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char16_t c) {
      return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

bool IsTopic(const std::u16string& topic) {
  if (topic.empty()) {
    return false;
  }
  for (char16_t c : topic) {
    const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                         (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
    if (!allowed) {
      return false;
    }
  }
  return true;
}

// A file path as the path of a file: URL, every byte but the plain ones escaped.
std::string FileUrl(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 0xF];
    }
  }
  return url;
}

// A help request "file:NAME#TOPIC" as the page's file (the player's own copy
// or the installed one, by its real path) and the topic; nothing when the
// request is not of that form or the page isn't there.
struct HelpRequest {
  std::string page;
  std::string topic;
};
std::optional<HelpRequest> ParseHelpRequest(const std::u16string& request) {
  static const std::u16string scheme = u"file:";
  if (request.compare(0, scheme.size(), scheme) != 0) {
    return std::nullopt;
  }
  const std::size_t hash = request.find(u'#', scheme.size());
  if (hash == std::u16string::npos) {
    return std::nullopt;
  }
  const std::u16string name = request.substr(scheme.size(), hash - scheme.size());
  const std::u16string topic = request.substr(hash + 1);
  const std::u16string gamePath = kGameFolder + name;
  if (!GameFileName(gamePath) || !IsTopic(topic)) {
    return std::nullopt;
  }
  const auto page = ResolveReadPath(gamePath);
  if (!page) {
    return std::nullopt;
  }
  char absolute[PATH_MAX];
  if (realpath(page->c_str(), absolute) == nullptr) {
    return std::nullopt;  // no page to show
  }
  return HelpRequest{absolute, ToUtf8(topic)};
}

// How long a started program may take to fail for the start to count as
// failed, and the word its watcher reports then.
constexpr int kOpenerVerdictMs = 750;
constexpr int kOpenerFailed = -1;

void WriteAll(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

std::vector<std::string> HelpOpenerArguments(const std::string& page, const std::string& topic) {
  return std::vector<std::string>{"xdg-open", FileUrl(page) + "#" + topic};
}

bool StartDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) {
    return false;
  }
  const auto program = FindProgram(argv[0]);
  if (!program) {
    return false;
  }
  // Everything the children need is made before forking: between fork and
  // exec they only call what is safe in a copy of a threaded process.
  std::vector<char*> arguments;
  for (const std::string& argument : argv) {
    arguments.push_back(const_cast<char*>(argument.c_str()));
  }
  arguments.push_back(nullptr);
  const char* file = program->c_str();
  int report[2];  // the grandchild writes errno here when exec fails
  if (pipe2(report, O_CLOEXEC) != 0) {
    return false;
  }
  const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);

  const pid_t intermediate = fork();
  if (intermediate == 0) {
    close(report[0]);
    setsid();
    const pid_t started = fork();
    if (started == 0) {
      struct sigaction plain {};
      plain.sa_handler = SIG_DFL;
      for (int number : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP}) {
        sigaction(number, &plain, nullptr);
      }
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      if (nothing >= 0) {
        dup2(nothing, STDIN_FILENO);
      }
      execv(file, arguments.data());
      const int error = errno;
      WriteAll(report[1], &error, sizeof error);
      _exit(127);
    }
    if (started < 0) {
      const int error = errno;
      WriteAll(report[1], &error, sizeof error);
      _exit(1);
    }
    // An opener that fails does so at once (xdg-open with no browser to
    // start): its verdict is awaited for a moment, so that the game can say
    // so. One still running then has started what it opens, and is left to
    // run on its own.
#ifdef SYS_pidfd_open
    const int watched = static_cast<int>(syscall(SYS_pidfd_open, started, 0));
#else
    const int watched = -1;  // no processes to watch (the browser)
#endif
    if (watched >= 0) {
      pollfd ended{watched, POLLIN, 0};
      while (poll(&ended, 1, kOpenerVerdictMs) < 0 && errno == EINTR) {
      }
      int status = 0;
      if (waitpid(started, &status, WNOHANG) == started &&
          !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        const int failed = kOpenerFailed;
        WriteAll(report[1], &failed, sizeof failed);
      }
    }
    _exit(0);
  }
  close(report[1]);
  if (nothing >= 0) {
    close(nothing);
  }
  if (intermediate < 0) {
    close(report[0]);
    return false;
  }
  int status = 0;
  while (waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
  }
  // End of file without a word: the program was started (exec closed the pipe).
  int error = 0;
  ssize_t got = 0;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  return got == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform

using platform::CurrentBackend;
using platform::QuoteForTrace;
using platform::RecordEffect;
using platform::ToU16;

BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, SECURITY_ATTRIBUTES*,
                    SECURITY_ATTRIBUTES*, BOOL, DWORD, void*, LPCWSTR, STARTUPINFOW*,
                    PROCESS_INFORMATION*) {
  const std::u16string program = ToU16(application);
  const std::u16string arguments = ToU16(commandLine);
  RecordEffect("process " + QuoteForTrace(program) + " " + QuoteForTrace(arguments));
  // The game starts no program but the help viewer.
  if (!platform::EqualIgnoringCase(program, platform::kHelpViewer)) {
    return FALSE;
  }
  // False when the page can't be shown, so that the game can say so.
  const auto request = platform::ParseHelpRequest(arguments);
  platform::HelpViewer* help = CurrentBackend().help;
  if (!request || help == nullptr) {
    return FALSE;
  }
  return help->OpenHelp(request->page, request->topic) ? TRUE : FALSE;
}
