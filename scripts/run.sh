#!/usr/bin/env bash
# Builds Filmoteca and starts it on a catalogue folder.
#   scripts/run.sh            copies the sample catalogue into ~/Filmoteca once (later runs reuse
#                             that copy, with every change made in it) and starts the program there
#   scripts/run.sh FOLDER     starts the program in FOLDER, an existing catalogue of one's own
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build=${FILMOTECA_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target filmoteca filmoteca-dbf

if [[ $# -ge 1 ]]; then
  catalogue=$(cd "$1" && pwd)
else
  catalogue=${FILMOTECA_CATALOGUE:-$HOME/Filmoteca}
  if [[ ! -e $catalogue/Filme.DBF ]]; then
    mkdir -p "$catalogue"
    cp -n "$root"/sample/* "$catalogue"/
    rm -f "$catalogue/README.md"
    echo "sample catalogue copied to $catalogue"
  fi
fi
# The program names every file relative to its working directory: the catalogue folder.
cd "$catalogue"
exec "$build/bin/filmoteca"
