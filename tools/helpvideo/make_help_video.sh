#!/usr/bin/env bash
# Makes the help video from the game itself: the headless game plays the demonstration of
# demo.script beside the bot, every frame goes through a pipe to ffmpeg, and the sounds the game
# started are mixed in at the times it started them.
# usage: make_help_video.sh TOLVU FFMPEG ASSET_DIR SCRIPT OUTPUT [LANGUAGE]
set -euo pipefail
tolvu=$1 ffmpeg=$2 assets=$3 script=$4 output=$5 language=${6:-en}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/frames"

size=540x960
rate=30
"$ffmpeg" -nostdin -hide_banner -loglevel error -y -f rawvideo -pix_fmt rgb24 -video_size $size -framerate $rate \
  -i "$work/frames" -c:v libx264 -preset veryfast -crf 26 -pix_fmt yuv420p -movflags +faststart "$work/picture.mp4" &
encoder=$!

# A fresh player in the chosen language: no progress, no settings.
LANGUAGE=$language LC_ALL=C.UTF-8 "$tolvu" --headless --window $size --frame-time 0.0333333333333 --seed 3 \
  --assets "$assets" --data-dir "$work/data" --config-dir "$work/config" --ads fill,banner=off \
  --autoplay chapter=0,levels=2,delay=2,failAt=1 --script "$script" \
  --record-frames "$work/frames" --record-sounds "$work/sounds.txt" >/dev/null 2>"$work/game.log" ||
  { cat "$work/game.log" >&2; kill $encoder 2>/dev/null; exit 1; }
wait $encoder

# One input per sound started, delayed to its time and mixed without lowering the others. The
# game's music (loops) is left out: the video explains the rules over its own sound.
inputs=() filters="" labels="" count=0
while IFS=$'\t' read -r seconds file action; do
  [ -z "$action" ] && [ -f "$file" ] || continue
  inputs+=(-i "$file")
  count=$((count + 1))
  delay=$(awk -v s="$seconds" 'BEGIN { printf "%d", s * 1000 }')
  filters+="[$count:a]adelay=${delay}:all=1[s$count];"
  labels+="[s$count]"
done <"$work/sounds.txt"

if [ $count -gt 0 ]; then
  "$ffmpeg" -nostdin -hide_banner -loglevel error -y -i "$work/picture.mp4" "${inputs[@]}" \
    -filter_complex "${filters}${labels}amix=inputs=$count:duration=longest:normalize=0,apad[sound]" \
    -map 0:v -map "[sound]" -c:v copy -c:a aac -b:a 96k -ar 44100 -shortest -movflags +faststart "$work/video.mp4"
else
  mv "$work/picture.mp4" "$work/video.mp4"
fi
mkdir -p "$(dirname "$output")"
mv -f "$work/video.mp4" "$output"
