// A file's path as a box shows it: broken into lines that fit the box.
#pragma once

#include "platform/include/types.h"

// Characters of a line of a box, about.
constexpr int BOX_LINE_CHARACTERS = 30;

// Copies the path into text with a line feed after each "/" beyond which the
// next part of the path would make the line longer than a box's line. text
// has room for twice the path's characters and a terminator. Returns the
// characters written, without the terminator.
int CopyPathInLines(WCHAR* text, LPCWSTR path);
