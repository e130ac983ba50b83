// Start-up of the desktop game. The SDL window backend is still to come.
#include <cstdio>

int main() {
  std::fprintf(stderr, "tirvo: the desktop window is not built yet; run `make test` meanwhile.\n");
  return 1;
}
