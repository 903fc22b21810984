#!/bin/sh
# Stands in for a Windows program where a test wants one command to run: BANKOLT_WINE_PROGRAM
# (the .exe) under tests/windows/wine-run.sh, with this command's arguments.
exec "$(dirname "$0")/wine-run.sh" "${BANKOLT_WINE_PROGRAM:?}" "$@"
