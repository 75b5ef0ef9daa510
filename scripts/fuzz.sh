#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz, seeds their corpora with pictures and
# sounds from the asset generator, ImageMagick and sox, and fuzzes one reader for a while.
# usage: scripts/fuzz.sh bmp|wav [SECONDS] [more libFuzzer options]
# Findings are written to build-fuzz/fuzz/findings/; the corpus grows in build-fuzz/fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
reader="${1:-}"
case "$reader" in
  bmp|wav) ;;
  *) echo "usage: $0 bmp|wav [SECONDS] [libFuzzer options]" >&2; exit 2 ;;
esac
seconds="${2:-60}"
shift $(($# < 2 ? $# : 2))

root="$PWD"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
build="$root/build-fuzz"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" --target "fuzz_$reader" kvim3-assetgen

seeds="$build/fuzz/seeds/$reader"
if [ ! -f "$seeds/.done" ]; then
  rm -rf "$seeds"
  mkdir -p "$seeds"
  assets="$build/fuzz/seeds/assets"
  "$build/tools/assetgen/kvim3-assetgen" "$assets" >/dev/null
  # The game's own pictures or sounds. Long sounds are cut: the reader must cope with chunks
  # that run past the data anyway.
  for f in $(find "$assets" -name "*.$reader"); do
    head -c 65536 "$f" >"$seeds/asset-$(basename "$f")"
  done
  if [ "$reader" = bmp ]; then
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
  else
    sox -n -r 11025 -c 1 -b 8 -e unsigned-integer "$seeds/sox-u8-mono.wav" synth 0.1 sine 440
    sox -n -r 22050 -c 2 -b 8 -e unsigned-integer "$seeds/sox-u8-stereo.wav" synth 0.05 sine 300
    sox -n -r 44100 -c 2 -b 16 -e signed-integer "$seeds/sox-s16-stereo.wav" synth 0.05 sine 440
    sox -n -r 22050 -c 1 -b 16 -e signed-integer --comment "seed" \
      "$seeds/sox-s16-mono-comment.wav" synth 0.05 square 200
    sox -n -r 8000 -c 1 -b 16 -e signed-integer -t wavpcm "$seeds/sox-s16-wavpcm.wav" \
      synth 0.05 sine 100
    sox -n -r 11025 -c 2 -b 24 -e signed-integer "$seeds/sox-s24-extensible.wav" synth 0.02 sine 440
  fi
  touch "$seeds/.done"
fi

corpus="$build/fuzz/corpus/$reader"
findings="$build/fuzz/findings"
mkdir -p "$corpus" "$findings"
exec "$build/fuzz/fuzz_$reader" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
  -timeout=30 -print_final_stats=1 -artifact_prefix="$findings/$reader-" "$@" "$corpus" "$seeds"
