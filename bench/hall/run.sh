#!/usr/bin/env bash
# The hall of fame's figures, on loopback only and bounded in time: verification throughput
# (90-second games a second per core, the child's start included), submission latency with
# 50 concurrent clients, /api/top's latency over a million runs, and the hall's memory.
#   bench/hall/run.sh [BUILD]   BUILD defaults to build-bench (the benchmark preset)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
if [ "$build" = build-bench ]; then
  scripts/deps.sh test
  cmake --preset benchmark >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target kvim3-hall-bench kvim3-hall kvim3-replay assets
work=$(mktemp -d)
hall_pid=
trap '[ -n "$hall_pid" ] && kill "$hall_pid" 2>/dev/null; rm -rf "$work"' EXIT

start_hall() {  # DB ARGS...: starts a hall on a free port; sets hall_pid and url
  local db=$1
  shift
  "$build/hall/kvim3-hall" --port 0 --db "$db" "$@" > "$work/hall.out" &
  hall_pid=$!
  for _ in $(seq 100); do grep -q serving "$work/hall.out" 2>/dev/null && break; sleep 0.1; done
  url=$(grep -o 'http://[^/]*' "$work/hall.out")
}
stop_hall() {
  kill "$hall_pid"
  wait "$hall_pid" || true
  hall_pid=
}
memory() {  # LABEL: the hall's resident memory now and at its peak
  echo "FIGURE hall_rss_mb_$1 $(awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' /proc/$hall_pid/status)"
  echo "FIGURE hall_peak_rss_mb_$1 $(awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' /proc/$hall_pid/status)"
}
latency() {  # LABEL: wrk's 50th and 99th percentiles, in ms
  awk -v label="$1" '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; return v * 1000 }
    $1 == "50%" { printf "FIGURE %s_p50_ms %.2f\n", label, ms($2) }
    $1 == "99%" { printf "FIGURE %s_p99_ms %.2f\n", label, ms($2) }
    /Requests\/sec/ { printf "FIGURE %s_per_second %.0f\n", label, $2 }'
}

echo "== Verification: one core, a new confined child per run"
"$build/tools/replay/kvim3-replay" --dir "$build/data" --script tests/web/replay_game.txt \
  --record "$work/game.k3d"
"$build/bench/hall/kvim3-hall-bench" verify "$work/game.k3d" 20

echo "== Submissions: 50 clients for 10 s, each a distinct demo, stored and synced"
start_hall "$work/submit.db" --rate 0 --workers 1
memory at_rest
HALL_BENCH_DEMO="$work/game.k3d" wrk -t2 -c50 -d10s --latency -s bench/hall/submit.lua \
  "$url/api/runs?name=bench" | tee "$work/wrk.txt"
latency hall_submit < "$work/wrk.txt"
memory after_submissions
stop_hall

echo "== The table over a million runs: 1 client, then 8 clients, for 10 s each"
"$build/bench/hall/kvim3-hall-bench" fill "$work/top.db" 1000000
start_hall "$work/top.db" --workers 1
memory million_runs_at_rest
wrk -t1 -c1 -d10s --latency "$url/api/top" > "$work/wrk.txt"
latency hall_top_all_one_client < "$work/wrk.txt"
for period in all week day; do
  wrk -t2 -c8 -d10s --latency "$url/api/top?period=$period" > "$work/wrk.txt"
  latency "hall_top_$period" < "$work/wrk.txt"
done
wrk -t2 -c8 -d10s --latency "$url/" > "$work/wrk.txt"
latency hall_page < "$work/wrk.txt"
memory million_runs_after_reads
stop_hall
