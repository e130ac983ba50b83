/* Measures a desktop program the way a player meets it, in a running X
 * server (a virtual one: the screen starts black and nothing else draws).
 *
 *   tirvo-desktop-probe [options] -- program [arguments]
 *
 * One run: starts the program and prints, on one line of key=value pairs,
 *   first_frame_ms   process start to the first damage of the root window
 *                    whose middle row, read back, is not all black (damage
 *                    reported before the start is dropped);
 *   first_frame_cpu_ms  CPU time the program had used by then, all threads
 *                    (less at the mercy of other programs than the time);
 *   idle1_cpu_ms,    CPU time and thread wake-ups (context switches of all
 *   idle1_wakeups    its threads) over the idle seconds after the first
 *                    frame, with nothing pressed;
 *   key_ms           median time from an XTest key press to the first damage
 *                    of the screen, over the keys of --keys;
 *   idle2_cpu_ms,    the same over the idle seconds that start --settle-ms
 *   idle2_wakeups    after the keys of --then (whether the screen is still
 *                    or a clock ticks on it);
 *   threads          threads at the end;
 *   hwm_kib          peak resident memory (VmHWM) at the end;
 *   shared_objects   shared objects mapped at the end.
 * The program is then ended with SIGTERM.
 *
 * Options: --idle-seconds N (default 10), --settle-ms N (quiet time before
 * each idle measurement, default 1500), --keys K,K,... (key names as X
 * knows them, e.g. Tab), --then K,K,... */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxKeys = 64 };

static Display* display;
static Window root;
static int damageBase;

static double NowMs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

/* The next damaged rectangle of the screen, or 0 when none comes by the
 * deadline. */
static int NextDamage(double deadline, XRectangle* area, double* when) {
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == damageBase + XDamageNotify) {
        *when = NowMs();
        *area = ((XDamageNotifyEvent*)&event)->area;
        return 1;
      }
    }
    const double left = deadline - NowMs();
    if (left <= 0) {
      return 0;
    }
    struct pollfd wait = {ConnectionNumber(display), POLLIN, 0};
    poll(&wait, 1, (int)left + 1);
  }
}

/* Takes in every damage report for a while, still or not (a clock that
 * ticks keeps the screen changing). */
static void DrainFor(double ms) {
  const double deadline = NowMs() + ms;
  XRectangle area;
  double when;
  while (NextDamage(deadline, &area, &when)) {
  }
}

/* Takes in every damage report until the screen has been still for a while. */
static void Drain(double quietMs) {
  XRectangle area;
  double when;
  while (NextDamage(NowMs() + quietMs, &area, &when)) {
  }
}

/* Whether the middle row of a damaged box holds a pixel that is not black:
 * one row is read back, not the box. A picture of the game (or a window
 * filled with one colour) is lit there. */
static int AnyLit(const XRectangle* area) {
  XImage* image = XGetImage(display, root, area->x, area->y + area->height / 2, area->width, 1,
                            AllPlanes, ZPixmap);
  if (image == NULL) {
    return 0;
  }
  int lit = 0;
  if (image->bits_per_pixel == 32) {
    const unsigned* row = (const unsigned*)image->data;
    for (int x = 0; x < image->width && !lit; ++x) lit = (row[x] & 0xFFFFFF) != 0;
  } else {
    for (int x = 0; x < image->width && !lit; ++x) lit = (XGetPixel(image, x, 0) & 0xFFFFFF) != 0;
  }
  XDestroyImage(image);
  return lit;
}

/* Shared objects mapped into the process. */
static int SharedObjects(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/maps", (int)pid);
  FILE* maps = fopen(path, "r");
  if (maps == NULL) {
    return -1;
  }
  char seen[256][256];
  int count = 0;
  char line[512];
  while (fgets(line, sizeof line, maps) != NULL) {
    char* name = strchr(line, '/');
    if (name == NULL || strstr(name, ".so") == NULL) {
      continue;
    }
    name[strcspn(name, "\n")] = '\0';
    int known = 0;
    for (int i = 0; i < count && !known; ++i) known = strcmp(seen[i], name) == 0;
    if (!known && count < 256) {
      snprintf(seen[count++], sizeof seen[0], "%s", name);
    }
  }
  fclose(maps);
  return count;
}

/* CPU time of the whole process in milliseconds, all threads. */
static double CpuMs(pid_t pid) {
  clockid_t clock;
  struct timespec used;
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) {
    return -1;
  }
  return used.tv_sec * 1000.0 + used.tv_nsec / 1e6;
}

/* Context switches of every thread, and how many threads there are. */
static long Switches(pid_t pid, int* threads) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
  DIR* tasks = opendir(path);
  long total = 0;
  *threads = 0;
  if (tasks == NULL) {
    return -1;
  }
  struct dirent* entry;
  while ((entry = readdir(tasks)) != NULL) {
    if (entry->d_name[0] == '.') {
      continue;
    }
    char file[320];
    snprintf(file, sizeof file, "/proc/%d/task/%s/status", (int)pid, entry->d_name);
    FILE* status = fopen(file, "r");
    if (status == NULL) {
      continue;
    }
    ++*threads;
    char line[256];
    while (fgets(line, sizeof line, status) != NULL) {
      long count = 0;
      if (sscanf(line, "voluntary_ctxt_switches: %ld", &count) == 1 ||
          sscanf(line, "nonvoluntary_ctxt_switches: %ld", &count) == 1) {
        total += count;
      }
    }
    fclose(status);
  }
  closedir(tasks);
  return total;
}

static long PeakKib(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* status = fopen(path, "r");
  if (status == NULL) {
    return -1;
  }
  char line[256];
  long kib = -1;
  while (fgets(line, sizeof line, status) != NULL) {
    if (sscanf(line, "VmHWM: %ld", &kib) == 1) {
      break;
    }
  }
  fclose(status);
  return kib;
}

/* The program's top-level window: the one whose _NET_WM_PID is the pid. */
static Window WindowOf(pid_t pid) {
  const Atom property = XInternAtom(display, "_NET_WM_PID", False);
  Window rootBack;
  Window parent;
  Window* children = NULL;
  unsigned count = 0;
  Window found = None;
  if (!XQueryTree(display, root, &rootBack, &parent, &children, &count)) {
    return None;
  }
  for (unsigned i = 0; i < count && found == None; ++i) {
    Atom type;
    int format;
    unsigned long items;
    unsigned long after;
    unsigned char* data = NULL;
    if (XGetWindowProperty(display, children[i], property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data != NULL) {
      if (items == 1 && (pid_t) * (unsigned long*)data == pid) {
        found = children[i];
      }
      XFree(data);
    }
  }
  XFree(children);
  return found;
}

/* Key names separated by commas into key codes; the count. */
static int ParseKeys(char* names, KeyCode* codes) {
  int count = 0;
  for (char* name = strtok(names, ","); name != NULL && count < kMaxKeys;
       name = strtok(NULL, ",")) {
    const KeySym symbol = XStringToKeysym(name);
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (code == 0) {
      fprintf(stderr, "desktop-probe: no key named %s\n", name);
      exit(2);
    }
    codes[count++] = code;
  }
  return count;
}

/* Presses and lets go of a key; the milliseconds until the screen changed,
 * or -1 when it did not within two seconds. */
static double PressKey(KeyCode code) {
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XFlush(display);
  const double pressed = NowMs();
  XRectangle area;
  double when = 0;
  const int changed = NextDamage(pressed + 2000, &area, &when);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XFlush(display);
  Drain(250);
  return changed ? when - pressed : -1;
}

static int CompareDoubles(const void* a, const void* b) {
  const double x = *(const double*)a;
  const double y = *(const double*)b;
  return (x > y) - (x < y);
}

static void MeasureIdle(pid_t pid, int seconds, double* cpuMs, long* wakeups) {
  int threads = 0;
  const double cpuBefore = CpuMs(pid);
  const long switchesBefore = Switches(pid, &threads);
  sleep((unsigned)seconds);
  *cpuMs = CpuMs(pid) - cpuBefore;
  *wakeups = Switches(pid, &threads) - switchesBefore;
}

int main(int argc, char** argv) {
  int idleSeconds = 10;
  double settleMs = 1500;
  char* keys = NULL;
  char* then = NULL;
  int first = 1;
  for (; first < argc; ++first) {
    if (strcmp(argv[first], "--") == 0) {
      ++first;
      break;
    }
    if (first + 1 >= argc) {
      break;
    }
    if (strcmp(argv[first], "--idle-seconds") == 0) {
      idleSeconds = atoi(argv[++first]);
    } else if (strcmp(argv[first], "--settle-ms") == 0) {
      settleMs = atof(argv[++first]);
    } else if (strcmp(argv[first], "--keys") == 0) {
      keys = argv[++first];
    } else if (strcmp(argv[first], "--then") == 0) {
      then = argv[++first];
    } else {
      break;
    }
  }
  if (first >= argc) {
    fprintf(stderr,
            "usage: %s [--idle-seconds N] [--settle-ms N] [--keys K,...] [--then K,...] "
            "-- program [arguments]\n",
            argv[0]);
    return 2;
  }

  display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "desktop-probe: no X display\n");
    return 2;
  }
  int errorBase = 0;
  int ignored = 0;
  if (!XDamageQueryExtension(display, &damageBase, &errorBase) ||
      !XTestQueryExtension(display, &ignored, &ignored, &ignored, &ignored)) {
    fprintf(stderr, "desktop-probe: the X server lacks DAMAGE or XTEST\n");
    return 2;
  }
  root = DefaultRootWindow(display);
  KeyCode keyCodes[kMaxKeys];
  KeyCode thenCodes[kMaxKeys];
  const int keyCount = keys != NULL ? ParseKeys(keys, keyCodes) : 0;
  const int thenCount = then != NULL ? ParseKeys(then, thenCodes) : 0;

  XDamageCreate(display, root, XDamageReportRawRectangles);
  XSync(display, False);
  Drain(100);
  /* Damage the server reported before the clock starts (what is left of an
   * earlier program going) is dropped, unread. */
  XSync(display, True);

  const double start = NowMs();
  const pid_t pid = fork();
  if (pid < 0) {
    perror("desktop-probe: fork");
    return 2;
  }
  if (pid == 0) {
    execvp(argv[first], argv + first);
    perror("desktop-probe: cannot start the program");
    _exit(127);
  }

  double firstFrame = -1;
  double firstFrameCpu = -1;
  XRectangle area;
  double when = 0;
  while (NextDamage(start + 20000, &area, &when)) {
    /* The program's CPU as the damage is seen, before the probe reads back. */
    const double cpu = CpuMs(pid);
    if (AnyLit(&area)) {
      firstFrame = when - start;
      firstFrameCpu = cpu;
      break;
    }
  }
  int status = 0;
  if (firstFrame < 0 || waitpid(pid, &status, WNOHANG) != 0) {
    fprintf(stderr, "desktop-probe: the program showed nothing\n");
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    return 1;
  }

  Drain(settleMs);
  const Window window = WindowOf(pid);
  if (window != None) {
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
  }
  Drain(100);
  double idle1Cpu = 0;
  long idle1Wakeups = 0;
  MeasureIdle(pid, idleSeconds, &idle1Cpu, &idle1Wakeups);

  double times[kMaxKeys];
  int timed = 0;
  for (int i = 0; i < keyCount; ++i) {
    const double ms = PressKey(keyCodes[i]);
    if (ms >= 0) {
      times[timed++] = ms;
    }
  }
  qsort(times, (size_t)timed, sizeof times[0], CompareDoubles);
  const double keyMs =
      timed == 0 ? -1
                 : (timed % 2 ? times[timed / 2] : (times[timed / 2 - 1] + times[timed / 2]) / 2);

  for (int i = 0; i < thenCount; ++i) {
    PressKey(thenCodes[i]);
  }
  DrainFor(settleMs);
  double idle2Cpu = 0;
  long idle2Wakeups = 0;
  MeasureIdle(pid, idleSeconds, &idle2Cpu, &idle2Wakeups);

  int threads = 0;
  Switches(pid, &threads);
  const long peak = PeakKib(pid);
  const int objects = SharedObjects(pid);
  printf(
      "first_frame_ms=%.1f first_frame_cpu_ms=%.1f idle1_cpu_ms=%.2f idle1_wakeups=%ld key_ms=%.2f "
      "keys_seen=%d/%d "
      "idle2_cpu_ms=%.2f idle2_wakeups=%ld threads=%d hwm_kib=%ld shared_objects=%d\n",
      firstFrame, firstFrameCpu, idle1Cpu, idle1Wakeups, keyMs, timed, keyCount, idle2Cpu,
      idle2Wakeups, threads, peak, objects);
  fflush(stdout);
  kill(pid, SIGTERM);
  waitpid(pid, &status, 0);
  XSync(display, False);
  Drain(200);
  XCloseDisplay(display);
  return 0;
}
