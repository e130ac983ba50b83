/* The yardstick for the desktop measurements: the least an SDL program can
 * do to be a window like the game's. It opens a 480 x 640 window, fills it
 * through the window's own surface (SDL's software path, no graphics
 * driver), and waits; each key press fills it with the other colour, so that
 * a key's way to the screen can be timed. */
#define SDL_MAIN_HANDLED
#include <SDL.h>

static void Fill(SDL_Window* window, int which) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == NULL) {
    return;
  }
  const Uint32 colour = which == 0 ? SDL_MapRGB(surface->format, 24, 48, 112)
                                   : SDL_MapRGB(surface->format, 228, 232, 240);
  SDL_FillRect(surface, NULL, colour);
  SDL_UpdateWindowSurface(window);
}

int main(void) {
  SDL_SetMainReady();
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Log("cannot start SDL: %s", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 640, 0);
  if (window == NULL) {
    SDL_Log("cannot open a window: %s", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  int which = 0;
  Fill(window, which);
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0) {
    if (event.type == SDL_QUIT) {
      break;
    }
    if (event.type == SDL_KEYDOWN) {
      which = 1 - which;
      Fill(window, which);
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      Fill(window, which);
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
