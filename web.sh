#!/usr/bin/env bash
# Installs what is missing, builds the web edition and serves it on this machine; open the
# printed address in a browser to play. WEB_PORT picks another port (default 8000).
set -euo pipefail
cd "$(dirname "$0")"
scripts/web-build.sh
port=${WEB_PORT:-8000}
echo "Kvim3 in the browser: http://127.0.0.1:$port/  (Ctrl+C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory build-web/game/site "$port"
