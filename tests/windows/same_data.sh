#!/usr/bin/env bash
# Checks that two data folders hold the same bytes in each of the named files.
#   same_data.sh LINUX_DATA WINDOWS_DATA FILE...
set -euo pipefail
linux=$1 windows=$2
shift 2
[ -d "$linux" ] || { echo "$linux is missing: build the plain preset first (./test.sh does)"; exit 1; }
for f in "$@"; do
  cmp "$linux/$f" "$windows/$f"
done
echo "$# files, the same bytes"
