#!/usr/bin/env bash
# The main job in one command: set-up, a Release build, then the host program playing the
# sample session (samples/main_job.session) through the command's button and the main dialog.
# It makes the charts of the sample towns with the dialog's OK button, refreshes them keeping
# their places, saves the chart layer file, inspects one chart, puts the legend on the page
# layout and writes the map, the page layout and the dialog's four tabs in English and in
# Russian as pictures under OUT_DIR (default out/). Then the second sample
# (samples/wells.session) charts the made-up wells with a chart size from the calculators and a
# parameter file saved and loaded back, into OUT_DIR/wells/. BUILD_DIR may be given; SESSION
# plays another session file instead of both. Exits non-zero when anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build="${BUILD_DIR:-build-release}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target grafuna_host grafuna_command --parallel
out="${OUT_DIR:-out}"
if [ -n "${SESSION:-}" ]; then
  exec "$build/host/grafuna_host" --session "$SESSION" --out "$out"
fi
"$build/host/grafuna_host" --session samples/main_job.session --out "$out"
"$build/host/grafuna_host" --session samples/wells.session --out "$out/wells"
