#!/usr/bin/env bash
# Makes the README's cross-promotion screenshots: a local web server (python3) serves a descriptor
# with one promoted app (video made with ffmpeg, pictures with ImageMagick) and the game's own entry,
# and the headless game photographs the menu and the loading screen at 16:9 and 20:9.
# Usage: scripts/cross_promotion_screenshots.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
work="$(mktemp -d)"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$work/www" "$work/content"
ffmpeg -v error -y -f lavfi -i "gradients=s=640x360:d=4:speed=0.05:c0=0x1a3a8a:c1=0xd0402a:c2=0xffa020,drawtext=fontfile=$font:text='RALLY RUSH':fontcolor=white:fontsize=64:x=(w-text_w)/2+40*sin(t*2):y=(h-text_h)/2:borderw=3" \
  -c:v mpeg4 -q:v 4 -pix_fmt yuv420p "$work/www/rally.mp4"
convert -size 256x256 gradient:'#2a6adf-#12307a' \( -size 256x256 xc:none -fill white -draw 'roundrectangle 0,0 255,255 48,48' \) \
  -compose DstIn -composite -font "$font" -fill white -pointsize 110 -gravity center -annotate +0+0 'RR' "$work/www/rally_icon.png"
convert -size 640x360 gradient:'#d0402a-#ffa020' -font "$font" -fill white -pointsize 60 -gravity center \
  -annotate +0+0 'RALLY RUSH' "$work/www/rally_promo.png"

port=$(python3 -c "import socket; s = socket.socket(); s.bind(('127.0.0.1', 0)); print(s.getsockname()[1])")
url="http://127.0.0.1:$port"
cat > "$work/www/GeneralCrossPromotion.json" <<JSON
{"Version": 1, "AppsList-Android": [
 {"AppTitle": "Highwire", "VideoURL": "-", "IconURL": "-", "LoadingImageURL": "-", "Id": "com.highwire.stuntracing", "AccountName": "Highwire Games"},
 {"AppTitle": "Rally Rush", "VideoURL": "$url/rally.mp4", "IconURL": "$url/rally_icon.png", "LoadingImageURL": "$url/rally_promo.png", "Id": "com.maker.rallyrush", "AccountName": "Maker Studio"}]}
JSON
(cd "$work/www" && exec python3 -m http.server "$port" --bind 127.0.0.1 >/dev/null 2>&1) &
server=$!
sleep 1

for f in "$root"/content/*; do [ "$(basename "$f")" = settings.json ] || ln -s "$f" "$work/content/"; done
python3 - "$root/content/settings.json" "$work/content/settings.json" "$url/GeneralCrossPromotion.json" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
settings["crossPromotion"]["configFileUrl"] = sys.argv[3]
json.dump(settings, open(sys.argv[2], "w"), indent=2)
PY

shots="$root/docs/screenshots"
cat > "$work/script.jsonl" <<JSONL
{"cmd":"network","reachable":true}
{"cmd":"seconds","s":4}
{"cmd":"webwait","timeout":10}
{"cmd":"frames","n":1}
{"cmd":"webwait","timeout":10}
{"cmd":"frames","n":1}
{"cmd":"webwait","timeout":10}
{"cmd":"frames","n":1}
{"cmd":"webwait","timeout":10}
{"cmd":"seconds","s":1.2}
{"cmd":"screenshot","file":"$shots/cross_promotion_menu_1280.png"}
{"cmd":"screenshot","file":"$shots/cross_promotion_menu_1600.png","width":1600,"height":720}
{"cmd":"click","path":"Canvas/HomePanel/PlayBtn"}
{"cmd":"seconds","s":2.5}
{"cmd":"click","path":"Canvas/ModePanel/SoloBtn"}
{"cmd":"seconds","s":1}
{"cmd":"click","path":"Canvas/LevelSelectionpanel/SoloList/LevelbtnnextbtnSingle"}
{"cmd":"seconds","s":1.5}
{"cmd":"screenshot","file":"$shots/cross_promotion_loading_1280.png"}
{"cmd":"screenshot","file":"$shots/cross_promotion_loading_1600.png","width":1600,"height":720}
{"cmd":"quit"}
JSONL
"$build/highwire" --headless --seed 4 --content-dir "$work/content" --data-dir "$work/data" --script "$work/script.jsonl" >/dev/null
