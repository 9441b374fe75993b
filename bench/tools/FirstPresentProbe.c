// Preloaded into a program by first_present: notes the moment its first SDL_RenderPresent returns
// (the monotonic clock, in nanoseconds) on the descriptor named by FIRST_PRESENT_FD.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*) = NULL;
  static int told = 0;
  if (!real) {
    // POSIX guarantees that a symbol's address converts to a function pointer; ISO C does not.
    void* symbol = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    memcpy(&real, &symbol, sizeof real);
  }
  real(renderer);
  if (told) return;
  told = 1;
  const char* fd = getenv("FIRST_PRESENT_FD");
  if (!fd) return;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const int64_t ns = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
  if (write(atoi(fd), &ns, sizeof ns) != (ssize_t)sizeof ns) return;
  close(atoi(fd));
}
