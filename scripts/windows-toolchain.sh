#!/usr/bin/env bash
# Builds, once, what the Windows program is built against and Debian has no MinGW package of:
# Qt (Core, Gui, Widgets and the Windows platform plugin), libjpeg-turbo and GoogleTest, each
# from Debian's own source package, cross-compiled with Debian's MinGW-w64 and installed under
# $BANKOLT_WINDOWS_SDK (/var/cache/bankolt-windows unless set). Each library lands in a folder
# named by its source version, the compiler's version and this recipe's, so a run with nothing
# changed only checks, and a new version of one library rebuilds that one alone.
# Usage: scripts/windows-toolchain.sh
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
sdk=${BANKOLT_WINDOWS_SDK:-/var/cache/bankolt-windows}
# Raised when what is built or how it is configured below changes.
recipe=1
jobs=${BANKOLT_JOBS:-$(nproc)}

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

# The host's Qt must be the very version that is cross-built: its moc, rcc and uic generate the
# Windows program's code, and Qt's cross build runs them.
need=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 cmake ninja-build dpkg-dev perl python3 xz-utils
      qt6-base-dev qt6-base-dev-tools)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get -q -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
fi
"${sudo[@]}" mkdir -p "$sdk"
[ -w "$sdk" ] || { "${sudo[@]}" chown "$(id -u):$(id -g)" "$sdk"; }

# Debian's source packages through a sources list of our own, made from the machine's own
# binary sources (the same archive, the same keys) with deb-src in place of deb, and an apt state
# of our own: the machine's apt configuration and lists stay as they are.
apt_state=$sdk/apt
mkdir -p "$apt_state/lists/partial" "$apt_state/cache/archives/partial" "$apt_state/sources.list.d"
: >"$apt_state/sources.list"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$apt_state/sources.list"
fi
rm -f "$apt_state"/sources.list.d/*
for f in /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$apt_state/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types:.*$/Types: deb-src/' "$f" >"$apt_state/sources.list.d/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::SourceList=$apt_state/sources.list" -o "Dir::Etc::SourceParts=$apt_state/sources.list.d"
          -o "Dir::State::Lists=$apt_state/lists" -o "Dir::Cache=$apt_state/cache" -o "APT::Sandbox::User=root")
lists_fresh() { [ -n "$(find "$apt_state/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 -print -quit)" ]; }
lists_fresh || apt-get -q "${apt_opts[@]}" update

newest_source() {
  apt-cache "${apt_opts[@]}" showsrc --only-source "$1" | sed -n 's/^Version: //p' | sort -V | tail -n 1
}
gcc_version=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
# Qt matches the host's: the version its tools come from.
qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
jpeg_version=$(newest_source libjpeg-turbo)
gtest_version=$(newest_source googletest)

# fetch SOURCE VERSION DIR: Debian's source package, unpacked with Debian's patches, into DIR.
# A run that was interrupted finds it there and goes on building where it stopped.
fetch() {
  if [ ! -f "$3/.unpacked-$2" ]; then
    rm -rf "$3" && mkdir -p "$3"
    (cd "$3" && apt-get -q "${apt_opts[@]}" source --only-source "$1=$2" >/dev/null)
    touch "$3/.unpacked-$2"
  fi
  find "$3" -mindepth 1 -maxdepth 1 -type d -print -quit
}

# build NAME VERSION: leaves the install folder's path in $prefix; true when it is already there.
installed() {
  prefix=$sdk/$1-$2-gcc$gcc_version-r$recipe
  prefix=${prefix//[:~+]/_}
  [ -f "$prefix/.complete" ]
}
# Points the fixed name the CMake toolchain file uses at the new folder, and drops older ones.
publish() {
  touch "$prefix/.complete"
  ln -sfn "$(basename "$prefix")" "$sdk/$1"
  find "$sdk" -mindepth 1 -maxdepth 1 -type d -name "$1-*" ! -path "$prefix" -exec rm -rf {} +
}
# The libraries' builds use a copy kept beside them: a build interrupted in one checkout goes on
# from another (CMake stores the toolchain file's path in its cache).
toolchain=$sdk/mingw-w64-x86_64.cmake
cmp -s "$here/cmake/mingw-w64-x86_64.cmake" "$toolchain" || cp "$here/cmake/mingw-w64-x86_64.cmake" "$toolchain"
work=$sdk/build
cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release)

if ! installed jpeg "$jpeg_version"; then
  echo "Building libjpeg-turbo $jpeg_version for Windows"
  src=$(fetch libjpeg-turbo "$jpeg_version" "$work/jpeg-src")
  cmake -S "$src" -B "$work/jpeg" "${cross[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" -DENABLE_SHARED=OFF \
    -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JPEG8=OFF
  cmake --build "$work/jpeg" -j "$jobs"
  cmake --install "$work/jpeg"
  publish jpeg
  rm -rf "$work/jpeg" "$work/jpeg-src"
fi

if ! installed gtest "$gtest_version"; then
  echo "Building GoogleTest $gtest_version for Windows"
  src=$(fetch googletest "$gtest_version" "$work/gtest-src")
  cmake -S "$src" -B "$work/gtest" "${cross[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=ON \
    -DBUILD_SHARED_LIBS=OFF
  cmake --build "$work/gtest" -j "$jobs"
  cmake --install "$work/gtest"
  publish gtest
  rm -rf "$work/gtest" "$work/gtest-src"
fi

if ! installed qt "$qt_version"; then
  echo "Building Qt $qt_version for Windows (the long part: about 45 CPU-minutes)"
  src=$(fetch qt6-base "$qt_version" "$work/qt-src")
  # Debian's source has no wintab headers (tablets), and the program draws with the raster
  # engine alone: no OpenGL. Nothing of Qt's beyond what the program links is built.
  cmake -S "$src" -B "$work/qt" "${cross[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_tabletevent=OFF -DINPUT_opengl=no \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF
  cmake --build "$work/qt" -j "$jobs"
  cmake --install "$work/qt"
  publish qt
  rm -rf "$work/qt" "$work/qt-src"
fi

echo "Windows libraries ready under $sdk: qt $qt_version, libjpeg-turbo $jpeg_version, googletest $gtest_version"
