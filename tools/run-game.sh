#!/usr/bin/env bash
# Builds and runs the game: installs missing Debian packages, configures the `release` preset,
# builds, and starts `inkforge`. With a display it opens the window on the menu. Without one it
# runs the headless demo: the bot plays Level0 and Level1 and the run writes out/frames/NNNN.png
# (a picture every half second of game time), out/contact-sheet.png and out/summary.json.
# Extra arguments go to inkforge.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target inkforge
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/release/inkforge "$@"
fi
# A fresh record each time, so the demo always starts at the first level.
rm -rf out/frames out/data out/contact-sheet.png out/summary.json
mkdir -p out/frames
echo "no display: the bot plays two levels headless; pictures go to out/frames/" >&2
SDL_VIDEODRIVER=offscreen build/release/inkforge --headless --bot --levels 2 \
  --data-dir out/data --pictures out/frames --contact-sheet out/contact-sheet.png \
  --summary out/summary.json "$@"
echo "pictures: $PWD/out/frames/ (one per half second), $PWD/out/contact-sheet.png;" \
  "summary: $PWD/out/summary.json" >&2
