// The least a desktop program does to show a frame: the window the game opens, at the same size and
// with the same renderer choice, cleared to the game's background and presented once. The yardstick
// for the game's time to its first frame. Given a number of seconds after the size, it goes on
// presenting that long, a yardstick for the game's memory.
#include <SDL.h>
#include <stdio.h>

int main(int argc, char** argv) {
  int width = 540, height = 960;
  double seconds = 0;
  if (argc > 1 && sscanf(argv[1], "%dx%d", &width, &height) != 2) return 2;
  if (argc > 2 && sscanf(argv[2], "%lf", &seconds) != 1) return 2;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  if (!window) return 1;
  // The game draws in software where there is no graphics device, and so does this under Xvfb.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (!driver || SDL_strcasecmp(driver, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, driver && SDL_strcasecmp(driver, "software") != 0 ? 0 : SDL_RENDERER_SOFTWARE);
  if (!renderer) return 1;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  SDL_SetRenderDrawColor(renderer, 30, 30, 34, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  for (const Uint64 end = SDL_GetTicks64() + (Uint64)(seconds * 1000); SDL_GetTicks64() < end;) {
    while (SDL_PollEvent(&event)) {
    }
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_Delay(16);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
