#!/usr/bin/env bash
# The Windows program as users get it, from a build of the windows preset:
#   BUILD/package/bankolt-VERSION-windows-x64.zip    the portable folder, to unpack anywhere
#   BUILD/package/bankolt-VERSION-setup.exe          the installer (NSIS), per user, in Russian
# Usage: scripts/windows-package.sh [BUILD]    (build-windows by default)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build-windows}" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
out=$build/package
stage=$out/Bankolt
rm -rf "$out"
mkdir -p "$out"
cmake --install "$build" --prefix "$stage" --strip >/dev/null
cp "$here/assets/window.ico" "$out/window.ico"

# The zip holds the folder itself, so that unpacking makes one folder, not a heap of files; the
# times are those of the commit, so that two builds of one commit give the same zip.
stamp=$(git -C "$here" log -1 --format=%cd --date=format:%Y%m%d%H%M.%S 2>/dev/null || date +%Y%m%d%H%M.%S)
find "$stage" -exec touch -h -t "$stamp" {} +
(cd "$out" && find Bankolt -print | LC_ALL=C sort | zip -q -X -@ "bankolt-$version-windows-x64.zip")

makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$out/bankolt-$version-setup.exe" \
  "$here/assets/windows/installer.nsi"
rm "$out/window.ico"
ls -l "$out"/*.zip "$out"/*.exe
