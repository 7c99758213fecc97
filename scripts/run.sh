#!/usr/bin/env bash
# The main job in one command: set-up, a Release build, then the host program on the sample
# map. It creates the charts, refreshes them, writes the chart layer file and exports the map
# to PNG and SVG under OUT_DIR (default out/). BUILD_DIR may be given.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build="${BUILD_DIR:-build-release}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target grafuna_host --parallel
"$build/host/grafuna_host" --data samples/towns.geojson --out "${OUT_DIR:-out}"
