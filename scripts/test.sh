#!/usr/bin/env bash
# Builds everything and runs every test (ctest), including the sanitizer builds of the engine's tests.
# FILMOTECA_WERROR=ON (as .ci/run sets it) makes every compiler warning an error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build=${FILMOTECA_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  ${FILMOTECA_WERROR:+-DFILMOTECA_WERROR=$FILMOTECA_WERROR} >/dev/null
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 300
