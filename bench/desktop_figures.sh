#!/usr/bin/env bash
# Whole-process figures of the desktop game, measured on a private Xvfb display so that they do not
# depend on the desktop the script runs in:
#   first frame   the time from process start to the first presented frame, as the sum of two medians
#                 of RUNS runs: loading and starting the program (`tolvu --help`, start to exit) and
#                 the part from asking for the window to the first present, which the game logs. The
#                 wall time of a whole `tolvu --frames 1` is no measure of it: after the first frame
#                 the game opens the sound card, which without one waits up to 0.1 s for SDL.
#   frame         one frame of the board drawn by SDL's software renderer at 540x960 (bench_Desktop)
#   memory        peak resident memory of a one-minute windowed run in which the bot plays chapter 0
#
# Usage: bench/desktop_figures.sh [BUILD_DIR]
#   BUILD_DIR defaults to build/release, configured with the release preset; any optimised build
#   with TOLVU_BENCH=ON will do. RUNS (default 15) and SECONDS_OF_PLAY (default 60) may be set.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
runs=${RUNS:-15}
play=${SECONDS_OF_PLAY:-60}
if [ "$build" = build/release ]; then
  cmake --preset release >/dev/null
fi
cmake --build "$build" --target tolvu bench_Desktop >/dev/null
tolvu=$build/bin/tolvu

for tool in Xvfb /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "desktop_figures: $tool is missing (Debian packages xvfb, time)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "desktop_figures: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
game=("$tolvu" --data-dir "$work/data" --config-dir "$work/config" --seed 1)

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

"${game[@]}" --frames 1 >/dev/null 2>&1  # warms the file cache
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "${game[@]}" --help >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000)) >>"$work/load"
  "${game[@]}" --frames 1 >/dev/null 2>"$work/log"
  sed -n 's/.*first frame presented \([0-9]*\) ms.*/\1/p' "$work/log" >>"$work/window"
done
renderer=$(sed -n 's/.*SDL: \(.* renderer.*\)$/\1/p' "$work/log" | head -1)
load=$(median <"$work/load")
window=$(median <"$work/window")

frame=$("$build/bin/bench_Desktop" --benchmark_filter='BM_SoftwareFrame540x960' --benchmark_repetitions=5 \
          --benchmark_report_aggregates_only=true 2>/dev/null | awk '/_median/ {printf "%s %s (%s) ", $2, $3, $NF}')

/usr/bin/time -v "${game[@]}" --seconds "$play" --autoplay chapter=0 >/dev/null 2>"$work/time"
peak=$(sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' "$work/time")

echo "renderer:      $renderer"
echo "first frame:   $(awk -v l="$load" -v w="$window" 'BEGIN {printf "%.0f", l / 1000 + w}') ms from process start" \
     "= $(awk -v l="$load" 'BEGIN {printf "%.0f", l / 1000}') ms to load and start" \
     "+ $window ms from asking for the window to the first present (medians of $runs)"
echo "frame:         $frame(median of 5, software renderer, 540x960)"
echo "memory:        $((peak / 1024)) MB peak resident over ${play} s of windowed play"
