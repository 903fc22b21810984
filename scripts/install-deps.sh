#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those that are missing.
# Usage: scripts/install-deps.sh build|run|check|test|bench|fuzz|assetgen|package|gnome|kwin|weston|windows
set -euo pipefail

# The program and bankolt-check, and what the program needs to run.
build=(cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libjpeg62-turbo-dev
       fonts-liberation qt6-translations-l10n)
run=(xdg-utils)
# The tests that need no desktop (make check): GoogleTest, the benchmarks the default build
# compiles, the linters.
check=(libgtest-dev googletest libbenchmark-dev python3 clang-format python3-flake8 strace)
# The desktops of the end-to-end suite and what drives them, clang-tidy, the benchmark commands
# (always with the check list).
test=(xvfb xauth openbox xdotool xcompmgr trayer python3-pyatspi at-spi2-core xclip x11-utils
      x11-xserver-utils dbus dbus-x11 imagemagick attr clang-tidy parcellite util-linux
      xfwm4 xfce4-panel xfconf sway xwayland grim qt6-wayland
      orca speech-dispatcher dconf-service dconf-gsettings-backend libglib2.0-bin locales
      python3-xlib clazy)
bench=(libbenchmark-dev xvfb openbox dbus python3 python3-xlib x11-utils x11-xserver-utils)
fuzz=(clang libclang-rt-dev)
# The fonts the pictures are lettered with: Z003 (script with Cyrillic), Lobster (the title),
# DejaVu Serif (the banknote's print).
assetgen=(fonts-urw-base35 fonts-lobster fonts-dejavu-core)
# A headless GNOME Shell for the GNOME scenarios, in `make test` and alone in `make test-gnome`
# (on top of the test list: XWayland, AT-SPI, ImageMagick), rendering in software.
gnome=(gnome-shell libgl1-mesa-dri)
# A headless KWin (Plasma's compositor, with XWayland) for the KDE scenarios, in `make test` and
# alone in `make test-kwin`, rendering with OpenGL in software (llvmpipe).
kwin=(kwin-wayland libgl1-mesa-dri)
# Weston, headless, for its scenarios, in `make test` and alone in `make test-weston` (on top of
# the test list, which has XWayland).
weston=(weston)
# The Windows program: its tests run under Wine, the end-to-end ones on Xvfb; its installer is
# made with NSIS. The cross toolchain itself comes from scripts/windows-toolchain.sh.
windows=(wine wine64 nsis zip unzip xvfb xauth xdotool xclip attr python3 qt6-translations-l10n)
# Building the Debian package, and checking it as a user gets it; cloning the tree into a clean
# root for the set-up commands' test.
package=(debhelper dpkg-dev libjpeg-dev pkgconf lintian desktop-file-utils appstream appstream-compose
         debootstrap libgtk-3-bin git)

case "${1:-build}" in
  build) want=("${build[@]}") ;;
  run) want=("${build[@]}" "${run[@]}") ;;
  check) want=("${build[@]}" "${check[@]}") ;;
  test) want=("${build[@]}" "${check[@]}" "${test[@]}" "${package[@]}" "${gnome[@]}" "${kwin[@]}" "${weston[@]}") ;;
  bench) want=("${build[@]}" "${bench[@]}") ;;
  fuzz) want=("${build[@]}" "${fuzz[@]}") ;;
  assetgen) want=("${build[@]}" "${check[@]}" "${assetgen[@]}") ;;
  package) want=("${build[@]}" "${package[@]}") ;;
  gnome) want=("${build[@]}" "${check[@]}" "${test[@]}" "${gnome[@]}") ;;
  kwin) want=("${build[@]}" "${check[@]}" "${test[@]}" "${kwin[@]}") ;;
  weston) want=("${build[@]}" "${check[@]}" "${test[@]}" "${weston[@]}") ;;
  windows) want=("${windows[@]}") ;;
  *) echo "usage: $0 build|run|check|test|bench|fuzz|assetgen|package|gnome|kwin|weston|windows" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
# Another install may hold the package lock (an unattended upgrade, a second build): wait for it.
apt=(apt-get -q -o DPkg::Lock::Timeout=900)
"${sudo[@]}" "${apt[@]}" update
"${sudo[@]}" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
