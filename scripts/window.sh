#!/usr/bin/env bash
# The host's window on the sample map in one command: set-up, a Release build of the window
# program, then the window on samples/towns.geojson. Arguments go to the program (a --data of
# them replaces the sample); --screenshot out/window.png writes the window's first picture and
# quits. Without a display it runs under Xvfb. BUILD_DIR may be given.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build="${BUILD_DIR:-build-release}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target grafuna_window
program=("$build/host/window/grafuna_window" --data samples/towns.geojson "$@")
if [ -n "${DISPLAY:-}" ]; then
  exec "${program[@]}"
fi
case " $* " in
  *" --screenshot "*) ;;
  *) echo "No display: the window runs unseen under Xvfb (--screenshot PNG writes its picture)" >&2 ;;
esac
exec xvfb-run -a -s "-screen 0 1280x1024x24" "${program[@]}"
