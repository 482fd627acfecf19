#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build -DHIGHWIRE_TESTS=OFF -DHIGHWIRE_BENCH=OFF
exec ./build/highwire "$@"
