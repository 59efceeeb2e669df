#!/usr/bin/env bash
# `make test-web`: plays build-web/ in Debian's headless chromium (tools/web/test/play.mjs) from a
# server on 127.0.0.1, against pictures of the same frames from the native simulator. Bounded:
# the whole browser run may take at most 10 minutes.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
NATIVE="${BUILD:-$ROOT/build}"
case "$NATIVE" in /*) ;; *) NATIVE="$ROOT/$NATIVE" ;; esac
OUT="$ROOT/build-web/test-out"

bash "$HERE/install.sh" --test
rm -rf "$OUT"
mkdir -p "$OUT/native"

# The native pictures: level 1 under its guide, and after the guide's group was tapped.
printf 'idle\nwait 0.4\nscreenshot %s\ntap 2 5\nidle\nwait 0.5\nscreenshot %s\n' \
  "$OUT/native/guide.png" "$OUT/native/after-tap.png" |
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$NATIVE/brixel-sim" --level 1 --script - >/dev/null

python3 "$HERE/serve.py" --dir "$ROOT/build-web" --port 0 >"$OUT/server.txt" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$OUT/server.txt" ] && break; sleep 0.1; done
url="$(head -1 "$OUT/server.txt")"
echo "test-web: playing $url in $(chromium --version 2>/dev/null || echo chromium)"

cd "$ROOT/build-web"
timeout 600 node "$HERE/test/play.mjs" "$url" "$OUT" "$OUT/native"
