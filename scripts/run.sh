#!/usr/bin/env bash
# The main job in one command: set-up, a Release build, then the host program playing the
# sample session (samples/main_job.session) through the command's button and the main dialog.
# It makes the charts of the sample towns with the dialog's OK button, refreshes them keeping
# their places, saves the chart layer file, inspects one chart, puts the legend on the page
# layout and writes the map, the page layout and the dialog's four tabs in English and in
# Russian as pictures under OUT_DIR (default out/). BUILD_DIR may be given; SESSION plays
# another session file. Exits non-zero when anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build="${BUILD_DIR:-build-release}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target grafuna_host grafuna_command --parallel
"$build/host/grafuna_host" --session "${SESSION:-samples/main_job.session}" --out "${OUT_DIR:-out}"
