#!/usr/bin/env bash
# A whole game played in a real window with --record, then replayed headless by the harness:
# the same final score, the same Frags.frg, the same number of frames. And a recording killed
# while the game runs replays up to where it ends.
set -euo pipefail
game=$1
data=$2
replay=$3

source "$(dirname "$0")/x_desktop.sh"
start_desktop 1024x768
export SDL_AUDIODRIVER=dummy

hold_key() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; sleep 0.2; }

# The frames a demo holds, read by a reader of its own: the header up to its check line, then
# chunks (u16 length, its complement, records, CRC32), each record a byte of kind and value.
demo_frames() {
  python3 - "$1" <<'PY'
import struct, sys, zlib
b = open(sys.argv[1], 'rb').read()
at = b.index(b'\ncheck ') + 1
at = b.index(b'\n', at) + 1
frames = 0
def varint(p, i):
    v = s = 0
    while True:
        v |= (p[i] & 0x7F) << s; s += 7; i += 1
        if not p[i - 1] & 0x80: return v, i
while at + 4 <= len(b):
    n, not_n = struct.unpack_from('<HH', b, at)
    assert n ^ not_n == 0xFFFF and at + 8 + n <= len(b)
    p = b[at + 4:at + 4 + n]
    assert zlib.crc32(p) == struct.unpack_from('<I', b, at + 4 + n)[0]
    i = 0
    while i < n:
        kind, value = p[i] & 7, p[i] >> 3; i += 1
        if value == 31: value, i = varint(p, i); value += 31
        fields = 0
        if kind == 5 and value == 0: fields = 4          # pointer move: dx, dy, x and y off course
        if kind == 5 and value in (1, 2): i += 1; fields = 2  # a button, then x and y
        if kind == 5 and value in (3, 4): i += 1          # a key
        if kind == 6: frames += 1; fields = bin(value).count('1')
        for _ in range(fields): _, i = varint(p, i)
    at += 8 + n
print(frames)
PY
}

# 1. A whole game, recorded: shots all over the three bands, to the result screen and its score.
start_game "$game" "$data" --record "$work/game.k3d"
wait_for_menu
hold_key space
start=$(date +%s)
i=0
while [ $(($(date +%s) - start)) -lt 92 ]; do
  x=$((200 + (i * 97) % 620)) y=$((150 + (i * 53) % 470))
  xdotool mousemove "$x" "$y" click 1
  [ $((i % 7)) -eq 6 ] && xdotool click 3
  i=$((i + 1))
  sleep 0.3
done
shot result
hold_key Return
hold_key F10
expect_clean_exit "$game_pid"
[ -s "$work/run/Frags.frg" ] || fail "the game wrote no score file: $(cat "$work/game.log")"
echo "FIGURE demo_bytes_real_game $(stat -c %s "$work/game.k3d")"

mkdir "$work/replay"
for entry in $(data_entries); do ln -s "$data/$entry" "$work/replay/$entry"; done
"$replay" --dir "$work/replay" --demo "$work/game.k3d" --trace "$work/trace.csv" 2>"$work/replay.log" ||
  fail "the replay of the recorded game failed ($?): $(cat "$work/replay.log")"
[ ! -s "$work/replay.log" ] || fail "the replay said: $(cat "$work/replay.log")"
cmp "$work/run/Frags.frg" "$work/replay/Frags.frg" || fail "the replay wrote another score file"
score=$(od -An -tu4 "$work/run/Frags.frg" | tr -d ' ')
last=$(tail -n1 "$work/trace.csv" | cut -d, -f9)
[ "$last" = "$score" ] || fail "the replay ends with score $last, the game wrote $score"
rows=$(($(wc -l <"$work/trace.csv") - 1))
frames=$(demo_frames "$work/game.k3d")
[ "$rows" -eq "$frames" ] || fail "the replay made $rows frames, the game $frames"
[ "$frames" -gt 2000 ] || fail "only $frames frames in a 90-second game"
echo "recorded game: score $score, $frames frames, replayed alike"

# 2. A recording killed while the game runs keeps what was played up to then.
rm -rf "$work/run"
start_game "$game" "$data" --record "$work/killed.k3d"
wait_for_menu
hold_key space
for x in 100 300 500; do xdotool mousemove "$x" 100 click 1; sleep 0.5; done
kill -KILL "$game_pid"
wait "$game_pid" 2>/dev/null || true
rm -f "$work/replay/Frags.frg"
"$replay" --dir "$work/replay" --demo "$work/killed.k3d" --trace "$work/killed.csv" 2>"$work/replay.log" ||
  fail "the replay of the killed recording failed ($?): $(cat "$work/replay.log")"
grep -q "the recording was cut short" "$work/replay.log" || fail "the replay said: $(cat "$work/replay.log")"
rows=$(($(wc -l <"$work/killed.csv") - 1))
[ "$rows" -gt 50 ] || fail "only $rows frames replayed of the killed recording"
echo "killed recording: $rows frames replayed"

# 3. The killed recording shown in the window at its pace, to its end; the whole game's demo
# stopped with Esc.
rm -rf "$work/run"
start_game "$game" "$data" --play "$work/killed.k3d"
expect_clean_exit "$game_pid"
grep -q "killed.k3d ends at frame .* (the recording was cut short)" "$work/game.log" ||
  fail "the window's playback said: $(cat "$work/game.log")"
rm -rf "$work/run"
start_game "$game" "$data" --play "$work/game.k3d"
activate Kvim3
sleep 2
hold_key Escape
expect_clean_exit "$game_pid"
grep -q "game.k3d: stopped at frame" "$work/game.log" ||
  fail "Esc did not stop the playback: $(cat "$work/game.log")"
echo "played in the window: the killed recording to its end, the game until Esc"
