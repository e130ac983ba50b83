// tirvo-script: runs the game on the headless backend from a script.
#include <cstdio>

int main() {
  std::fprintf(stderr, "tirvo-script: scripts are not supported yet.\n");
  return 2;
}
