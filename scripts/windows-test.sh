#!/usr/bin/env bash
# Builds the Windows edition (scripts/windows-build.sh) and runs its tests as Windows programs
# under Wine. They compare the Windows harness and data with the plain build's (./test.sh
# builds it first).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/windows-build.sh
# One Wine prefix for the run, made before the tests start side by side.
scripts/lib/wine-run.sh wineboot --init
ctest --preset windows -j"$(nproc)"
