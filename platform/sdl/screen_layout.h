// Where the device screen sits in the desktop window: scaled by a whole
// factor, nearest-neighbour, centred. Pure arithmetic, no SDL.
#pragma once

#include <algorithm>
#include <optional>

#include "platform/core/backend.h"

namespace sdl {

using platform::kDeviceHeight;
using platform::kDeviceWidth;

struct ScreenLayout {
  int scale = 1;
  int left = 0;  // window pixel of the device screen's left edge (negative when cut)
  int top = 0;
};

struct DevicePoint {
  int x;
  int y;
};

// The largest whole scale at which the device screen fits the window, at
// least 1, and the picture centred in it.
constexpr ScreenLayout LayoutFor(int windowWidth, int windowHeight) {
  const int scale = std::max(1, std::min(windowWidth / kDeviceWidth, windowHeight / kDeviceHeight));
  return ScreenLayout{scale, (windowWidth - kDeviceWidth * scale) / 2,
                      (windowHeight - kDeviceHeight * scale) / 2};
}

// The scale the window opens at: the largest that takes no more than about
// 85% of the desktop's usable height and fits its width, at least 1.
constexpr int DefaultScale(int usableWidth, int usableHeight) {
  return std::max(1, std::min(usableWidth / kDeviceWidth, usableHeight * 85 / 100 / kDeviceHeight));
}

// The largest scale at which the whole device screen fits the desktop's
// usable area, at least 1.
constexpr int LargestScale(int usableWidth, int usableHeight) {
  return std::max(1, std::min(usableWidth / kDeviceWidth, usableHeight / kDeviceHeight));
}

// The device pixel under a window pixel, or nothing outside the picture.
constexpr std::optional<DevicePoint> DevicePointAt(const ScreenLayout& layout, int x, int y) {
  if (x < layout.left || y < layout.top) {
    return std::nullopt;
  }
  const int deviceX = (x - layout.left) / layout.scale;
  const int deviceY = (y - layout.top) / layout.scale;
  if (deviceX >= kDeviceWidth || deviceY >= kDeviceHeight) {
    return std::nullopt;
  }
  return DevicePoint{deviceX, deviceY};
}

// The nearest device pixel to a window pixel, for a stylus lifted outside.
constexpr DevicePoint NearestDevicePoint(const ScreenLayout& layout, int x, int y) {
  const int deviceX = x < layout.left ? 0 : (x - layout.left) / layout.scale;
  const int deviceY = y < layout.top ? 0 : (y - layout.top) / layout.scale;
  return DevicePoint{std::min(deviceX, kDeviceWidth - 1), std::min(deviceY, kDeviceHeight - 1)};
}

// The picture's checks, worked at compile time.
static_assert(LayoutFor(480, 640).scale == 2 && LayoutFor(480, 640).left == 0);
static_assert(LayoutFor(1000, 700).scale == 2 && LayoutFor(1000, 700).left == 260 &&
              LayoutFor(1000, 700).top == 30);
static_assert(LayoutFor(100, 100).scale == 1 && LayoutFor(100, 100).left == -70);
static_assert(DefaultScale(1024, 768) == 2 && DefaultScale(1920, 1080) == 2 &&
              DefaultScale(3840, 2160) == 5 && DefaultScale(800, 300) == 1);
static_assert(LargestScale(1024, 768) == 2 && LargestScale(1920, 1080) == 3 &&
              LargestScale(200, 200) == 1);
static_assert(!DevicePointAt(LayoutFor(1000, 700), 259, 100));
static_assert(DevicePointAt(LayoutFor(1000, 700), 260, 30)->x == 0);
static_assert(DevicePointAt(LayoutFor(1000, 700), 739, 669)->x == 239 &&
              DevicePointAt(LayoutFor(1000, 700), 739, 669)->y == 319);
static_assert(!DevicePointAt(LayoutFor(1000, 700), 740, 100));
static_assert(!DevicePointAt(LayoutFor(1000, 700), 300, 670));

}  // namespace sdl
