#!/usr/bin/env bash
# Memory of a windowed run against a bare window, on a private Xvfb display: peak resident memory
# (the kernel's high-water mark, from /usr/bin/time -v) and the peak proportional set size (PSS,
# /proc/PID/smaps_rollup read every half second, shared libraries counted by their share).
#   game         `tolvu` at 540x960 for SECONDS (default 60): the bot plays chapter 0, then the menu
#   bare window  bench_BareWindow at the same size, presenting for the same time
#
# Usage: bench/memory_figures.sh [BUILD_DIR]   (default build/release; any build with TOLVU_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
seconds=${SECONDS_RUN:-60}
if [ "$build" = build/release ]; then
  cmake --preset release >/dev/null
fi
cmake --build "$build" --target tolvu bench_BareWindow >/dev/null
bin=$build/bin

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=bench/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
start_xvfb memory_figures

# Runs the command under /usr/bin/time and prints "peak RSS in kB, peak PSS in kB". /usr/bin/time
# execs the program, so its child is the program itself.
measure() {
  /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1 &
  local timer=$! pid= peak=0 pss
  for _ in $(seq 100); do pid=$(pgrep -P "$timer" | head -1) && [ -n "$pid" ] && break; sleep 0.01; done
  while kill -0 "$timer" 2>/dev/null; do
    pss=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || true)
    [ -n "$pss" ] && [ "$pss" -gt "$peak" ] && peak=$pss
    sleep 0.5
  done
  wait "$timer" || true
  echo "$(cat "$work/rss") $peak"
}

mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
read -r game_rss game_pss < <(measure "$bin/tolvu" --window 540x960 --data-dir "$work/data" --config-dir "$work/config" \
  --seed 1 --seconds "$seconds" --autoplay chapter=0,levels=20)
read -r bare_rss bare_pss < <(measure "$bin/bench_BareWindow" 540x960 "$seconds")
echo "memory:        game peak RSS $(mb "$game_rss") MB, PSS $(mb "$game_pss") MB; bare window peak RSS" \
     "$(mb "$bare_rss") MB, PSS $(mb "$bare_pss") MB (${seconds} s windowed at 540x960, load $(cut -d' ' -f1 /proc/loadavg))"
