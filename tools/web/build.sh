#!/usr/bin/env bash
# `make web`: the browser build in build-web/ (index.html, boot.js, brixel.js, brixel.wasm, the data
# package brixel.data with its loader, manifest.json).
#   1. installs what is missing (tools/web/install.sh);
#   2. builds the generated data with the native tools (the native build folder, build/);
#   3. builds the libraries from Debian's sources once per version (tools/web/libs.sh);
#   4. compiles the game with emscripten and packs the data.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
NATIVE="${BUILD:-$ROOT/build}"
OUT="$ROOT/build-web"
JOBS="${JOBS:-$(nproc)}"
case "$NATIVE" in /*) ;; *) NATIVE="$ROOT/$NATIVE" ;; esac

log() { echo "web: $*" >&2; }
# emscripten runs its JavaScript tools on node; Debian keeps their modules (acorn) here.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
start=$SECONDS

bash "$ROOT/tools/deps.sh"
bash "$HERE/install.sh"

# The packed configuration table and language file, the encrypted files, the message classes and
# the native simulator (the browser test compares its pictures with the simulator's).
cmake -S "$ROOT" -B "$NATIVE" -DCMAKE_CXX_COMPILER="${CXX:-clang++}" -DCMAKE_C_COMPILER="${CC:-clang}" >/dev/null
cmake --build "$NATIVE" -j "$JOBS" --target brixel_gameconfig brixel_lang brixel_encrypted brixel_config_proto brixel-sim
log "native data built ($((SECONDS - start)) s)"

PREFIX="$(JOBS="$JOBS" bash "$HERE/libs.sh" | tail -1)"
log "libraries in $PREFIX ($((SECONDS - start)) s)"

mkdir -p "$OUT"
emcmake cmake -S "$HERE" -B "$OUT/obj" -DBRIXEL_WEB_PREFIX="$PREFIX" -DBRIXEL_NATIVE_BUILD="$NATIVE" >/dev/null
cmake --build "$OUT/obj" -j "$JOBS"
cp "$OUT/obj/brixel.js" "$OUT/obj/brixel.wasm" "$OUT/"
log "game compiled ($((SECONDS - start)) s)"

/usr/bin/python3 "$HERE/package.py" --root "$ROOT" --native "$NATIVE" --out "$OUT"
cp "$HERE/shell/index.html" "$HERE/shell/boot.js" "$OUT/"
/usr/bin/python3 "$HERE/package.py" --manifest --out "$OUT"
# Compressed once here, as a web host stores them; tools/web/serve.py sends these copies.
(cd "$OUT" && for f in index.html boot.js brixel.js brixel.wasm brixel-data.js brixel.data manifest.json; do
  gzip -9c "$f" >"$f.gz"
done)
log "build-web ready in $((SECONDS - start)) s:"
(cd "$OUT" && for f in index.html boot.js brixel.js brixel.wasm brixel-data.js brixel.data; do
  printf '  %-16s %9d bytes, %9d gzipped\n' "$f" "$(stat -c %s "$f")" "$(stat -c %s "$f.gz")"
done) >&2
