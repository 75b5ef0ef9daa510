#!/usr/bin/env bash
# A whole game played in a real window with --record, then replayed headless by the harness:
# the same final score, the same number of frames, and no score file written by the replay.
# A recording killed while the game runs replays up to where it ends. Shown in the window with
# --play, a demo leaves the watcher's score file as it was, and Esc or SIGTERM stop it at once,
# also in the middle of a recorded pause.
set -euo pipefail
game=$1
data=$2
replay=$3

source "$(dirname "$0")/x_desktop.sh"
start_desktop 1024x768
export SDL_AUDIODRIVER=dummy

hold_key() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; sleep 0.2; }

# A reader of its own for demos: the header up to its check line, then chunks (u16 length, its
# complement, records, CRC32), each record a byte of kind and value and the fields of its kind.
#   demo.py frames DEMO          prints the number of frames
#   demo.py move-click DEMO OUT  moves the first click that scored to the next frame, writes OUT
#                                and prints the frame that differs
#   demo.py pause DEMO OUT       makes the clocks stand still for a minute in the menu (every
#                                reading after the first frames a minute later), writes OUT
cat >"$work/demo.py" <<'PY'
import struct, sys, zlib

def varint(p, i):
    v = s = 0
    while True:
        v |= (p[i] & 0x7F) << s; s += 7; i += 1
        if not p[i - 1] & 0x80: return v, i

def records(p):
    i = 0
    while i < len(p):
        start, kind, value = i, p[i] & 7, p[i] >> 3
        i += 1
        if value == 31: value, i = varint(p, i); value += 31
        fields = 0
        if kind == 5 and value == 0: fields = 4               # pointer move: dx, dy, x and y off course
        if kind == 5 and value in (1, 2): i += 1; fields = 2   # a button, then x and y
        if kind == 5 and value in (3, 4): i += 1               # a key
        if kind == 6: fields = bin(value).count('1')            # the state fields that changed
        for _ in range(fields): _, i = varint(p, i)
        yield start, i, kind, value

def chunks(b):
    at = b.index(b'\ncheck ') + 1
    at = b.index(b'\n', at) + 1
    head = at
    while at + 4 <= len(b):
        n, not_n = struct.unpack_from('<HH', b, at)
        assert n ^ not_n == 0xFFFF and at + 8 + n <= len(b)
        p = b[at + 4:at + 4 + n]
        assert zlib.crc32(p) == struct.unpack_from('<I', b, at + 4 + n)[0]
        yield head, at, at + 8 + n, p
        at += 8 + n

def chunk(p):
    return struct.pack('<HH', len(p), len(p) ^ 0xFFFF) + p + struct.pack('<I', zlib.crc32(p))

def put(kind, value):
    out = bytearray()
    if value < 31: return bytes([kind | value << 3])
    out.append(kind | 31 << 3); value -= 31
    while value >= 0x80: out.append(value & 0x7F | 0x80); value >>= 7
    return bytes(out + bytes([value]))

zz = lambda v: (v << 1) ^ (v >> 63) if v >= 0 else ((-v) << 1) - 1
unzz = lambda v: (v >> 1) ^ -(v & 1)

b = open(sys.argv[2], 'rb').read()
if sys.argv[1] == 'pause':
    cs = list(chunks(b))
    minute, day, frames, moved = 60000, 86400000, 0, set()
    out = []
    for _, _, _, p in cs:
        q = bytearray()
        for s0, e0, kind, value in records(p):
            if kind == 6: frames += 1
            if frames >= 5 and kind not in moved and kind in (0, 1):
                moved.add(kind)
                q += put(kind, zz(unzz(value) + (minute * 10000 if kind == 0 else minute)))
            elif frames >= 5 and kind == 2:
                q += put(kind, (value + minute) % day)
            else:
                q += p[s0:e0]
        out.append(chunk(bytes(q)))
    open(sys.argv[3], 'wb').write(b[:cs[0][1]] + b''.join(out) + b[cs[-1][2]:])
    sys.exit()
if sys.argv[1] == 'frames':
    print(sum(kind == 6 for _, _, _, p in chunks(b) for _, _, kind, _ in records(p)))
    sys.exit()
cs = list(chunks(b))
payloads = [bytearray(p) for _, _, _, p in cs]
rs = [(ci,) + r for ci, p in enumerate(payloads) for r in records(bytes(p))]
frames = 0
for j, (ci, s0, e0, kind, value) in enumerate(rs):
    if kind == 6: frames += 1
    if not (kind == 5 and value == 1 and payloads[ci][s0 + 1] == 0): continue  # a left button down
    # The input is polled a few times a frame: the click goes to the same poll of the next one.
    frame_ends = [k for k in range(j, len(rs)) if rs[k][3] == 6]
    if not frame_ends or not rs[frame_ends[0]][4] >> 12 & 1: continue   # it did not score
    since = [k for k in range(j - 1, -1, -1) if rs[k][3] in (4, 6)]
    polls_before = next((n for n, k in enumerate(since) if rs[k][3] == 6), len(since))
    if polls_before == 0: continue
    later = [k for k in range(frame_ends[0], len(rs)) if rs[k][3] == 4]
    if len(later) < polls_before: continue
    poll, later = rs[since[0]], rs[later[polls_before - 1]]
    if poll[4] >= 31 or later[4] >= 30: continue
    click = bytes(payloads[ci][s0:e0])
    payloads[later[0]][later[1]] += 8                          # one more event in the next poll
    payloads[later[0]][later[2]:later[2]] = click
    del payloads[ci][s0:e0]                                    # (the next poll lies after it)
    payloads[poll[0]][poll[1]] -= 8                            # one fewer in its own
    head, first = cs[0][0], cs[0][1]
    out = b[:first] + b''.join(chunk(bytes(p)) for p in payloads) + b[cs[-1][2]:]
    open(sys.argv[3], 'wb').write(out)
    print(frames)
    sys.exit()
sys.exit('no click that scored')
PY
demo_frames() { python3 "$work/demo.py" frames "$1"; }

# 1. A whole game, recorded: shots all over the three bands, to the result screen and its score.
start_game "$game" "$data" --record "$work/game.k3d"
wait_for_menu
hold_key space
hold_key 3
start=$(date +%s)
i=0
# The near band, where the faces are largest; the picture fills this desktop, 1.6 times over.
while [ $(($(date +%s) - start)) -lt 92 ]; do
  xdotool mousemove $(((i * 37) % 640 * 8 / 5)) $(((400 + (i * 13) % 50) * 8 / 5)) click 1
  i=$((i + 1))
  sleep 0.1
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
[ ! -e "$work/replay/Frags.frg" ] || fail "the replay wrote a score file"
score=$(od -An -tu4 "$work/run/Frags.frg" | tr -d ' ')
last=$(tail -n1 "$work/trace.csv" | cut -d, -f9)
[ "$last" = "$score" ] || fail "the replay ends with score $last, the game wrote $score"
rows=$(($(wc -l <"$work/trace.csv") - 1))
frames=$(demo_frames "$work/game.k3d")
[ "$rows" -eq "$frames" ] || fail "the replay made $rows frames, the game $frames"
[ "$frames" -gt 2000 ] || fail "only $frames frames in a 90-second game"
echo "recorded game: score $score, $frames frames, replayed alike"

# The same demo with one click moved to the next frame: the replay names where it goes astray.
differs=$(python3 "$work/demo.py" move-click "$work/game.k3d" "$work/moved.k3d") ||
  fail "could not move a click in the demo"
status=0
"$replay" --dir "$work/replay" --demo "$work/moved.k3d" 2>"$work/replay.log" || status=$?
[ "$status" -eq 3 ] || fail "the replay of the moved click ended with $status: $(cat "$work/replay.log")"
grep -q "^kvim3-replay: .*moved.k3d: frame $differs differs: .*score is" "$work/replay.log" ||
  fail "the replay of the moved click said: $(cat "$work/replay.log")"
echo "moved click: $(cat "$work/replay.log")"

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
echo "played in the window: the killed recording to its end"

# 4. The whole game, whose player pressed Enter on the result screen, shown to its end in the
# window of a player who kept a score of their own: it stays as it was.
rm -rf "$work/run"
mkdir "$work/run"
printf '\x40\xe2\x01\x00' >"$work/run/Frags.frg"
cp "$work/run/Frags.frg" "$work/kept.frg"
(cd "$work/run" && for entry in $(data_entries); do ln -s "$data/$entry" "$entry"; done)
(cd "$work/run" && exec "$game" --play "$work/game.k3d") >"$work/game.log" 2>&1 &
game_pid=$!
pids+=($game_pid)
find_window "^$kvim3_window\$" >/dev/null
activate "$kvim3_window"
# Right three times: eight times the recorded pace, to its end in 12 s.
for _ in 1 2 3; do hold_key Right; done
expect_clean_exit "$game_pid"
[ ! -s "$work/game.log" ] || fail "the window's playback said: $(cat "$work/game.log")"
cmp "$work/kept.frg" "$work/run/Frags.frg" || fail "watching a demo changed the watcher's score"
echo "played in the window to its end: the watcher's Frags.frg as it was"

# 5. Esc in the middle of a recorded minute's pause stops the playback at once.
python3 "$work/demo.py" pause "$work/killed.k3d" "$work/paused.k3d"
rm -rf "$work/run"
start_game "$game" "$data" --play "$work/paused.k3d"
activate "$kvim3_window"
sleep 3
xdotool keydown Escape
pressed=$(date +%s%N)
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.05; done
took=$((($(date +%s%N) - pressed) / 1000000))
xdotool keyup Escape
expect_clean_exit "$game_pid"
grep -q "paused.k3d: stopped at frame" "$work/game.log" ||
  fail "Esc did not stop the playback in its pause: $(cat "$work/game.log")"
# A guard against a viewer that waits out the pause (a minute), not a measure of speed.
[ "$took" -lt 5000 ] || fail "the playback took $took ms to stop after Esc"
echo "Esc in a recorded minute's pause: stopped after $took ms"

# SIGTERM too, as a desktop's session manager sends it.
rm -rf "$work/run"
start_game "$game" "$data" --play "$work/paused.k3d"
sleep 3
kill -TERM "$game_pid"
pressed=$(date +%s%N)
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.05; done
took=$((($(date +%s%N) - pressed) / 1000000))
expect_clean_exit "$game_pid"
grep -q "paused.k3d: stopped at frame" "$work/game.log" ||
  fail "SIGTERM did not stop the playback in its pause: $(cat "$work/game.log")"
[ "$took" -lt 5000 ] || fail "the playback took $took ms to stop after SIGTERM"
echo "SIGTERM in a recorded minute's pause: stopped after $took ms"
