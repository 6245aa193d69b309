#!/bin/sh
# Keeps the suite buildable by clang, the fuzz targets' compiler: configures
# every fuzz build with clang and checks each source with clang's front end
# (scripts/clang_check.py; the sources no fuzz build compiles with the
# sanitizer build's commands), then builds the fuzz targets of the outside
# decoders and of the web view's nesting bound and runs each over its seeds.
# Usage: scripts/clang_check.sh [build folder]   (after the sanitizer build)
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
OUT="${1:-$ROOT/build/clang}"
JOBS="${JOBS:-$(nproc)}"
export JOBS

COMMANDS=
for folder in viewer controls dicom gdi jpeg jpeg2000 rle; do
    CC=clang CXX=clang++ cmake -S "fuzz/$folder" -B "$OUT/$folder" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
    COMMANDS="$COMMANDS $OUT/$folder/compile_commands.json"
done
# shellcheck disable=SC2086
python3 scripts/clang_check.py $COMMANDS build/dev/compile_commands.json

cmake --build "$OUT/rle" -j "$JOBS" --target FuzzRleDecode
cmake --build "$OUT/jpeg2000" -j "$JOBS" --target FuzzJ2kDecode
cmake --build "$OUT/jpeg" -j "$JOBS" \
    --target QuorexTurboFuzz QuorexDct12Fuzz QuorexLosslessFuzz
cmake --build "$OUT/controls" -j "$JOBS" --target FuzzHTMLNesting

# Each target over its seeds, then a few hundred inputs made from them; a
# finding stops the run and leaves its input in the run's folder.
RUNS="$OUT/runs"
rm -rf "$RUNS"
mkdir -p "$RUNS"
run() {
    target="$1"
    shift
    mkdir -p "$RUNS/$(basename "$target")"
    (cd "$RUNS/$(basename "$target")" && mkdir -p corpus &&
        "$target" -runs=500 -max_len=65536 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
            -timeout=20 corpus "$@" >log 2>&1) ||
        { tail -n 40 "$RUNS/$(basename "$target")/log"; return 1; }
    echo "$(basename "$target"): seeds and 500 inputs run"
}
run "$OUT/rle/FuzzRleDecode"
run "$OUT/jpeg2000/FuzzJ2kDecode" "$ROOT/fuzz/jpeg2000/seeds"
# Each target over seeds in its own input form: the 8-bit target's start
# with the byte that picks its layout.
run "$OUT/jpeg/QuorexTurboFuzz" "$ROOT/fuzz/jpeg/seeds/turbo"
for fuzzer in QuorexDct12Fuzz QuorexLosslessFuzz; do
    run "$OUT/jpeg/$fuzzer" "$ROOT/tests/data/jpeg"
done
# Pages of drawings and formulas, raw text and misnested formatting.
run "$OUT/controls/FuzzHTMLNesting" "$ROOT/fuzz/controls/seeds/nesting"
