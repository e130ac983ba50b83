// The desktop window's picture on X11, put by the game itself: a picture of
// the device screen at the window's scale (never larger, whatever the size
// of the window), boxes of it handed to the X server as they change, and the
// margins around it painted by the server as the window's background.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Xlib's own types, whose header stays out of the game's (its macros name
// None, Expose and the like).
struct _XDisplay;
struct _XGC;
struct _XImage;

namespace sdl {

class X11Presenter {
 public:
  X11Presenter() = default;
  ~X11Presenter();
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  // Takes over the picture of an SDL window on an X11 desktop of 24-bit
  // true colour. False elsewhere: SDL's window surface serves then.
  bool Open(SDL_Window* window);
  bool IsOpen() const { return display_ != nullptr; }

  // The X connection's file, which the wait for input watches.
  int ConnectionFile() const;
  // Whether Xlib holds events it has read but not handed on.
  bool EventsWaiting() const;
  // Sends the requests Xlib holds, without waiting for an answer: the wait
  // does it before it sleeps, so that what was put is shown.
  void Flush();

  // The picture's memory: 0x00RRGGBB pixels, `pitch` bytes a row.
  struct Picture {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    bool made = false;  // new: none of its pixels are drawn yet
  };
  // The picture of the device screen at a scale, made anew when the scale
  // changes (its pixels are then to be drawn whole). No pixels when no
  // memory could be had.
  Picture PictureAt(int scale);

  // The margins of a window of the size around the picture at (left, top),
  // in the colour (0x00RRGGBB): the window's background, so that the server
  // paints them, here and whenever they are uncovered.
  void PaintMargins(int left, int top, int windowWidth, int windowHeight, std::uint32_t colour);
  // Hands the server the box (x, y, width, height) of the picture, placed
  // with the picture's corner at (left, top) of the window.
  void Put(int x, int y, int width, int height, int left, int top);

 private:
  void FreePicture();

  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
  void* visual_ = nullptr;  // the window's Visual
  int depth_ = 0;
  _XGC* gc_ = nullptr;
  bool sharedMemory_ = false;  // MIT-SHM is offered and works on this desktop
  bool backgroundSet_ = false;
  // The picture: its own image, and one over shared memory when the server
  // can read it there.
  int scale_ = 0;
  _XImage* image_ = nullptr;
  _XImage* sharedImage_ = nullptr;
  void* segmentInfo_ = nullptr;       // the XShmSegmentInfo of sharedImage_
  std::vector<std::uint8_t> memory_;  // the picture when it is not shared
};

}  // namespace sdl
