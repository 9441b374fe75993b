#!/usr/bin/env bash
# Whole-process figures of the desktop game, measured on a private Xvfb display so that they do not
# depend on the desktop the script runs in. Every figure is the median and the range of several runs
# of the one build given.
#   first frame  the time from starting a program to the return of its first SDL_RenderPresent, for
#                the game (`tolvu --frames 1`) and for bench_BareWindow (the same window cleared and
#                presented once), started in turn RUNS times each (first_present with its probe)
#   frames       whole windowed runs in which the bot plays chapter 0 and chapter 11, PLAYS runs each:
#                median, 99th percentile and worst frame time (one frame's start to the next's, what a
#                player sees), as the game logs them at its end
#   idle         the share of one core the game takes while its first screen, the chapter menu,
#                waits for a tap, over IDLE_SECONDS (nothing moves and nothing is touched)
#   two cores    the first frame again, game and bare window both started under `taskset -c 0,1`
#   switches     windowed runs through the language panel and twelve language switches, then the
#                level panel (PLAYS runs): median, 99th percentile and worst frame time
#   draw         one frame of the board drawn by SDL's software renderer at 540x960, and at
#                1080x1920 the board and the level panel over its dim (bench_Desktop)
#   progress     a 0.9 MB progress record read by our reader against Mono's BinaryFormatter
#                (bench_Progress), how many times faster
#   load         the machine's load average (/proc/loadavg) at the start and the end of each part
#   memory       peak resident memory of the windowed run of chapter 0; then bench/memory_figures.sh
#                gives peak RSS and PSS of a minute's run beside the bare window's
#
# Usage: bench/desktop_figures.sh [BUILD_DIR]
#   BUILD_DIR defaults to build/release, configured with the release preset; any optimised build
#   with TOLVU_BENCH=ON will do. RUNS (default 15), PLAYS (3), LEVELS (20, a whole chapter),
#   IDLE_SECONDS (60) and PAUSE (0.3, the seconds before each start of the first frame) may be set;
#   SMOKE=1 is a quick check that all of it runs (5 runs, 2 plays of 2 levels, 5 s idle).
#   COMPARE=OTHER_BUILD_DIR starts that build's game too in each round of the first frame, to
#   compare two builds in one series.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
if [ "${SMOKE:-0}" = 1 ]; then
  runs=${RUNS:-5} plays=${PLAYS:-2} levels=${LEVELS:-2} idle=${IDLE_SECONDS:-5}
else
  runs=${RUNS:-15} plays=${PLAYS:-3} levels=${LEVELS:-20} idle=${IDLE_SECONDS:-60}
fi
if [ "$build" = build/release ]; then
  cmake --preset release >/dev/null
fi
cmake --build "$build" --target tolvu bench_Desktop bench_Progress bench_BareWindow first_present first_present_probe \
  >/dev/null
bin=$build/bin
tolvu=$bin/tolvu

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=bench/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
start_xvfb desktop_figures

# A fresh data and settings folder for each run, so that every run starts alike.
run_game() {
  local dir
  dir=$(mktemp -d -p "$work")
  "$tolvu" --data-dir "$dir/data" --config-dir "$dir/config" --seed 1 "$@"
}

# "median (lowest to highest)" of the numbers on standard input.
stats() {
  sort -g | awk '{v[NR] = $1} END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.1f (%.1f to %.1f)", m, v[1], v[NR]
  }'
}
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# First frame, side by side: the game and the bare window in turn, after one warm-up run of each.
# Each starts on an idle display, as a player's does: the X server takes a while to be done with
# the program before, and a program started at once waits for it (the bare window the most, its
# whole start being X's).
probe=$bin/first_present_probe.so
pause=${PAUSE:-0.3}
load() { cut -d' ' -f1 /proc/loadavg; }
# first_frames SUFFIX [COMMAND PREFIX...]: RUNS rounds of the bare window and the game in turn.
first_frames() {
  local suffix=$1 dir
  shift
  "$@" "$bin/bench_BareWindow"
  run_game --frames 1 >/dev/null 2>&1
  for _ in $(seq "$runs"); do
    sleep "$pause"
    "$@" "$bin/first_present" "$probe" "$bin/bench_BareWindow" >>"$work/bare$suffix"
    dir=$(mktemp -d -p "$work")
    sleep "$pause"
    "$@" "$bin/first_present" "$probe" "$tolvu" --data-dir "$dir/data" --config-dir "$dir/config" --seed 1 --frames 1 \
      >>"$work/first$suffix" 2>"$work/log"
    if [ -n "${COMPARE:-}" ]; then
      sleep "$pause"
      "$@" "$bin/first_present" "$probe" "$COMPARE/bin/tolvu" --data-dir "$dir/other/data" \
        --config-dir "$dir/other/config" --seed 1 --frames 1 >>"$work/other$suffix" 2>/dev/null
    fi
  done
}
ratio_of() { awk -v g="$(median <"$work/first$1")" -v b="$(median <"$work/bare$1")" 'BEGIN {printf "%.2f", g / b}'; }
load_first="$(load) to"
first_frames ""
load_first="$load_first $(load)"
load_two="$(load) to"
first_frames _two taskset -c 0,1
load_two="$load_two $(load)"
renderer=$(sed -n 's/.*SDL: \(.* renderer.*\)$/\1/p' "$work/log" | head -1)
ratio=$(ratio_of "")

# Frame times of whole windowed runs played by the bot; the game logs them when it ends.
frames() {
  local chapter=$1 out=$work/frames$1
  for play in $(seq "$plays"); do
    if [ "$chapter" = 0 ] && [ "$play" = 1 ]; then
      /usr/bin/time -v -o "$work/time" bash -c "$(declare -f run_game); tolvu=$tolvu work=$work; run_game \
        --autoplay chapter=0,levels=$levels" >/dev/null 2>"$work/log"
    else
      run_game --autoplay "chapter=$chapter,levels=$levels" >/dev/null 2>"$work/log"
    fi
    sed -n 's/.*SDL: .* frame time median \([0-9.]*\) ms, 99th percentile \([0-9.]*\) ms, worst \([0-9.]*\) ms.*/\1 \2 \3/p' \
      "$work/log" >>"$out"
  done
  echo "chapter $chapter:    frame time median $(cut -d' ' -f1 "$out" | stats) ms," \
       "99th percentile $(cut -d' ' -f2 "$out" | stats) ms, worst $(cut -d' ' -f3 "$out" | stats) ms" \
       "($plays runs of $levels levels)"
}
load_frames="$(load) to"
frames_0=$(frames 0)
frames_11=$(frames 11)

# The language panel opened and a language chosen, twelve times, then the level panel.
{
  echo "wait 2"
  for language in fr tr az it zh en fr tr az it zh en; do
    printf 'tap ButtonChangeLanguage\nwait 1.1\ntap rectScrollContent/%s\nwait 1.6\n' "$language"
  done
  printf 'tap MenuLevelItem\nwait 3\nquit\n'
} >"$work/switches.script"
for _ in $(seq "$plays"); do
  run_game --script "$work/switches.script" >/dev/null 2>"$work/log"
  sed -n 's/.*SDL: .* frame time median \([0-9.]*\) ms, 99th percentile \([0-9.]*\) ms, worst \([0-9.]*\) ms.*/\1 \2 \3/p' \
    "$work/log" >>"$work/switches"
done
load_frames="$load_frames $(load)"
peak=$(sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' "$work/time")

# Idle: the menu waits for a tap. The first seconds (the start, the ads loading) are left out; utime
# and stime of /proc/PID/stat are in clock ticks.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
for _ in $(seq "$plays"); do
  # Started directly, not through run_game, so that $! is the game and not a subshell around it.
  dir=$(mktemp -d -p "$work")
  "$tolvu" --data-dir "$dir/data" --config-dir "$dir/config" --seed 1 --seconds $((idle + 30)) >/dev/null 2>&1 &
  game_pid=$!
  sleep 6
  before=$(ticks "$game_pid")
  sleep "$idle"
  after=$(ticks "$game_pid")
  kill "$game_pid" && wait "$game_pid" 2>/dev/null || true
  game_pid=
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$idle" 'BEGIN {printf "%.2f\n", 100 * t / hz / s}' \
    >>"$work/idle"
done

load_bench="$(load) to"
draw=$("$bin/bench_Desktop" --benchmark_filter='BM_SoftwareFrame' --benchmark_repetitions=5 \
         --benchmark_report_aggregates_only=true 2>/dev/null | awk '/_median/ {printf "%s %s %s (%s)\n               ", $1, $2, $3, $NF}')
# Mono's side of the large record takes most of a minute.
progress=$("$bin/bench_Progress" --benchmark_filter='Large' 2>/dev/null |
             awk '/ProgressLoad\/Large/ {ours = $2 " " $3} /BinaryFormatterLoad\/Large/ {
                    for (i = 1; i <= NF; i++) if ($i ~ /^times_faster=/) {sub("times_faster=", "", $i); faster = $i}
                  } END {printf "read in %s, %s times faster than BinaryFormatter", ours, faster}')
load_bench="$load_bench $(load)"

echo "renderer:      $renderer"
echo "first frame:   game $(stats <"$work/first") ms, bare window $(stats <"$work/bare") ms from process start;" \
     "ratio of the medians $ratio ($runs runs each, in turn; load $load_first)"
echo "two cores:     game $(stats <"$work/first_two") ms, bare window $(stats <"$work/bare_two") ms;" \
     "ratio $(ratio_of _two) (taskset -c 0,1; load $load_two)"
if [ -n "${COMPARE:-}" ]; then
  echo "               $COMPARE: $(stats <"$work/other") ms, ratio" \
       "$(awk -v g="$(median <"$work/other")" -v b="$(median <"$work/bare")" 'BEGIN {printf "%.2f", g / b}')"
fi
echo "$frames_0"
echo "$frames_11"
echo "switches:      frame time median $(cut -d' ' -f1 "$work/switches" | stats) ms," \
     "99th percentile $(cut -d' ' -f2 "$work/switches" | stats) ms, worst $(cut -d' ' -f3 "$work/switches" | stats) ms" \
     "($plays runs of twelve language switches and the level panel; load over the frame runs $load_frames)"
echo "idle:          $(stats <"$work/idle") % of a core while the menu waits for a tap ($plays runs of ${idle} s)"
echo "draw:          ${draw}(medians of 5, software renderer; load $load_bench)"
echo "progress:      $progress"
echo "memory:        $((peak / 1024)) MB peak resident over the windowed run of chapter 0"
# Peak RSS and PSS of a minute's windowed run beside the bare window's, on a display of their own.
bench/memory_figures.sh "$build"
