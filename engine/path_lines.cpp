// A file's path as a box shows it: broken into lines that fit the box.
#include "engine/path_lines.h"

int CopyPathInLines(WCHAR* text, LPCWSTR path) {
  int written = 0;
  int lineLength = 0;
  for (int i = 0; path[i] != 0; ++i) {
    text[written++] = path[i];
    lineLength += 1;
    if (path[i] != u'/') {
      continue;
    }
    int next = 0;
    while (path[i + 1 + next] != 0 && path[i + 1 + next] != u'/') {
      ++next;
    }
    if (lineLength + next > BOX_LINE_CHARACTERS) {
      text[written++] = u'\n';
      lineLength = 0;
    }
  }
  text[written] = 0;
  return written;
}
