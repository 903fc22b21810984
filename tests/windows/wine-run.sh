#!/usr/bin/env bash
# Runs a Windows program of the build under Wine: the build's own Wine prefix (made on first use,
# so no test touches the user's), the Qt libraries and the C++ runtime on the program's path, and
# Wine's own diagnostics off (what the program prints stays).
# Usage: tests/windows/wine-run.sh PROGRAM.exe [ARGUMENTS...]
# BANKOLT_WINEPREFIX and BANKOLT_WINEPATH come from the build (see cmake/windows.cmake).
set -euo pipefail
export WINEPREFIX=${BANKOLT_WINEPREFIX:?}
export WINEPATH=${BANKOLT_WINEPATH:-}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko downloads, and no menu entries of the installed programs on the host desktop.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Two tests may start at once on a new prefix: one makes it, the other waits.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$wine" wineboot --init >/dev/null 2>&1 || true
      "$(dirname "$wine")/wineserver" -w 2>/dev/null || wineserver -w 2>/dev/null || true
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
