#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the normal build (Release), the
# sanitizer build, and in CI the Debug and RelWithDebInfo builds and a short run of every fuzz target too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DHIGHWIRE_WERROR=ON -DHIGHWIRE_TESTS=ON -DHIGHWIRE_BENCH=ON
(cd build && ctest --output-on-failure -j "$jobs")
bash scripts/build.sh build-asan -DHIGHWIRE_WERROR=ON -DHIGHWIRE_SANITIZE=ON -DHIGHWIRE_TESTS=ON -DHIGHWIRE_BENCH=OFF
# Mesa's software rasteriser keeps allocations past its unloading, which the leak checker reports
# from an unknown module; the tests that render (suites Screenshot*, Render*, Emission, and every test
# with "Window" in its name) run with every other check but that one.
export UBSAN_OPTIONS=print_stacktrace=1
rendering='^(Screenshot|Render|Emission)|Window'
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" -E "$rendering")
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs" -R "$rendering")
if [ "${CI:-}" = true ]; then
  for type in Debug RelWithDebInfo; do
    bash scripts/build.sh "build-${type,,}" -DCMAKE_BUILD_TYPE=$type -DHIGHWIRE_WERROR=ON -DHIGHWIRE_TESTS=ON -DHIGHWIRE_BENCH=OFF
    (cd "build-${type,,}" && ctest --output-on-failure -j "$jobs")
  done
  # Every parser of outside text under libFuzzer for a short while (docs/fuzzing.md).
  bash scripts/fuzz.sh 20
fi
