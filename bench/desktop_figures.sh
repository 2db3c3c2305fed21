#!/usr/bin/env bash
# The desktop game's figures, each from a process of its own (peak memory is a
# process's): start to the first drawn frame, a whole board at 1280x720,
# 1920x1080 and 2560x1440, a board through five window sizes, and a minute of the table
# waiting for the player. The window is a real X11 one on a virtual display
# (Xvfb) when there is one to start, else SDL's offscreen window; the renderer
# is SDL's software one, which the game takes on a machine without a
# graphics card.
#
#   bench/desktop_figures.sh [BUILD_DIR] [DISPLAY_NUMBER]
#
# BUILD_DIR defaults to build (it needs bench_desktop: Google Benchmark
# installed, `scripts/install-deps test`); DISPLAY_NUMBER to 96.
# TANDOR_BENCH_IDLE_SECONDS shortens the idle minute. After the 1920x1080
# board come the mappings resident at its end (libraries, heap, the window's
# shared picture).
set -euo pipefail

build=${1:-build}
number=${2:-96}
# A display number another X server holds already is passed over.
while [[ -e "/tmp/.X${number}-lock" || -e "/tmp/.X11-unix/X${number}" ]] && ((number < ${2:-96} + 40)); do
  number=$((number + 1))
done
display=:$number
bench="$build/bench_desktop"
if [[ ! -x "$bench" ]]; then
  echo "desktop_figures: no $bench (build it: cmake --build $build --target bench_desktop)" >&2
  exit 2
fi

xvfb_pid=
cleanup() { [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

video=offscreen
if command -v Xvfb >/dev/null; then
  # A display of our own, large enough for the largest window size.
  Xvfb "$display" -screen 0 2560x1440x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [[ -e "/tmp/.X11-unix/X${display#:}" ]] && break
    sleep 0.1
  done
  if kill -0 "$xvfb_pid" 2>/dev/null; then
    video=x11
    export DISPLAY=$display
  else
    xvfb_pid=
  fi
fi
echo "window: $video; renderer: software; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

run() {
  TANDOR_BENCH_VIDEO=$video "$bench" --benchmark_filter="$1" --benchmark_format=console 2>"$errors" |
    grep -E "^BM_" || echo "$1: failed"
}
errors=$(mktemp)
trap 'cleanup; rm -f "$errors"' EXIT

run 'StartToFirstFrame'
run 'WholeBoard/1280/720'
TANDOR_BENCH_SMAPS=1 run 'WholeBoard/1920/1080'
# What stays resident at the end of that board, by mapping.
grep -E "^resident" "$errors" || true
run 'WholeBoard/2560/1440'
run 'WholeBoardResized'
run 'IdleTable'
