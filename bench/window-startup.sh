#!/usr/bin/env bash
# The real window's start-up under a private Xvfb: RUNS runs of the program on a catalogue
# folder, each timed by filmoteca_window_timer from the program's start to its first title on
# the screen, with the program's resident memory a second later; prints every run and the
# medians. The first run (page cache, font and GStreamer caches) is left out of the medians.
#
#     bench/window-startup.sh BUILD-DIR CATALOGUE-FOLDER [RUNS]
#
# A catalogue of N films: BUILD-DIR/bench/filmoteca_bench_startup --write-catalogue FOLDER N
set -euo pipefail
build=$(realpath "$1"); folder=$(realpath "$2"); runs=${3:-7}
n=90; while [[ -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!
trap 'kill $xpid 2>/dev/null; wait 2>/dev/null' EXIT
export DISPLAY=:$n
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
times=(); memory=()
for run in $(seq 0 "$runs"); do
  read -r ms mib < <("$build/bench/filmoteca_window_timer" "$folder" "$build/bin/filmoteca")
  echo "run $run: ${ms} ms, ${mib} MiB"
  [[ $run -eq 0 ]] && continue
  times+=("$ms"); memory+=("$mib")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
echo "median: $(median "${times[@]}") ms, $(median "${memory[@]}") MiB"
