#!/usr/bin/env bash
# Installs what is missing, builds the hall of fame server and the game's data it verifies
# demos against, and serves the hall on this machine (docs/hall.md). HALL_PORT picks another
# port (default 8080). When ./web.sh has built the game's page, the hall serves it under
# /play/. The database is hall-data/hall.db here.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh play
cmake --preset plain >/dev/null
cmake --build --preset plain -j"$(nproc)" --target kvim3-hall assets
site=()
if [ -f build-web/game/site/index.html ]; then
  site=(--site build-web/game/site)
else
  echo "The game's page is not built, so the hall serves no /play/: ./web.sh builds it (then"
  echo "stop it and start ./hall.sh again)."
fi
echo "Ctrl+C stops the hall; runs waiting for their verification are verified at the next start."
exec build/hall/kvim3-hall --port "${HALL_PORT:-8080}" "${site[@]}"
