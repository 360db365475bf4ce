#!/usr/bin/env bash
# Checks pause and resume in a real window: the game runs in an X server (Xvfb, under openbox),
# another window takes the focus, Escape is pressed, the window is minimised and restored, and a
# tap resumes each time. It takes a screenshot at each step and reads the game's --record file
# to see that each focus change reached the game. Run it from the repository with a built game:
#   tools/window-pause-check.sh [build/release/inkforge] [out/window-pause]
# It needs xvfb, xauth, xdotool, x11-apps (xwd), netpbm, openbox and x11-utils (xmessage).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
game=$(realpath "${1:-build/release/inkforge}")
out=$(realpath -m "${2:-out/window-pause}")
[[ -x "$game" ]] || { echo "window-pause-check: no game at $game (build it first)" >&2; exit 1; }
for tool in Xvfb xvfb-run xdotool xwd xwdtopnm pnmtopng openbox xmessage; do
  command -v "$tool" >/dev/null || { echo "window-pause-check: $tool is missing" >&2; exit 1; }
done

# The body runs once more inside its own X server.
if [[ -z "${WINDOW_PAUSE_CHECK_INSIDE:-}" ]]; then
  mkdir -p "$out"
  exec env -u WAYLAND_DISPLAY WINDOW_PAUSE_CHECK_INSIDE=1 \
    xvfb-run -a -s "-screen 0 1000x1100x24" "$0" "$game" "$out"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

shot() {
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/$1.png"
  echo "screenshot $out/$1.png"
}
# Waits up to ten seconds for the game's record file to hold `count` lines of `event`.
expect_recorded() {
  local event=$1 count=$2
  for _ in $(seq 100); do
    if (($(grep -c "\"event\":\"$event\"" "$work/record.jsonl" || true) >= count)); then
      echo "recorded: $event ($count)"
      return 0
    fi
    sleep 0.1
  done
  echo "window-pause-check: the game did not record $event ($count)" >&2
  exit 1
}
tap() {  # a tap at window coordinates
  xdotool mousemove --window "$window" "$1" "$2" mousedown 1
  sleep 0.15
  xdotool mouseup 1
}

openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" \
  --record "$work/record.jsonl" >"$work/game.log" 2>&1 &
game_pid=$!
pids+=("$game_pid")
window=$(xdotool search --sync --onlyvisible --pid "$game_pid" | head -1)
xdotool windowactivate --sync "$window"
sleep 2
tap 270 300  # the menu's tap starts the level
sleep 2
shot 1-playing

# Another program's window takes the focus.
xmessage -geometry 300x80+650+20 "another application" 2>/dev/null &
pids+=($!)
other=$(xdotool search --sync --onlyvisible --class xmessage | head -1)
xdotool windowactivate --sync "$other"
expect_recorded focus-lost 1
sleep 1
shot 2-paused-focus-lost
xdotool windowactivate --sync "$window"
sleep 0.5
tap 270 500
expect_recorded press 2
sleep 1.5
shot 3-resumed-after-tap

# Escape pauses and Escape resumes.
xdotool key --window "$window" Escape
expect_recorded back 1
sleep 1
shot 4-paused-escape
xdotool key --window "$window" Escape
expect_recorded back 2
sleep 1

# Minimised and restored: paused until the tap.
xdotool windowminimize --sync "$window"
expect_recorded focus-lost 2
sleep 1
shot 5-minimised
xdotool windowactivate --sync "$window"
sleep 1
shot 6-paused-after-minimise
tap 270 500
expect_recorded press 3
sleep 1
shot 7-resumed-after-minimise
echo "window-pause-check: the record of app events is in $out/record.jsonl"
cp "$work/record.jsonl" "$work/game.log" "$out/"
