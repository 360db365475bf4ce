#!/usr/bin/env bash
# Builds and runs the game: installs missing Debian packages, configures the `release` preset,
# builds, and starts `inkforge` (a window when a display is there, otherwise a headless run that
# saves pictures into out/). Extra arguments go to inkforge.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target inkforge
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/release/inkforge "$@"
fi
mkdir -p out
echo "no display: a headless run; its last frame is saved as out/last-frame.png" >&2
exec build/release/inkforge --headless --data-dir out/data --screenshot out/last-frame.png "$@"
