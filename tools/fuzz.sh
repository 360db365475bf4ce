#!/usr/bin/env bash
# Fuzzes the save-file reader with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer
# for a bounded time (default 60 seconds): ./tools/fuzz.sh [SECONDS] [TARGET]
# TARGET is save_file (the default) or model; the seeds are in fuzz/corpus/TARGET/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-60}"
target="${2:-save_file}"
tools/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DINKFORGE_FUZZ=ON -DINKFORGE_TESTS=OFF -DINKFORGE_BENCH=OFF >/dev/null
cmake --build build/fuzz --target "fuzz_$target"
mkdir -p "build/fuzz/corpus/$target"
cp "fuzz/corpus/$target"/* "build/fuzz/corpus/$target/"
"build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 "build/fuzz/corpus/$target" 2>&1 | tail -n 15
