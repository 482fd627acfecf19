#!/usr/bin/env bash
# Builds the fuzz configuration (build-fuzz: clang, libFuzzer, ASan and UBSan) and runs each fuzz target
# for a bounded time: fuzz.sh [SECONDS_PER_TARGET] [TARGET...] (60 s and every target by default).
# A crash, a leak, a hang or a memory blow-up fails the run; the input that caused it is copied to
# fuzz/regressions/<target>/, whose cases the replay tests of every build run from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
bash scripts/install-deps.sh --fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DHIGHWIRE_FUZZ=ON -DHIGHWIRE_TESTS=OFF -DHIGHWIRE_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j "${FUZZ_BUILD_JOBS:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for folder in fuzz/corpus/*/; do targets+=("$(basename "$folder")"); done
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
failed=()
for target in "${targets[@]}"; do
  program=build-fuzz/fuzz/fuzz_$target
  [ -x "$program" ] || { echo "fuzz.sh: no fuzz target \"$target\"" >&2; exit 2; }
  # New inputs go to the build folder's corpus; the checked-in seeds are only read.
  work=build-fuzz/corpus/$target
  artifacts=build-fuzz/artifacts/$target
  rm -rf "$artifacts"
  mkdir -p "$work" "$artifacts"
  log=build-fuzz/fuzz_$target.log
  status=0
  started=$SECONDS
  # The regression cases are read too, so the sanitizers of this build check them on every run.
  seeds=("fuzz/corpus/$target")
  [ -d "fuzz/regressions/$target" ] && seeds+=("fuzz/regressions/$target")
  "$program" "$work" "${seeds[@]}" -dict=fuzz/json.dict -max_total_time="$seconds" \
    -rss_limit_mb=2048 -timeout=10 -artifact_prefix="$artifacts/" -print_final_stats=1 \
    ${FUZZ_RUNS:+-runs=$FUZZ_RUNS} >"$log" 2>&1 || status=$?
  stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
  echo "$target: $(stat number_of_executed_units) runs in $((SECONDS - started)) s, $(stat average_exec_per_sec) exec/s," \
    "$(find "$work" -type f | wc -l) inputs in the corpus, peak $(stat peak_rss_mb) MB"
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    grep -E "ERROR|SUMMARY|fuzz target:|Test unit written" "$log" | head -20 || true
    mkdir -p "fuzz/regressions/$target"
    for found in "$artifacts"/*; do
      [ -f "$found" ] || continue
      cp "$found" "fuzz/regressions/$target/"
      echo "kept $(basename "$found") in fuzz/regressions/$target/ (base64 below)"
      head -c 4096 "$found" | base64
    done
    echo "full log: $log"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: ${failed[*]} found a fault" >&2
  exit 1
fi
echo "fuzz.sh: ${#targets[@]} targets ran without a fault"
