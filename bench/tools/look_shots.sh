#!/usr/bin/env bash
# Screenshots of the game's main moments for a look at its face, in English and Chinese, portrait
# and landscape, with the banner shown: bench/tools/look_shots.sh BIN_DIR OUT_DIR
# (BIN_DIR holds tolvu and tolvu-screens, e.g. build/dev/bin).
set -euo pipefail
bin=$1
out=$2
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for locale in en zh; do
  for size in 540x960 1280x720; do
    dir="$out/${locale}_${size}"
    mkdir -p "$dir"
    # Menu mid-game, a won level, a chapter complete and the end of the game.
    "$bin/tolvu-screens" "$locale" "$size" "$work/screens" >/dev/null
    cp "$work/screens/menu.png" "$dir/menu_midgame.png"
    cp "$work/screens/level_result.png" "$dir/level_won.png"
    cp "$work/screens/chapter_end_won.png" "$dir/chapter_complete.png"
    cp "$work/screens/chapter_end_complete.png" "$dir/game_end.png"
    # A new player's menu once the banner has come, then the first level being memorised and being tapped.
    rm -rf "$work/data" "$work/config"
    mkdir -p "$work/data" "$work/config"
    printf '{"Localization.selectedLocale":{"type":"string","value":"%s"}}\n' "$locale" >"$work/config/settings.json"
    printf 'wait 3\nshot %s\nquit\n' "$dir/menu_new.png" >"$work/menu.script"
    "$bin/tolvu" --headless --window "$size" --seed 3 --ads fill --data-dir "$work/data" \
      --config-dir "$work/config" --script "$work/menu.script" >/dev/null 2>&1
    printf 'wait 1.2\nshot %s\nwait 3.2\nshot %s\nquit\n' "$dir/level_memorise.png" "$dir/level_tap.png" \
      >"$work/level.script"
    rm -rf "$work/data" && mkdir -p "$work/data"
    "$bin/tolvu" --headless --window "$size" --seed 3 --ads fill --data-dir "$work/data" \
      --config-dir "$work/config" --autoplay chapter=0,levels=1,delay=2 --script "$work/level.script" \
      >/dev/null 2>&1
  done
done
echo "look_shots: $(find "$out" -name '*.png' | wc -l) screenshots in $out"
