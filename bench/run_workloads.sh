#!/usr/bin/env bash
# Builds the frame-workload peer and measures it beside the least-work baseline
# of the shared benchmark runner, in one interleaved run.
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
cmake --build "$build" --target lumora_bench_peer >/dev/null
exec bash "$runner" --peer "lumora=$build/lumora_bench_peer" "$@"
