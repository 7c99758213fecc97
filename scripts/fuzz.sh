#!/usr/bin/env bash
# Fuzzes each file reader in the list below for a bounded time (FUZZ_SECONDS each, 60 by
# default) with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer, each starting
# from the seed corpus of valid files written at fuzz time. Fails on any crash, leak, hang or
# out-of-memory. A new target (fuzz/<name>.cpp) is one more line of the list.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(
  property_set_file_fuzzer
  layer_file_fuzzer
  graphics_layer_file_fuzzer
  dialog_files_fuzzer
)
bash scripts/setup.sh
build="${FUZZ_BUILD_DIR:-build-fuzz}"
cxx=$(command -v clang++-14 || command -v clang++)
cc=$(command -v clang-14 || command -v clang)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DGRAFUNA_FUZZ=ON >/dev/null
cmake --build "$build" --target "${targets[@]}" make_seed_corpus make_graphics_layer_seeds make_dialog_seeds --parallel

export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:${LSAN_OPTIONS:-}"
work="$build/fuzz/run"
rm -rf "$work"
mkdir -p "$work/seeds"
"$build/fuzz/make_seed_corpus" "$work/seeds"
"$build/fuzz/make_graphics_layer_seeds" "$work/seeds"
"$build/fuzz/make_dialog_seeds" "$work/seeds"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
for target in "${targets[@]}"; do
  echo "== $target"
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  cp "$work/seeds"/* "$work/$target/corpus/"
  "$build/fuzz/$target" "$work/$target/corpus" \
    -max_total_time="${FUZZ_SECONDS:-60}" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/$target/artifacts/"
done
