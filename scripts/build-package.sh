#!/usr/bin/env bash
# Builds the Debian package from a copy of the source tree, so that the tree stays clean
# (dpkg-buildpackage writes beside the folder it builds and leaves debian/ full of its work).
# Usage: scripts/build-package.sh [OUT_DIR]      (default: build/package)
# Leaves OUT_DIR/bankolt_VERSION_ARCH.deb and prints its path last.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build/package}" && cd "${1:-$root/build/package}" && pwd)"

version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
upstream="${version%-*}"
src="$out/bankolt-$upstream"
rm -rf "$src" "$out"/bankolt_* "$out"/bankolt-dbgsym_*
mkdir -p "$src"

# The files of the tree, as a fresh clone plus what is not yet committed; from an unpacked
# tarball, everything but the build folders.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$root" ls-files -z --cached --others --exclude-standard |
    tar -C "$root" --null --ignore-failed-read -T - -cf - | tar -C "$src" -xf -
else
  tar -C "$root" --exclude='./build*' --exclude='./.git' -cf - . | tar -C "$src" -xf -
fi

cd "$src"
dpkg-buildpackage -b -us -uc -j2
deb="$out/bankolt_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
test -f "$deb"
echo "$deb"
