#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan
# and runs every test there; the first error stops the process that made it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
cmake --preset sanitizer >/dev/null
cmake --build --preset sanitizer -j"$jobs"
cd build-asan
# The programs in a real window (every test of tests/smoke, scripts and C++ alike, labelled
# smoke) load X and GL driver libraries through SDL that keep memory in modules unloaded before
# exit: no suppression can name them, so those runs skip the leak check (every other sanitizer
# check stays on).
status=0
ctest --output-on-failure -j"$jobs" -LE '^smoke$' || status=1
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ctest --output-on-failure -L '^smoke$' || status=1
exit "$status"
