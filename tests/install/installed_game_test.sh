#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed game from a folder outside both
# the source tree and the build: it must find its content under share/highwire and exit 0.
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/highwire-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*"; exit 1; }
for f in bin/highwire share/highwire/settings.json share/highwire/levels/level_01.json \
         share/applications/highwire.desktop share/icons/hicolor/256x256/apps/highwire.png \
         share/icons/hicolor/48x48/apps/highwire.png share/doc/highwire/README.md; do
  [ -e "$prefix/$f" ] || fail "the install lacks $f"
done
if find "$prefix/share/highwire" -name '*.cpp' -o -name '*.h' | grep -q .; then
  fail "source files were installed as content"
fi

cd "$prefix"
mkdir elsewhere && cd elsewhere
"$prefix/bin/highwire" --version | grep -Eq '^highwire [0-9]+\.[0-9]+\.[0-9]+' || fail "--version"
"$prefix/bin/highwire" --help | grep -q 'nitro' || fail "--help lists no controls"
# The game's own outside addresses go to a closed local port: the test reaches nothing off the machine.
"$prefix/bin/highwire" --headless --seconds 5 --data-dir "$prefix/data" \
  --setting worldClock/url=http://127.0.0.1:9/ --setting crossPromotion/configFileUrl=http://127.0.0.1:9/promo.json \
  2>"$prefix/log.txt" \
  || { cat "$prefix/log.txt"; fail "the installed game did not run"; }
if grep -qi 'no content folder\|cannot\|malformed' "$prefix/log.txt"; then
  cat "$prefix/log.txt"; fail "the installed game reported a content error"
fi
[ -e "$prefix/data/prefs.db" ] || fail "no preference store in the data folder"
