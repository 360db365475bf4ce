#!/usr/bin/env bash
# Runs clang-tidy with the checks in .clang-tidy over the engine, game and app sources (and the
# project headers they include), in parallel, from a configured build's compile_commands.json.
# Any warning fails the run (.clang-tidy turns every warning into an error).
#
#   tools/tidy.sh [build folder, default build/dev] [file regex, default every .cpp of ours]
#
# TIDY_JOBS sets the number of parallel clang-tidy processes (default: all cores).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"
build="${1:-build/dev}"
files="${2:-^$root/(engine|src|app)/.*\.cpp$}"
jobs="${TIDY_JOBS:-$(nproc)}"

if [[ ! -f "$build/compile_commands.json" ]]; then
  echo "tidy: $build/compile_commands.json is missing: configure that build first" >&2
  exit 2
fi

# run-clang-tidy echoes each invocation and clang-tidy counts the warnings it hid in library
# headers; only the findings themselves are worth reading. Colour only on a terminal.
findings() {
  local filter=cat
  [[ -t 1 ]] || filter=(sed -r 's/\x1b\[[0-9;]*m//g')
  "${filter[@]}" | grep -vE '^clang-tidy-14 |^[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated\.$' ||
    true
}
# A warning flag only GCC knows must not stop clang from reading the compile commands.
if ! run-clang-tidy-14 -p "$build" -j "$jobs" -quiet -header-filter="^$root/(engine|src|app)/" \
  -extra-arg=-Wno-unknown-warning-option "$files" 2>&1 | findings; then
  echo "tidy: clang-tidy found problems (above)" >&2
  exit 1
fi
echo "tidy: no findings"
