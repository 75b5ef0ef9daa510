#!/usr/bin/env bash
# One hour of virtual play with random input through the harness, in the sanitizer build
# (build-asan), checking that the process's memory stays flat from the fifth minute on.
# usage: scripts/soak.sh [MINUTES]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-60}"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:quarantine_size_mb=4${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
cmake --preset sanitizer >/dev/null
cmake --build --preset sanitizer -j"$(nproc)" --target kvim3-soak assets
exec build-asan/tools/soak/kvim3-soak --dir build-asan/data --minutes "$minutes" --steady-from 5
