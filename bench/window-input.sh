#!/usr/bin/env bash
# The real window's answer to input under a private Xvfb, timed by filmoteca_window_input_timer
# from the input sent to the window's last screen update: a title click (two rows in turn),
# Page Down, End and Home, the last key of a typed title prefix that reaches the end of the
# list, and the consultation by actor (a name picked in the drop-down to the narrowed list);
# then the program's resident memory. Medians of RUNS runs each, the first run apart (the last
# figure of a line): the consultation is timed twice, its first run then being the first
# consultation of the program's run.
#
#     bench/window-input.sh BUILD-DIR CATALOGUE-FOLDER FILMS [RUNS]
#
# With SHOTS=FOLDER set, the window is saved there after the typed prefix and after the
# consultation (PPM pictures), to see that the script did what it says.
#
# A catalogue of N films: BUILD-DIR/bench/filmoteca_bench_startup --write-catalogue FOLDER N
# (titles "Filme número 1" to N in stored order; the typed prefix is the last film's title).
set -euo pipefail
build=$(realpath "$1"); folder=$(realpath "$2"); films=$3; runs=${4:-25}
n=90; while [[ -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!
trap 'kill $xpid 2>/dev/null; wait 2>/dev/null' EXIT
export DISPLAY=:$n
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

prefix=(F i l m e space n uacute m e r o space)
for ((i = 0; i < ${#films}; i++)); do prefix+=("${films:i:1}"); done
# The window's own places: title rows 4 and 7; the actor drop-down's button and three rows of
# its list ("Ana Alves 1", "Ana Alves 10", "Ana Alves 11": actors with films).
"$build/bench/filmoteca_window_input_timer" "$folder" "$build/bin/filmoteca" \
  rss \
  time "$runs" click 60 64 60 100 \
  time "$runs" key Next \
  time "$runs" key End Home \
  time 5 type "${prefix[@]}" \
  ${SHOTS:+shot "$SHOTS/typed.ppm"} \
  wait 2100 key Alt_L+c key a \
  time 2 pick 1133 38 1000 198 1000 72 \
  time "$runs" pick 1133 38 1000 72 1000 86 1000 198 \
  ${SHOTS:+shot "$SHOTS/consulted.ppm"} \
  rss
