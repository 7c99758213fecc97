#!/usr/bin/env bash
# Fuzzes the property-set file reader for a bounded time (FUZZ_SECONDS, 60 by default) with
# libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer, starting from a seed
# corpus of valid files written at fuzz time. Fails on any crash, leak, hang or out-of-memory.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build="${FUZZ_BUILD_DIR:-build-fuzz}"
cxx=$(command -v clang++-14 || command -v clang++)
cc=$(command -v clang-14 || command -v clang)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DGRAFUNA_FUZZ=ON >/dev/null
cmake --build "$build" --target property_set_file_fuzzer make_seed_corpus --parallel

work="$build/fuzz/run"
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
"$build/fuzz/make_seed_corpus" "$work/corpus"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
"$build/fuzz/property_set_file_fuzzer" "$work/corpus" \
  -max_total_time="${FUZZ_SECONDS:-60}" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/"
