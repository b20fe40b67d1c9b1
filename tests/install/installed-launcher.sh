#!/bin/sh
# Builds only the program, as scripts/play does, installs it into a temporary prefix and starts
# the installed launcher headless. Usage: installed-launcher.sh BUILD_DIR CMAKE
set -eu
build=$1
cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# What only install uses, missing as in a fresh clone; the program's build must bring it back.
rm -f "$build/icons/ostrel.png"
# The sanitizer run preloads a GL driver for the game; the build tools need none of it.
if ! env -u LD_PRELOAD "$cmake" --build "$build" --target ostrel >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  exit 1
fi
if ! env -u LD_PRELOAD "$cmake" --install "$build" --prefix "$work/usr" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  exit 1
fi
test -x "$work/usr/bin/ostrel"
test -f "$work/usr/share/icons/hicolor/256x256/apps/ostrel.png"
"$work/usr/bin/ostrel" --headless --seconds 4 --skip-loading --data-dir "$work/data" --dump "$work/dump.json"
# The installed package resources were found: the main scene was loaded.
grep -q '"scene": "Ostrel"' "$work/dump.json"
