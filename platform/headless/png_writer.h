// Writing a surface as a PNG file: the headless backend's screenshots.
#pragma once

#include <string>

#include "platform/core/backend.h"

namespace headless {

// Writes the surface as an 8-bit RGB PNG; false when the file can't be written.
bool WritePng(const platform::Surface& surface, const std::string& path);

}  // namespace headless
