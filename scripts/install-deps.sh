#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, play and test; does nothing when all are present.
# With --fuzz, also clang with libFuzzer and the symbolizer (large: only the fuzz build needs them).
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config git
  libbullet-dev libsdl2-dev libepoxy-dev libglm-dev libstb-dev libsqlite3-dev
  libcurl4-openssl-dev zlib1g-dev nlohmann-json3-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libegl-dev libgles-dev libgl-dev libegl-mesa0 libgl1-mesa-dri fonts-dejavu-core ca-certificates
  libtweeny-dev libhowardhinnant-date-dev libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  ccache dpkg-dev file
)
[ "${1:-}" = --fuzz ] && packages+=(clang libclang-rt-14-dev llvm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
