// A stand-in for speech-dispatcher, for the desktop check: it listens on a
// Unix socket of its own, answers the text protocol (SSIP) as the service
// would, says nothing, and writes to a log what each client sent, a line a
// command and a line a text to speak ("SPEAK: TEXT").
//   ssip-standin SOCKET LOG
// Runs until it is terminated.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool Send(int client, const std::string& text) {
  const std::string line = text + "\r\n";
  return write(client, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

// Reads one line without its CR LF; false at the end of the connection.
bool ReadLine(int client, std::string& pending, std::string& line) {
  for (;;) {
    const auto end = pending.find('\n');
    if (end != std::string::npos) {
      line = pending.substr(0, end);
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      pending.erase(0, end + 1);
      return true;
    }
    char buffer[4096];
    const ssize_t got = read(client, buffer, sizeof buffer);
    if (got <= 0) {
      return false;
    }
    pending.append(buffer, static_cast<std::size_t>(got));
  }
}

// A command in capitals: the protocol's commands take any case.
std::string Upper(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

void Serve(int client, std::FILE* log) {
  std::string pending;
  std::string line;
  int messages = 0;
  while (ReadLine(client, pending, line)) {
    line = Upper(line);
    std::fprintf(log, "%s\n", line.c_str());
    std::fflush(log);
    if (line == "SPEAK") {
      Send(client, "230 OK RECEIVING DATA");
      std::string text;
      while (ReadLine(client, pending, line) && line != ".") {
        // A line of the text that begins with a dot has it doubled.
        text += (text.empty() ? "" : " ") + (line.rfind("..", 0) == 0 ? line.substr(1) : line);
      }
      std::fprintf(log, "SPEAK: %s\n", text.c_str());
      std::fflush(log);
      Send(client, "225-" + std::to_string(++messages));
      Send(client, "225 OK MESSAGE QUEUED");
    } else if (line == "QUIT") {
      Send(client, "231 HAPPY HACKING");
      return;
    } else if (line.rfind("CANCEL", 0) == 0) {
      Send(client, "210 OK CANCELED");
    } else if (line.rfind("SET SELF CLIENT_NAME", 0) == 0) {
      Send(client, "208 OK CLIENT NAME SET");
    } else {
      Send(client, "200 OK");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ssip-standin SOCKET LOG\n");
    return 2;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (std::strlen(argv[1]) >= sizeof address.sun_path) {
    std::fprintf(stderr, "ssip-standin: the socket's path is too long\n");
    return 2;
  }
  std::strcpy(address.sun_path, argv[1]);
  std::FILE* log = std::fopen(argv[2], "a");
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  unlink(argv[1]);
  if (log == nullptr || listener < 0 ||
      bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 4) != 0) {
    std::perror("ssip-standin");
    return 1;
  }
  for (;;) {
    const int client = accept(listener, nullptr, nullptr);
    if (client < 0) {
      continue;
    }
    Serve(client, log);
    close(client);
  }
}
