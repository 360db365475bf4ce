#!/usr/bin/env bash
# Builds and runs every test: installs missing Debian packages, configures the `dev` preset
# (Debug with AddressSanitizer and UndefinedBehaviorSanitizer), runs clang-tidy and runs CTest.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/install-deps.sh
extra=()
[[ "${CI:-}" == "true" ]] && extra+=(-DINKFORGE_WERROR=ON)
cmake --preset dev "${extra[@]}" >/dev/null
cmake --build --preset dev -j "$(nproc)"
# Shaders must be valid GLSL ES 3.00 for phone drivers, not only for Mesa.
sh engine/render/shaders/check_shaders.sh
# The game's content loads without a problem, and is laid out as the formatter writes it.
build/dev/inkforge --check-content --content content
build/dev/content_format --check content
# clang-tidy over our own sources, against this build's compile commands; any finding fails.
tools/tidy.sh build/dev
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
ctest --preset dev -j "$(nproc)"
