#!/usr/bin/env bash
# The hall page in a real browser: a run whose name is markup shows it as text, and the
# browser makes no element of it. Skipped (77) where Chromium is not installed.
#   page_in_chromium.sh KVIM3_HALL DATA_DIR DEMO
set -euo pipefail
hall=$1 data=$2 demo=$3
command -v chromium >/dev/null || { echo "no chromium: skipped"; exit 77; }
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid"; wait; rm -rf "$work"' EXIT
"$hall" --port 0 --db "$work/hall.db" --data "$data" --rate 0 > "$work/out" &
pid=$!
for _ in $(seq 100); do grep -q serving "$work/out" && break; sleep 0.1; done
url=$(grep -o 'http://127.0.0.1:[0-9]*' "$work/out")

name='<img src=x onerror=f(1)>'
curl -sf --data-binary @"$demo" "$url/api/runs?name=%3Cimg%20src%3Dx%20onerror%3Df(1)%3E" > /dev/null
for _ in $(seq 600); do  # a guard against a hang
  curl -sf "$url/api/runs/1" | grep -q '"status":"verified"' && break
  sleep 0.1
done
# Chromium's headless shell runs as root only without its own sandbox.
chromium --headless --no-sandbox --disable-gpu --user-data-dir="$work/profile" \
  --dump-dom "$url/" > "$work/dom.html" 2> /dev/null
# The DOM as the browser built it: the name is text (serialised escaped) in the table's
# row, and no image element exists anywhere.
grep -qF '&lt;img src=x onerror=f(1)&gt;</a>' "$work/dom.html" || {
  echo "the name is not shown as text:"; cat "$work/dom.html"; exit 1; }
if grep -q '<img' "$work/dom.html"; then
  echo "the page holds an image element:"; cat "$work/dom.html"; exit 1
fi
grep -q 'All time' "$work/dom.html"
echo "the name $name is shown as text"
