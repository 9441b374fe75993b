#!/usr/bin/env bash
# Screenshots of the juice: menu with the music switch, the burst of a level's last tap, "New best!",
# a completed chapter and the completed game, at two sizes and in two languages.
# Usage: bench/tools/juice_shots.sh BIN_DIR OUT_DIR   (BIN_DIR as build/release/bin; its assets beside it)
set -eu
T=$1/tolvu A=$1/../assets O=$2 W=$(mktemp -d)
mkdir -p "$O"
run() { "$T" --headless --assets "$A" --ads fill --seed 3 "$@"; }
# Progress with chapters 0-10 completed, for the end of the game.
for k in 0 1 2 3 4 5 6 7 8 9 10; do run --data-dir $W/all --config-dir $W/allc --frame-time 0.05 --autoplay chapter=$k,delay=0.15,end=menu >/dev/null 2>&1; done
for size in 540x960 1280x720; do for lang in en zh; do
  export LANGUAGE=$lang; n=${size}_$lang
  run --data-dir $W/m$n --config-dir $W/mc$n --window $size --script - >/dev/null 2>&1 <<S
wait 0.5
shot $O/menu_$n.png
S
  # A slow first run sets a best; the second, quicker, beats it in its first level.
  run --data-dir $W/b$n --config-dir $W/bc$n --window $size --autoplay chapter=0,levels=1,delay=1.0,failAt=1,retry=no,end=menu >/dev/null 2>&1
  run --data-dir $W/b$n --config-dir $W/bc$n --window $size --autoplay chapter=0,levels=1,delay=0.2 --script - >/dev/null 2>&1 <<S
wait 2.85
shot $O/burst_$n.png
wait 0.25
shot $O/newbest_$n.png
wait 3
S
  run --data-dir $W/c$n --config-dir $W/cc$n --window $size --frame-time 0.05 --autoplay chapter=0,delay=0.15 --script - >/dev/null 2>&1 <<S
until PanelChapterEnd/TappedCancel 5000
wait 0.45
shot $O/chapter_$n.png
S
  cp -r $W/all $W/g$n
  run --data-dir $W/g$n --config-dir $W/gc$n --window $size --frame-time 0.05 --autoplay chapter=11,delay=0.15 --script - >/dev/null 2>&1 <<S
until GameComplete 5000
wait 0.6
shot $O/game_$n.png
S
done; done
rm -rf "$W"
