#!/usr/bin/env bash
# Builds Filmoteca and starts it; the program chooses its catalogue folder itself:
#   scripts/run.sh            the working directory when it holds a catalogue, otherwise
#                             ~/Filmoteca, which the first start fills with a copy of the sample
#                             catalogue (later starts reuse that copy, with every change made in it)
#   scripts/run.sh FOLDER     the catalogue in FOLDER, one's own
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build=${FILMOTECA_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target filmoteca filmoteca-dbf
exec "$build/bin/filmoteca" "$@"
