#!/usr/bin/env bash
# What checking a demo costs the harness, measured from outside with GNU time: an honest
# 61-minute session (forty games, recorded by the harness from a script), and hostile files of
# every kind, each refused or played. Prints, for each,
#   FIGURE demo_cost <name> peak_mb=<maximum resident size> seconds=<wall time> status=<exit>
# usage: bench/demo_cost.sh BUILD_DIR   (a plain or Release build with its data made)
set -euo pipefail
build=$(realpath "${1:-build}")
replay=$build/tools/replay/kvim3-replay
[ -x "$replay" ] || { echo "$replay is missing: build first" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/kvim3-demo-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"
for entry in "$build"/data/*; do ln -s "$entry" "$work/data/"; done

measure() {
  local name=$1 status=0
  shift
  /usr/bin/time -f '%M %e' -o "$work/time.txt" "$replay" --dir "$work/data" "$@" \
    2>"$work/said.txt" >/dev/null || status=$?
  # GNU time notes a non-zero status on its first line; the figures are on the last.
  read -r kb seconds < <(tail -n1 "$work/time.txt")
  echo "FIGURE demo_cost $name peak_mb=$((kb / 1024)) seconds=$seconds status=$status"
  [ -s "$work/said.txt" ] && echo "    $(head -c 200 "$work/said.txt")"
  return 0
}

# Forty games in a row: start, shoot about, keep the score, start again.
{
  echo "clock 21:00:00.000"
  t=0
  for game in $(seq 40); do
    echo "$t key SPACE down"; echo "$((t + 30)) key SPACE up"
    for s in $(seq 0 450 89000); do
      echo "$((t + 100 + s)) move $((s * 7 % 620 + 10)) $((s * 3 % 440 + 20))"
      echo "$((t + 120 + s)) down left"; echo "$((t + 140 + s)) up left"
    done
    echo "$((t + 90500)) key RETURN down"; echo "$((t + 90600)) key RETURN up"
    t=$((t + 91500))
  done
  echo "$t end"
} >"$work/session.txt"
"$replay" --dir "$work/data" --script "$work/session.txt" --record "$work/session.k3d"
echo "FIGURE demo_cost_session_bytes $(stat -c %s "$work/session.k3d")"
measure "honest 61-minute session" --demo "$work/session.k3d"
measure "honest 61-minute session with --trace" --demo "$work/session.k3d" --trace "$work/t.csv"

# Hostile files, made from the session's header.
header_end=$(grep -abo $'\ncheck [0-9a-f]*\n' "$work/session.k3d" | head -1 | cut -d: -f1)
head -c $((header_end + 15)) "$work/session.k3d" >"$work/header"
python3 - "$work" <<'PY'
import struct, sys, zlib
work = sys.argv[1]
header = open(work + '/header', 'rb').read()
def chunk(p): return struct.pack('<HH', len(p), len(p) ^ 0xFFFF) + p + struct.pack('<I', zlib.crc32(p))
def fill(name, records, size):
    c = chunk(records)
    with open(work + '/' + name, 'wb') as f:
        f.write(header)
        n = len(header)
        while n < size:
            f.write(c); n += len(c)
fill('empty.k3d', b'', 8_000_000)                 # a million empty chunks
fill('polls.k3d', b'\x04' * 60000, 32_000_000)    # 32 MB of one-byte polls
fill('large.k3d', b'\x04' * 60000, 64 << 20)      # past the size limit
PY
measure "a million empty chunks" --demo "$work/empty.k3d"
measure "32 MB of one-byte polls" --demo "$work/polls.k3d"
measure "64 MiB, past the limit" --demo "$work/large.k3d"
measure "/dev/zero" --demo /dev/zero
mkfifo "$work/fifo.k3d"
measure "a FIFO" --demo "$work/fifo.k3d"
