#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz, seeds their corpora with pictures and
# sounds from the asset generator, ImageMagick and sox, and fuzzes one reader for a while.
# usage: scripts/fuzz.sh bmp|wav|demo [SECONDS] [more libFuzzer options]
# Findings are written to build-fuzz/fuzz/findings/; the corpus grows in build-fuzz/fuzz/corpus/.
# An input that takes more than 2 s is a finding: every reader's work is linear in its file.
set -euo pipefail
cd "$(dirname "$0")/.."
reader="${1:-}"
case "$reader" in
  bmp|wav|demo) ;;
  *) echo "usage: $0 bmp|wav|demo [SECONDS] [libFuzzer options]" >&2; exit 2 ;;
esac
seconds="${2:-60}"
shift $(($# < 2 ? $# : 2))

root="$PWD"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
build="$root/build-fuzz"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" --target "fuzz_$reader" kvim3-assetgen \
  $([ "$reader" = demo ] && echo kvim3-replay)

seeds="$build/fuzz/seeds/$reader"
if [ ! -f "$seeds/.done" ] || [ "$0" -nt "$seeds/.done" ]; then
  rm -rf "$seeds"
  mkdir -p "$seeds"
  assets="$build/fuzz/seeds/assets"
  "$build/tools/assetgen/kvim3-assetgen" "$assets" >/dev/null
  # The game's own pictures or sounds. Long sounds are cut: the reader must cope with chunks
  # that run past the data anyway.
  for f in $(find "$assets" -name "*.$reader"); do
    head -c 65536 "$f" >"$seeds/asset-$(basename "$f")"
  done
  if [ "$reader" = demo ]; then
    # Demos of scripted games: a whole one (cut to the first 64 KiB), and a few frames.
    "$build/tools/replay/kvim3-replay" --dir "$assets" --script tests/web/replay_game.txt \
      --record "$seeds/game.k3d"
    truncate -s '<65536' "$seeds/game.k3d"
    printf '0 key SPACE down\n30 key SPACE up\n40 move 5 0\n50 down left\n200 end\n' >"$seeds/short.txt"
    "$build/tools/replay/kvim3-replay" --dir "$assets" --script "$seeds/short.txt" \
      --record "$seeds/short.k3d"
    rm -f "$seeds/short.txt" "$assets/Frags.frg"
  elif [ "$reader" = bmp ]; then
    convert rose: -colors 256 -type Palette -compress None BMP3:"$seeds/im-pal8.bmp"
    convert rose: -crop 33x17+5+5 +repage -colors 40 -type Palette -compress None \
      BMP3:"$seeds/im-pal8-odd.bmp"
    convert rose: -colors 200 -type Palette -compress RLE BMP3:"$seeds/im-rle8.bmp"
    convert rose: -crop 65x33+0+0 +repage -colors 2 -type Palette -compress RLE \
      BMP3:"$seeds/im-rle8-odd.bmp"
    convert -size 93x41 gradient:red-blue -colors 16 -type Palette -compress RLE \
      BMP3:"$seeds/im-rle8-runs.bmp"
    convert rose: -type TrueColor BMP3:"$seeds/im-rgb24.bmp"
    convert rose: -crop 63x17+2+2 +repage -type TrueColor BMP3:"$seeds/im-rgb24-odd.bmp"
    # 56 bytes declaring an 8192x8192 RLE8 picture: once a 128 MiB surface.
    { printf 'BM\070\0\0\0\0\0\0\0\066\0\0\0\050\0\0\0\0\040\0\0\0\040\0\0\1\0\010\0\1\0\0\0'
      head -c 20 /dev/zero; printf '\0\1'; } >"$seeds/huge-rle8.bmp"
  else
    sox -n -r 11025 -c 1 -b 8 -e unsigned-integer "$seeds/sox-u8-mono.wav" synth 0.1 sine 440
    sox -n -r 22050 -c 2 -b 8 -e unsigned-integer "$seeds/sox-u8-stereo.wav" synth 0.05 sine 300
    sox -n -r 44100 -c 2 -b 16 -e signed-integer "$seeds/sox-s16-stereo.wav" synth 0.05 sine 440
    sox -n -r 22050 -c 1 -b 16 -e signed-integer --comment "seed" \
      "$seeds/sox-s16-mono-comment.wav" synth 0.05 square 200
    sox -n -r 8000 -c 1 -b 16 -e signed-integer -t wavpcm "$seeds/sox-s16-wavpcm.wav" \
      synth 0.05 sine 100
    sox -n -r 11025 -c 2 -b 24 -e signed-integer "$seeds/sox-s24-extensible.wav" synth 0.02 sine 440
    # 8-bit mono at 100 Hz: once gigabytes and seconds of conversion for mixing.
    sox -n -r 100 -c 1 -b 8 -e unsigned-integer "$seeds/sox-u8-100hz.wav" synth 640 sine 7
  fi
  touch "$seeds/.done"
fi

corpus="$build/fuzz/corpus/$reader"
findings="$build/fuzz/findings"
mkdir -p "$corpus" "$findings"
# The demo reader holds one chunk at a time, whatever the file: far under half a gigabyte. A
# header and a few chunks reach every path it has (longer demos only repeat chunks), so its
# inputs are kept short, and it runs over a thousand times a second.
rss_limit=2048 max_len=65536
[ "$reader" = demo ] && rss_limit=512 max_len=8192
exec "$build/fuzz/fuzz_$reader" -max_total_time="$seconds" -max_len=$max_len -rss_limit_mb=$rss_limit \
  -timeout=2 -print_final_stats=1 -artifact_prefix="$findings/$reader-" "$@" "$corpus" "$seeds"
