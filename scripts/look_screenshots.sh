#!/usr/bin/env bash
# Makes the README's screenshots of the game's look: the menu's showroom, a race at 16:9 and at a
# phone's 20:9, a nitro boost, the results screen and the garage's ten cars, on the headless build.
# Usage: scripts/look_screenshots.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shots="$root/docs/screenshots"
game() { "$build/highwire" --headless --data-dir "$work/data-$1" --script "$work/$1.txt" >/dev/null; }
race() {  # mode level
    cat <<JSON
{"cmd":"seconds","s":4}
{"cmd":"setpref","key":"Mode","type":"int","value":$1}
{"cmd":"setpref","key":"LevelNo","type":"int","value":$2}
{"cmd":"setpref","key":"LevelNoSingle","type":"int","value":$2}
{"cmd":"setpref","key":"OneTimeTutorial","type":"int","value":1}
{"cmd":"load","scene":"GamePlay"}
JSON
}

cat > "$work/menu.txt" <<JSON
{"cmd":"seconds","s":4}
{"cmd":"screenshot","file":"$shots/menu.png"}
JSON
game menu

{ race 1 3; cat <<JSON
{"cmd":"autopilot","on":true}
{"cmd":"seconds","s":17}
{"cmd":"screenshot","file":"$shots/race.png"}
{"cmd":"screenshot","file":"$shots/race_1600.png","width":1600,"height":720}
JSON
} > "$work/race.txt"
game race

{ race 1 2; cat <<JSON
{"cmd":"seconds","s":10}
{"cmd":"control","name":"gas","pressed":true}
{"cmd":"seconds","s":3}
{"cmd":"control","name":"nitro","pressed":true}
{"cmd":"seconds","s":0.6}
{"cmd":"screenshot","file":"$shots/nitro.png"}
JSON
} > "$work/nitro.txt"
game nitro

{ race 0 2; cat <<JSON
{"cmd":"autopilot","on":true}
{"cmd":"seconds","s":46.5}
{"cmd":"screenshot","file":"$shots/results.png"}
JSON
} > "$work/results.txt"
game results

{
    echo '{"cmd":"seconds","s":4}'
    echo '{"cmd":"click","path":"Canvas/HomePanel/GarageBtn"}'
    echo '{"cmd":"seconds","s":3}'
    for i in 0 1 2 3 4 5 6 7 8 9; do
        echo "{\"cmd\":\"screenshot\",\"file\":\"$work/car$i.png\",\"width\":640,\"height\":360}"
        echo '{"cmd":"click","path":"Canvas/GaragePanel/StoreRightbtn"}'
        echo '{"cmd":"seconds","s":0.6}'
    done
} > "$work/garage.txt"
game garage
# The car on the turntable sits left of the middle, beside the info panel.
for i in 0 1 2 3 4 5 6 7 8 9; do convert "$work/car$i.png" -crop 250x150+205+115 +repage "$work/crop$i.png"; done
montage "$work"/crop{0,1,2,3,4,5,6,7,8,9}.png -tile 5x2 -geometry +2+2 -background '#101422' "$shots/cars.png"
