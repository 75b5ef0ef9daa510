#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all the tests, in a plain build and
# in a sanitizer build.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
cmake --preset plain >/dev/null
cmake --build --preset plain -j"$(nproc)"
ctest --preset plain -j"$(nproc)"
# The same tests again, built with the address and undefined-behaviour sanitizers.
scripts/sanitize.sh
