#!/usr/bin/env bash
# Fuzzes the save-file reader, the content reader and the model loader with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, each for a bounded time (default 60 seconds):
#   ./tools/fuzz.sh [SECONDS] [TARGET...]     (targets: save_file content model; default all)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(save_file content model)
tools/install-deps.sh
# The content target instruments the whole game: line tables only (enough for the stacks of a
# crash) keep that build short on CI's two cores.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DINKFORGE_FUZZ=ON \
  -DINKFORGE_TESTS=OFF -DINKFORGE_BENCH=OFF >/dev/null
for target in "${targets[@]}"; do
  cmake --build build/fuzz --target "fuzz_${target}"
done
for target in "${targets[@]}"; do
  # The seeds are copied so that what a run finds stays in build/, out of the repository.
  corpus="build/fuzz/corpus/${target}"
  mkdir -p "$corpus"
  cp "fuzz/corpus/${target}/"* "$corpus/"
  echo "== fuzz_${target}: ${seconds} s"
  # Content files are larger than save files; their seeds run to some tens of kilobytes.
  max_len=4096
  [[ "$target" == content ]] && max_len=65536
  [[ "$target" == model ]] && max_len=8192
  "build/fuzz/fuzz_${target}" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 "$corpus" 2>&1 | tail -n 15
done
