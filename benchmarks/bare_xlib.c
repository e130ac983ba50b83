/* The floor of the desktop measurements: the least any X11 program does to
 * be a window like the game's, with Xlib alone. It opens a 480 x 640 window,
 * fills it through a shared-memory image (MIT-SHM, else a plain one) and
 * waits. Each key press fills a box of --key-pixels window pixels (the
 * window's width across, as many rows as it takes) with the other colour;
 * Return also starts a clock that fills a box of --tick-pixels once a
 * second, as a running row's clock does.
 *
 *   tirvo-bare-xlib [--key-pixels N] [--tick-pixels N] */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

enum { kWidth = 480, kHeight = 640 };

static Display* display;
static Window window;
static GC gc;
static XImage* image;
static XShmSegmentInfo segment;
static int shared;

static double NowMs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

static int attachFailed;
static int NoteError(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  attachFailed = 1;
  return 0;
}

static void MakeImage(Visual* visual, int depth) {
  if (XShmQueryExtension(display)) {
    image =
        XShmCreateImage(display, visual, (unsigned)depth, ZPixmap, NULL, &segment, kWidth, kHeight);
    if (image != NULL) {
      segment.shmid =
          shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * kHeight, IPC_CREAT | 0600);
      segment.shmaddr = image->data = shmat(segment.shmid, NULL, 0);
      segment.readOnly = True;
      XErrorHandler previous = XSetErrorHandler(NoteError);
      XShmAttach(display, &segment);
      XSync(display, False);
      XSetErrorHandler(previous);
      shmctl(segment.shmid, IPC_RMID, NULL);
      if (!attachFailed) {
        shared = 1;
        return;
      }
      shmdt(segment.shmaddr);
      image->data = NULL;
      XDestroyImage(image);
    }
  }
  char* pixels = calloc((size_t)kWidth * kHeight, 4);
  image =
      XCreateImage(display, visual, (unsigned)depth, ZPixmap, 0, pixels, kWidth, kHeight, 32, 0);
}

/* Fills the first `pixels` window pixels' worth of rows and puts them. */
static void Fill(long pixels, unsigned colour) {
  int rows = (int)((pixels + kWidth - 1) / kWidth);
  if (rows > kHeight) rows = kHeight;
  if (rows <= 0) return;
  for (int y = 0; y < rows; ++y) {
    unsigned* row = (unsigned*)(image->data + (size_t)y * image->bytes_per_line);
    for (int x = 0; x < kWidth; ++x) row[x] = colour;
  }
  if (shared) {
    XShmPutImage(display, window, gc, image, 0, 0, 0, 0, kWidth, (unsigned)rows, False);
    XSync(display, False); /* the memory is not written again before the server has read it */
  } else {
    XPutImage(display, window, gc, image, 0, 0, 0, 0, kWidth, (unsigned)rows);
    XFlush(display);
  }
}

int main(int argc, char** argv) {
  long keyPixels = kWidth * kHeight;
  long tickPixels = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--key-pixels") == 0) keyPixels = atol(argv[i + 1]);
    if (strcmp(argv[i], "--tick-pixels") == 0) tickPixels = atol(argv[i + 1]);
  }
  display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "bare-xlib: no X display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  const int x = (DisplayWidth(display, screen) - kWidth) / 2;
  const int y = (DisplayHeight(display, screen) - kHeight) / 2;
  XSetWindowAttributes attributes;
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask | KeyPressMask;
  window = XCreateWindow(display, RootWindow(display, screen), x, y, kWidth, kHeight, 0, depth,
                         InputOutput, visual, CWBackPixmap | CWEventMask, &attributes);
  XStoreName(display, window, "bare xlib");
  const long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, (const unsigned char*)&pid, 1);
  gc = XCreateGC(display, window, 0, NULL);
  MakeImage(visual, depth);
  XMapWindow(display, window);
  XFlush(display);

  const unsigned colours[2] = {0x183070, 0xE4E8F0};
  int which = 0;
  double nextTick = -1;
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == Expose && event.xexpose.count == 0) {
        Fill(kWidth * kHeight, colours[which]);
      } else if (event.type == KeyPress) {
        which = 1 - which;
        Fill(keyPixels, colours[which]);
        if (XLookupKeysym(&event.xkey, 0) == XK_Return && tickPixels > 0 && nextTick < 0) {
          nextTick = NowMs() + 1000;
        }
      }
    }
    int timeout = -1;
    if (nextTick >= 0) {
      const double left = nextTick - NowMs();
      if (left <= 0) {
        which = 1 - which;
        Fill(tickPixels, colours[which]);
        nextTick += 1000;
        continue;
      }
      timeout = (int)left + 1;
    }
    struct pollfd wait = {ConnectionNumber(display), POLLIN, 0};
    poll(&wait, 1, timeout);
  }
}
