#!/usr/bin/env bash
# The page as the web sees it: Lighthouse 12.2.3 (npm, kept in ~/.cache/kvim3/lighthouse) on
# the page served from a local server, in Debian's Chromium, headless, each visit a first one
# (a fresh profile), RUNS times (5) with the desktop preset and as many with the mobile one.
# Prints each run's scores and the medians:
#   FIGURE lighthouse_<preset> performance=.. accessibility=.. best_practices=.. seo=..
#          tbt_ms=.. cls=.. interactive_ms=..
# Usage: bench/lighthouse.sh SITE_FOLDER [RUNS]
set -euo pipefail
site=$(realpath "$1")
runs=${2:-5}
tools=${KVIM_LIGHTHOUSE:-$HOME/.cache/kvim3/lighthouse}
[ -x "$tools/node_modules/.bin/lighthouse" ] ||
  (mkdir -p "$tools" && cd "$tools" && npm install --no-audit --no-fund lighthouse@12.2.3 >/dev/null)
work=$(mktemp -d)
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >/dev/null 2>&1 &
server=$!
trap 'kill $server; rm -rf "$work"' EXIT
sleep 1
echo "load before: $(cut -d' ' -f1 /proc/loadavg)"
for preset in desktop mobile; do
  for run in $(seq "$runs"); do
    flags=()
    [ "$preset" = desktop ] && flags=(--preset=desktop)
    CHROME_PATH=/usr/bin/chromium "$tools/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" \
      "${flags[@]}" --quiet --output=json --output-path="$work/$preset-$run.json" \
      --chrome-flags="--headless=new --no-sandbox --disable-gpu"
  done
  python3 - "$preset" "$work"/"$preset"-*.json <<'PY'
import json, statistics, sys
preset, files = sys.argv[1], sys.argv[2:]
rows = []
for name in files:
    r = json.load(open(name))
    c, a = r['categories'], r['audits']
    rows.append({'performance': c['performance']['score'] * 100,
                 'accessibility': c['accessibility']['score'] * 100,
                 'best_practices': c['best-practices']['score'] * 100,
                 'seo': c['seo']['score'] * 100,
                 'tbt_ms': a['total-blocking-time']['numericValue'],
                 'cls': a['cumulative-layout-shift']['numericValue'],
                 'interactive_ms': a['interactive']['numericValue']})
    print(preset, ' '.join('%s=%g' % (k, round(v, 3)) for k, v in rows[-1].items()))
print('FIGURE lighthouse_%s %s' % (preset, ' '.join(
    '%s=%g' % (k, round(statistics.median(r[k] for r in rows), 3)) for k in rows[0])))
PY
done
echo "load after: $(cut -d' ' -f1 /proc/loadavg)"
