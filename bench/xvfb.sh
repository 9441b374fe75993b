# Sourced by the desktop figure scripts: starts a private Xvfb display for the script's runs and
# exports DISPLAY. Needs $work (a scratch folder) and a name for messages; sets xvfb_pid, which the
# script's own clean-up stops.
start_xvfb() {
  local name=$1
  for tool in Xvfb /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is missing (Debian packages xvfb, time)" >&2; exit 1; }
  done
  # Xvfb picks a free display and writes its number to descriptor 3.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { echo "$name: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -1 "$work/display")"
}
