#!/bin/bash
# bench/catalogue_memory.sh [BUILD]: the peak resident memory of the game with its catalogue open in a
# 540x960 window (under Xvfb) against the local stand-in of the service, with 30 games of 4096x4096
# pictures: at a first start, which downloads the pictures, and at the next, which reads them from
# the cache. BUILD is a build folder with tolvu and tolvu-services (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release}/bin
work=$(mktemp -d /tmp/tolvu-catalogue-memory.XXXXXX)
trap 'kill "${services:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$work/sample"
ffmpeg -loglevel error -f lavfi -i testsrc2=s=4096x4096 -frames:v 1 "$work/picture.png"
python3 - "$work/sample" <<'PY'
import json, shutil, sys
folder = sys.argv[1]
def game(id, row):
    return {"_id": id, "version": {"$numberInt": "1"}, "rowid": {"$numberInt": str(row)},
            "ios": "itms-apps://apps.example.com/app/id%d" % row, "android": "market://details?id=com.example." + id,
            "data": {"en": {"name": id, "detail": "A game with a large picture."}}}
games = [game("tolvu", 0)] + [game("game%02d" % i, i + 1) for i in range(30)]
for g in games[1:]:
    shutil.copy(folder + "/../picture.png", "%s/%s_en.png" % (folder, g["_id"]))
json.dump(games, open(folder + "/rawdata.json", "w"))
PY

"$bin/tolvu-services" "$work/sample" "$work/feedback.jsonl" >"$work/address" &
services=$!
for _ in $(seq 50); do [ -s "$work/address" ] && break; sleep 0.1; done
printf 'until buttonZVGames 10\nwait 1\ntap buttonZVGames\nwait 25\nquit\n' >"$work/script"
for start in first next; do
  xvfb-run -a /usr/bin/time -f '%M' -o "$work/peak" "$bin/tolvu" --services "$(cat "$work/address")" \
    --data-dir "$work/data" --config-dir "$work/config" --window 540x960 --script "$work/script" >/dev/null 2>&1
  echo "$start start: $(( $(cat "$work/peak") / 1024 )) MB peak resident"
done
