#!/usr/bin/env bash
# Runs every command the README shows, so that none of them goes stale: each ```sh block runs in a
# fresh folder with build/release/bin/ standing for the build under test, and must succeed; a plain
# ``` block right after one is the output it must print; the usage block must be what --help prints.
# The set-up commands (scripts/...) are what CI itself runs, and are left to it.
set -euo pipefail
readme=$1
bin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

blocks=0
failed=0
fail() {
  echo "README: $*" >&2
  failed=$((failed + 1))
}

# The usage block is the program's own.
usage=$(awk '/^```$/ {inside = !inside; next} inside && /^tolvu \[options\]$/ {on = 1} on && inside {print} on && !inside {exit}' "$readme")
help=$("$bin/tolvu" --help 2>&1 | sed '1s/^usage: //')
if [ "$usage" != "$help" ]; then
  fail "the usage block is not what tolvu --help prints:"
  diff <(echo "$usage") <(echo "$help") >&2 || true
fi

# Splits the README into numbered blocks: NAME.sh for commands, NAME.out for the output after one.
awk -v dir="$work" '
  /^```sh$/ { n++; file = dir "/" n ".sh"; kind = "sh"; next }
  /^```$/ && !inside && last == "sh" { file = dir "/" n ".out"; kind = "out"; inside = 1; next }
  /^```$/ && kind != "" { kind = ""; last = (inside ? "" : "sh"); inside = 0; next }
  /^```/ { kind = ""; last = ""; next }
  kind != "" { print > file; next }
  NF { last = "" }
' "$readme"

for script in "$work"/*.sh; do
  [ -e "$script" ] || continue
  name=$(basename "$script" .sh)
  if grep -q 'scripts/' "$script"; then continue; fi
  blocks=$((blocks + 1))
  run="$work/run-$name"
  mkdir -p "$run"
  # The game's folders are the run's own, never the user's.
  export XDG_DATA_HOME="$run/data" XDG_CONFIG_HOME="$run/config"
  sed "s|build/release/bin/|$bin/|g" "$script" >"$run/commands.sh"
  if ! (cd "$run" && bash -euo pipefail commands.sh >stdout 2>stderr); then
    fail "block $name failed:"
    cat "$script" "$run/stderr" >&2
    continue
  fi
  if [ -e "$work/$name.out" ] && ! diff -u "$work/$name.out" "$run/stdout" >&2; then
    fail "block $name printed other than the README shows"
  fi
done

if [ "$blocks" -eq 0 ]; then
  fail "no command found"
fi
echo "README: $blocks blocks of commands run, $failed failed" >&2
[ "$failed" -eq 0 ]
