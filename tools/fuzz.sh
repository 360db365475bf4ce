#!/usr/bin/env bash
# Fuzzes the save-file reader with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer
# for a bounded time (default 60 seconds): ./tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-60}"
tools/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DINKFORGE_FUZZ=ON -DINKFORGE_TESTS=OFF -DINKFORGE_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzz_save_file
mkdir -p build/fuzz/corpus
cp fuzz/corpus/save_file/* build/fuzz/corpus/
build/fuzz/fuzz_save_file -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 build/fuzz/corpus 2>&1 | tail -n 15
