#!/usr/bin/env bash
# Installs what is missing, builds a Release build and runs the benchmarks: the Google
# Benchmark table, then one "RATIO <pair> <SDL's median / ours>" line per pair and
# "FLOOR play_frame <play frame / (memset + memcpy of one frame)>". Extra arguments go to the
# benchmark program (for instance --benchmark_filter=keyed).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
cmake --preset benchmark >/dev/null
cmake --build --preset benchmark -j"$(nproc)"
# Presenting needs a display: without one, a virtual X server stands in.
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build-bench/bench/kvim3-bench "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bench/kvim3-bench "$@"
