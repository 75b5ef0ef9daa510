#!/usr/bin/env bash
# Records the demos the hall's tests send, once per test run: whole scripted games (each with
# the harness's own score beside it), and one game recorded against other data files.
#   record_demos.sh REPLAY DATA_DIR OUT_DIR
set -euo pipefail
replay=$1 data=$2 out=$3
rm -rf "$out"
mkdir -p "$out"

# A whole game: started with Space, a shot every 250 ms sweeping the field from a seed, the
# result screen at 90 s, and 5 s of it after (so that a demo cut in its last kilobytes still
# holds the finished game). The clock's minutes make each game's faces come otherwise.
game_script() {
  local minute=$1 seed=$2 t=1000 x=$2
  echo "clock 08:$minute:00.000"
  echo "0 key SPACE down"
  echo "30 key SPACE up"
  while [ $t -lt 89000 ]; do
    x=$(( (x * 37 + seed) % 600 + 20 ))
    echo "$t move $x $(( (t / 7) % 440 + 20 ))"
    echo "$((t + 10)) down left"
    echo "$((t + 20)) up left"
    t=$((t + 250))
  done
  echo "95000 end"
}

for i in 0 1 2 3 4 5 6 7; do
  game_script "1$i" "$((i * 13 + 7))" > "$out/game$i.txt"
  "$replay" --dir "$data" --script "$out/game$i.txt" --record "$out/game$i.k3d" \
    --trace "$out/game$i.csv" 2>/dev/null
  # The score of the last frame on the result screen (paused and game over).
  awk -F, 'NR > 1 && $3 == 1 && $4 == 1 { s = $9 } END { print s }' "$out/game$i.csv" \
    > "$out/game$i.score"
  test -s "$out/game$i.score"
done

# The same kind of game against data files with one picture changed.
cp -r "$data" "$out/other-data"
printf '\x01' | dd of="$out/other-data/kvim.bmp" bs=1 seek=200 conv=notrunc status=none
printf 'clock 09:00:00.000\n0 key SPACE down\n30 key SPACE up\n2000 end\n' > "$out/other.txt"
"$replay" --dir "$out/other-data" --script "$out/other.txt" --record "$out/other.k3d" 2>/dev/null
rm -rf "$out/other-data"
