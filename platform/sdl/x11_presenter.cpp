// The picture put through Xlib: small boxes travel in the request itself and
// need no answer; large ones go through shared memory, where the server must
// have read them before the picture is drawn again.
#include "platform/sdl/x11_presenter.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>

namespace sdl {

namespace {

// Boxes of at least this many bytes go through shared memory: below it,
// copying them into the request costs less than the round trip that must
// follow a put from shared memory.
constexpr std::size_t kSharedPutBytes = 64 * 1024;

bool attachFailed = false;

int NoteAttachError(Display*, XErrorEvent*) {
  attachFailed = true;
  return 0;
}

}  // namespace

X11Presenter::~X11Presenter() {
  if (display_ == nullptr) {
    return;
  }
  FreePicture();
  XFreeGC(display_, gc_);
}

bool X11Presenter::Open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) {
    return false;
  }
  // The device screen's pixels are 0x00RRGGBB words: a visual that takes
  // them as they are, in the byte order of this machine.
  const Visual* visual = attributes.visual;
  const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  if ((attributes.depth != 24 && attributes.depth != 32) || visual->red_mask != 0xFF0000 ||
      visual->green_mask != 0x00FF00 || visual->blue_mask != 0x0000FF ||
      ImageByteOrder(display) != hostOrder) {
    return false;
  }
  display_ = display;
  window_ = info.info.x11.window;
  visual_ = attributes.visual;
  depth_ = attributes.depth;
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  // Shared memory only where the server is on this machine and takes it.
  sharedMemory_ = XShmQueryExtension(display_) == True;
  return true;
}

int X11Presenter::ConnectionFile() const { return ConnectionNumber(display_); }

bool X11Presenter::EventsWaiting() const { return XEventsQueued(display_, QueuedAlready) > 0; }

void X11Presenter::Flush() { XFlush(display_); }

void X11Presenter::FreePicture() {
  if (sharedImage_ != nullptr) {
    auto* segment = static_cast<XShmSegmentInfo*>(segmentInfo_);
    XShmDetach(display_, segment);
    XSync(display_, False);
    sharedImage_->data = nullptr;
    XDestroyImage(sharedImage_);
    sharedImage_ = nullptr;
    shmdt(segment->shmaddr);
    delete segment;
    segmentInfo_ = nullptr;
  }
  if (image_ != nullptr) {
    image_->data = nullptr;  // the memory is the presenter's, not Xlib's
    XDestroyImage(image_);
    image_ = nullptr;
  }
  memory_ = {};
  scale_ = 0;
}

X11Presenter::Picture X11Presenter::PictureAt(int scale) {
  if (scale == scale_ && image_ != nullptr) {
    return Picture{reinterpret_cast<std::uint8_t*>(image_->data), image_->bytes_per_line,
                   image_->width, image_->height};
  }
  FreePicture();
  const int width = 240 * scale;
  const int height = 320 * scale;
  const int pitch = width * 4;
  const std::size_t bytes = static_cast<std::size_t>(pitch) * height;
  char* pixels = nullptr;
  if (sharedMemory_) {
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* address = id >= 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (address != reinterpret_cast<void*>(-1)) {
      auto* segment = new XShmSegmentInfo{};
      segment->shmid = id;
      segment->shmaddr = static_cast<char*>(address);
      segment->readOnly = True;
      // The server may refuse to attach (a desktop on another machine): its
      // error is caught here, and the picture stays in the game's memory.
      attachFailed = false;
      XSync(display_, False);
      XErrorHandler previous = XSetErrorHandler(NoteAttachError);
      XShmAttach(display_, segment);
      XSync(display_, False);
      XSetErrorHandler(previous);
      if (!attachFailed) {
        sharedImage_ = XShmCreateImage(
            display_, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap,
            segment->shmaddr, segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
      }
      if (sharedImage_ != nullptr && sharedImage_->bytes_per_line == pitch) {
        segmentInfo_ = segment;
        pixels = segment->shmaddr;
      } else {
        if (sharedImage_ != nullptr) {
          sharedImage_->data = nullptr;
          XDestroyImage(sharedImage_);
          sharedImage_ = nullptr;
        }
        if (!attachFailed) {
          XShmDetach(display_, segment);
          XSync(display_, False);
        }
        shmdt(address);
        delete segment;
        sharedMemory_ = false;
      }
    } else {
      sharedMemory_ = false;
    }
    // Freed by the system once both sides have let go of it.
    if (id >= 0) {
      shmctl(id, IPC_RMID, nullptr);
    }
  }
  if (pixels == nullptr) {
    memory_.assign(bytes, 0);
    pixels = reinterpret_cast<char*>(memory_.data());
  }
  image_ = XCreateImage(display_, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_),
                        ZPixmap, 0, pixels, static_cast<unsigned>(width),
                        static_cast<unsigned>(height), 32, pitch);
  if (image_ == nullptr || image_->bits_per_pixel != 32) {
    FreePicture();
    return Picture{};
  }
  scale_ = scale;
  return Picture{reinterpret_cast<std::uint8_t*>(pixels), pitch, width, height, true};
}

void X11Presenter::PaintMargins(int left, int top, int windowWidth, int windowHeight,
                                std::uint32_t colour) {
  const bool margins =
      left > 0 || top > 0 || left + 240 * scale_ < windowWidth || top + 320 * scale_ < windowHeight;
  // Only a window larger than the picture has a background: one the
  // picture covers has none, so that nothing is painted before the picture.
  if (margins != backgroundSet_) {
    if (margins) {
      XSetWindowBackground(display_, window_, colour);
    } else {
      XSetWindowBackgroundPixmap(display_, window_, None);
    }
    backgroundSet_ = margins;
  }
  if (!margins) {
    return;
  }
  const int right = left + 240 * scale_;
  const int bottom = top + 320 * scale_;
  const auto clear = [this](int x, int y, int width, int height) {
    if (width > 0 && height > 0) {
      XClearArea(display_, window_, x, y, static_cast<unsigned>(width),
                 static_cast<unsigned>(height), False);
    }
  };
  clear(0, 0, windowWidth, top);
  clear(0, bottom, windowWidth, windowHeight - bottom);
  clear(0, top, left, bottom - top);
  clear(right, top, windowWidth - right, bottom - top);
}

void X11Presenter::Put(int x, int y, int width, int height, int left, int top) {
  if (image_ == nullptr || width <= 0 || height <= 0) {
    return;
  }
  const auto w = static_cast<unsigned>(width);
  const auto h = static_cast<unsigned>(height);
  if (sharedImage_ != nullptr && static_cast<std::size_t>(width) * height * 4 >= kSharedPutBytes) {
    XShmPutImage(display_, window_, gc_, sharedImage_, x, y, left + x, top + y, w, h, False);
    // The server reads the memory when it gets to the request: the picture
    // is not drawn into again before it has.
    XSync(display_, False);
    return;
  }
  // Sent by the flush before the next wait, with whatever else the loop
  // asked of the server until then.
  XPutImage(display_, window_, gc_, image_, x, y, left + x, top + y, w, h);
}

}  // namespace sdl
