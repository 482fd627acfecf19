#!/usr/bin/env bash
# Makes the README's screenshots of a best run's ghost and a split: solo level 3 is driven once by the
# autopilot (the best run and its ghost), then again with the autopilot taking over a second after GO,
# so the ghost drives ahead and the split at the first checkpoint reads behind.
# Usage: scripts/best_run_screenshots.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shots="$root/docs/screenshots"
game() {
    "$build/highwire" --headless --seed 3 --data-dir "$work/data" \
        --setting worldClock/url=http://127.0.0.1:9/ \
        --setting crossPromotion/configFileUrl=http://127.0.0.1:9/promo.json \
        --script "$work/$1.txt" >/dev/null 2>&1
}
race() {
    cat <<JSON
{"cmd":"seconds","s":4}
{"cmd":"setpref","key":"Mode","type":"int","value":0}
{"cmd":"setpref","key":"LevelNoSingle","type":"int","value":3}
{"cmd":"setpref","key":"OneTimeTutorial","type":"int","value":1}
{"cmd":"load","scene":"GamePlay"}
JSON
}

{ race; cat <<JSON
{"cmd":"autopilot","on":true}
{"cmd":"seconds","s":60}
JSON
} > "$work/best.txt"
game best

{ race; cat <<JSON
{"cmd":"seconds","s":10.5}
{"cmd":"autopilot","on":true}
{"cmd":"seconds","s":4.35}
{"cmd":"screenshot","file":"$shots/ghost_split.png"}
{"cmd":"screenshot","file":"$shots/ghost_split_1600.png","width":1600,"height":720}
JSON
} > "$work/ghost.txt"
game ghost
