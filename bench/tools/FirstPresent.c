// first_present PROBE COMMAND [ARGS...]: runs the command with the probe preloaded and prints the
// milliseconds from just before it was started to the return of its first SDL_RenderPresent. Exits
// 1 when the command never presented.
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: first_present PROBE COMMAND [ARGS...]\n");
    return 2;
  }
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return 1;
  char fd[16];
  snprintf(fd, sizeof fd, "%d", ends[1]);
  setenv("FIRST_PRESENT_FD", fd, 1);
  setenv("LD_PRELOAD", argv[1], 1);
  // The write end goes to the child; the read end stays here.
  fcntl(ends[1], F_SETFD, 0);
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[2], NULL, NULL, argv + 2, environ) != 0) {
    perror("first_present");
    return 1;
  }
  close(ends[1]);
  int64_t presented = 0;
  const ssize_t got = read(ends[0], &presented, sizeof presented);
  int status = 0;
  waitpid(child, &status, 0);
  if (got != (ssize_t)sizeof presented) {
    fprintf(stderr, "first_present: %s never presented a frame\n", argv[2]);
    return 1;
  }
  const int64_t began = (int64_t)start.tv_sec * 1000000000 + start.tv_nsec;
  printf("%.2f\n", (double)(presented - began) / 1e6);
  return 0;
}
