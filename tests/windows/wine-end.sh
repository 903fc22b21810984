#!/usr/bin/env bash
# Ends the Wine server of the build's prefix, and removes the folder it keeps its socket in,
# which Wine leaves behind: $TMPDIR (or /tmp)/wine-<id>/server-<device>-<inode of the prefix>.
# Usage: BANKOLT_WINEPREFIX=... tests/windows/wine-end.sh
set -euo pipefail
prefix=${BANKOLT_WINEPREFIX:?}
[ -d "$prefix" ] || exit 0
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
server=$(command -v wineserver || echo "$(dirname "$wine")/wineserver")
WINEPREFIX=$prefix "$server" -k 2>/dev/null || true
WINEPREFIX=$prefix "$server" -w 2>/dev/null || true
# shellcheck disable=SC2046  # the device and inode numbers, two words
socket_folder=$(printf 'server-%x-%x' $(stat -c '%d %i' "$prefix"))
for folder in "${TMPDIR:-/tmp}"/wine-*/"$socket_folder"; do
  [ -d "$folder" ] || continue
  rm -rf "$folder"
  rmdir "$(dirname "$folder")" 2>/dev/null || true
done
