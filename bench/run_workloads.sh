#!/usr/bin/env bash
# Builds the frame-workload peer and measures it beside the least-work baseline
# of the shared benchmark runner, in one interleaved run with the screenshot
# checks; then a second run puts the colouring screen's own painting (one
# 800-point move a frame, brush and eraser in turn) beside the baseline's
# stamps. Its pictures are the colouring screen's, so that run takes none.
#
#   bash bench/run_workloads.sh [BUILD_DIR] [run.sh options ...]
#
# BUILD_DIR defaults to build/ of this checkout; the runner's outputs go to
# $BENCH_WORK (default /tmp/lumora-bench), never into the shared folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
[ $# -gt 0 ] && shift
runner="${LUMORA_BENCH_RUNNER:-$root/../shared/bench/run.sh}"
[ -f "$runner" ] || runner=/work/shared/bench/run.sh
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target lumora_bench_peer assets >/dev/null
peer="$build/lumora_bench_peer"
# Whole frames: the workloads measure a frame's full cost, not the engine's skipping.
bash "$runner" --peer "lumora=$peer --whole-frames" "$@"
echo "== colouring screen beside the stamps baseline (compare colouring stamps with raw stamps)"
bash "$runner" --no-shots --only raw,colouring --peer "colouring=$peer --colouring $build/assets --whole-frames" "$@"
