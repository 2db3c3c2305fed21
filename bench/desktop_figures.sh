#!/usr/bin/env bash
# The desktop game's figures, each from a process of its own (peak memory is a
# process's): start to the first drawn frame, a whole board at 1280x720 and
# 1920x1080, a board through five window sizes, and a minute of the table
# waiting for the player. The window is a real X11 one on a virtual display
# (Xvfb) when there is one to start, else SDL's offscreen window; the renderer
# is SDL's software one, which the game takes on a machine without a
# graphics card.
#
#   bench/desktop_figures.sh [BUILD_DIR] [DISPLAY_NUMBER]
#
# BUILD_DIR defaults to build (it needs bench_desktop: Google Benchmark
# installed, `scripts/install-deps test`); DISPLAY_NUMBER to 96.
# TANDOR_BENCH_IDLE_SECONDS shortens the idle minute.
set -euo pipefail

build=${1:-build}
display=:${2:-96}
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
  TANDOR_BENCH_VIDEO=$video "$bench" --benchmark_filter="$1" --benchmark_format=console 2>/dev/null |
    grep -E "^BM_" || echo "$1: failed"
}

run 'StartToFirstFrame'
run 'WholeBoard/1280/720'
run 'WholeBoard/1920/1080'
run 'WholeBoardResized'
run 'IdleTable'
