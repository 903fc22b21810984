#!/usr/bin/env bash
# Redraws the pictures in assets/: installs the fonts they are lettered with (Debian packages,
# only those missing), builds the generator and runs it on assets/.
# Usage: assets/generator/make-assets.sh [BUILD_DIR] [PREVIEW_DIR]
#   BUILD_DIR    where to build the generator (default: build-assetgen at the top of the tree)
#   PREVIEW_DIR  if given, PNG copies of the pictures for looking at, plus a sketch of the main
#                window's controls over the background
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build-assetgen}"
preview="${2:-}"

"$root/scripts/install-deps.sh" assetgen
cmake -S "$root" -B "$build" -DBANKOLT_ASSETGEN=ON
cmake --build "$build" -j2 --target bankolt_assetgen
if [ -n "$preview" ]; then
  QT_QPA_PLATFORM=offscreen "$build/assets/generator/bankolt_assetgen" "$root/assets" --preview "$preview"
else
  QT_QPA_PLATFORM=offscreen "$build/assets/generator/bankolt_assetgen" "$root/assets"
fi
echo "Pictures written to $root/assets"
