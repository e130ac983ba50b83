/* Preloaded into a build of the desktop game made with -finstrument-functions
 * (scripts/trace-key-path). Once SIGUSR1 has armed it, it records every
 * function of the game's own code that runs on the main thread from the
 * moment SDL hands the game a key-down event of a letter until the game hands
 * SDL the next frame: each function entered, and each caller that resumes when
 * a callee returns. Written to $KEY_PATH_OUT as "ADDRESS BASE" lines, in the
 * order they first ran. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#define MOST 100000
#define DEEPEST 4096

static volatile sig_atomic_t armed;
static __thread int recording;
static int done;
static void* ran[MOST];
static int ranCount;
static __thread void* stack[DEEPEST];
static __thread int depth;

static void Note(void* function) {
  for (int i = 0; i < ranCount; ++i) {
    if (ran[i] == function) return;
  }
  if (ranCount < MOST) ran[ranCount++] = function;
}

void __cyg_profile_func_enter(void* function, void* site) {
  (void)site;
  if (depth < DEEPEST) stack[depth] = function;
  ++depth;
  if (recording) Note(function);
}

void __cyg_profile_func_exit(void* function, void* site) {
  (void)function;
  (void)site;
  if (depth > 0) --depth;
  if (recording && depth > 0 && depth <= DEEPEST) Note(stack[depth - 1]);
}

static void Arm(int signal) {
  (void)signal;
  armed = 1;
}

__attribute__((constructor)) static void Start(void) { signal(SIGUSR1, Arm); }

static void Write(void) {
  const char* path = getenv("KEY_PATH_OUT");
  FILE* out = path != NULL ? fopen(path, "w") : NULL;
  if (out == NULL) return;
  for (int i = 0; i < ranCount; ++i) {
    Dl_info info;
    uintptr_t base = 0;
    if (dladdr(ran[i], &info) != 0) base = (uintptr_t)info.dli_fbase;
    fprintf(out, "%#lx %#lx\n", (unsigned long)(uintptr_t)ran[i], (unsigned long)base);
  }
  fclose(out);
}

static int IsLetterKey(const SDL_Event* event) {
  return event->type == SDL_KEYDOWN && event->key.keysym.sym >= SDLK_a &&
         event->key.keysym.sym <= SDLK_z && event->key.repeat == 0;
}

static void Read(int got, const SDL_Event* event) {
  if (armed && !done && !recording && got == 1 && event != NULL && IsLetterKey(event)) {
    recording = 1;
  }
}

static void Shown(void) {
  if (recording) {
    recording = 0;
    done = 1;
    Write();
  }
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

int SDL_PollEvent(SDL_Event* event) {
  const int got = NEXT(SDL_PollEvent)(event);
  Read(got, event);
  return got;
}

int SDL_WaitEvent(SDL_Event* event) {
  const int got = NEXT(SDL_WaitEvent)(event);
  Read(got, event);
  return got;
}

int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
  const int got = NEXT(SDL_WaitEventTimeout)(event, timeout);
  Read(got, event);
  return got;
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  Shown();
  return NEXT(SDL_UpdateWindowSurface)(window);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  Shown();
  return NEXT(SDL_UpdateWindowSurfaceRects)(window, rects, count);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  Shown();
  NEXT(SDL_RenderPresent)(renderer);
}
