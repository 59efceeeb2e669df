#!/usr/bin/env bash
# Builds the C and C++ libraries the game links into static WebAssembly libraries, from Debian's
# source packages (`apt-get source`), into a prefix named after the emscripten version, the
# source versions and this script. A prefix that is complete is used as it is, so only the first
# `make web` on a machine pays for this. Prints the prefix on its last line.
#
#   tools/web/libs.sh [CACHE_DIR]     (default: $BRIXEL_WEB_CACHE or ~/.cache/brixel-web)
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
CACHE="${1:-${BRIXEL_WEB_CACHE:-$HOME/.cache/brixel-web}}"
JOBS="${JOBS:-$(nproc)}"
# Debian source package of each library, in build order (later ones find the earlier ones).
PACKAGES=(zlib freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer box2d pugixml fmtlib protobuf openssl)

log() { echo "web-libs: $*" >&2; }

versions="emscripten $(cat /usr/share/emscripten/emscripten-version.txt)"
for p in "${PACKAGES[@]}"; do
  v="$(apt-cache showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)"
  [ -n "$v" ] || { log "no source package $p: is the deb-src line in place (tools/web/install.sh)?"; exit 1; }
  versions+=" $p=$v"
done
key="${BRIXEL_WEB_LIBS_KEY:-$( (echo "$versions"; cat "${BASH_SOURCE[0]}") | sha256sum | cut -c1-16)}"
PREFIX="$CACHE/prefix-$key"
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

log "building the libraries into $PREFIX ($versions)"
SRC="$CACHE/src-$key"
start=$SECONDS
mkdir -p "$PREFIX/include" "$PREFIX/lib" "$SRC"
# Each library leaves a mark, so a build that stopped half-way goes on from the next one.
done_already() { [ -f "$PREFIX/.built-$1" ]; }
mark() { touch "$PREFIX/.built-$1"; log "$1 done ($((SECONDS - start)) s)"; }

fetch() {  # fetch PACKAGE -> prints the unpacked source folder
  rm -rf "$SRC/$1"-[0-9]* "$SRC/$1"_*
  (cd "$SRC" && apt-get source -qq "$1" >"$SRC/$1.fetch.log" 2>&1) || {
    cat "$SRC/$1.fetch.log" >&2
    exit 1
  }
  find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1
}

CFLAGS_WEB="-O2"
cmake_build() {  # cmake_build SOURCE_DIR NAME [cmake options...]; EXTRA_CFLAGS adds to the flags
  local src="$1" name="$2"
  shift 2
  rm -rf "$SRC/build-$name"
  emcmake cmake -S "$src" -B "$SRC/build-$name" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DCMAKE_C_FLAGS="$CFLAGS_WEB ${EXTRA_CFLAGS:-}" -DCMAKE_CXX_FLAGS="$CFLAGS_WEB" "$@" >"$SRC/$name.log" 2>&1 &&
    cmake --build "$SRC/build-$name" -j "$JOBS" >>"$SRC/$name.log" 2>&1 &&
    cmake --install "$SRC/build-$name" >>"$SRC/$name.log" 2>&1 || {
    tail -40 "$SRC/$name.log" >&2
    log "$name failed (log: $SRC/$name.log)"
    exit 1
  }
}


# zlib: its own CMake list also makes a shared library and examples; the static one is enough.
lib_zlib() {
  done_already zlib && return 0
  d="$(fetch zlib)"
  (cd "$d" && for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite inflate infback inftrees inffast trees uncompr zutil; do
    emcc $CFLAGS_WEB -DHAVE_UNISTD_H -DZ_HAVE_UNISTD_H -c "$f.c" -o "$SRC/zlib-$f.o"
  done)
  emar rcs "$PREFIX/lib/libz.a" "$SRC"/zlib-*.o
  cp "$d/zlib.h" "$d/zconf.h" "$PREFIX/include/"
  mark zlib
}

lib_freetype() {
  done_already freetype && return 0
  d="$(fetch freetype)"
  # zlib: the one above, not freetype's own copy (the two would clash at link time).
  # Its check for unistd.h fails under the cross toolchain, yet its unix file layer needs it.
  EXTRA_CFLAGS="-include unistd.h -include fcntl.h" cmake_build "$d" freetype -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$PREFIX/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$PREFIX/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  mark freetype
}

# The SDL libraries are compiled file by file: SDL2 has a ready configuration for emscripten
# (SDL_config_emscripten.h), and its CMake list would spend minutes on some 300 configure checks.
compile_dir() {  # compile_dir OUT_PREFIX FLAGS... -- FILES... : compiles in parallel into $SRC/obj-OUT_PREFIX
  local out="$SRC/obj-$1"
  shift
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  mkdir -p "$out"
  printf '%s\n' "$@" | xargs -P "$JOBS" -I{} sh -c 'o="$1/$(echo "$2" | tr / _).o"; shift 2; emcc "$@" -c "$0" -o "$o"' {} "$out" "{}" "${flags[@]}" 2>&1
}

# SDL2 with its emscripten video (WebGL), audio and input back-ends, no threads.
lib_libsdl2() {
  done_already libsdl2 && return 0
  local d
  d="$(fetch libsdl2)"
  local dirs=(. atomic audio audio/emscripten audio/disk audio/dummy cpuinfo dynapi events file
    filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten joystick/virtual libm
    loadso/dlopen locale locale/emscripten misc misc/emscripten power power/emscripten render
    render/opengles2 render/software sensor sensor/dummy stdlib thread thread/generic timer timer/unix
    video video/emscripten video/dummy video/yuv2rgb)
  local files=()
  for sub in "${dirs[@]}"; do files+=("$d/src/$sub"/*.c); done
  compile_dir sdl2 $CFLAGS_WEB -I"$d/include" -I"$d/src" -Wno-everything -- "${files[@]}" >"$SRC/sdl2.log" || {
    tail -30 "$SRC/sdl2.log" >&2; log "SDL2 failed"; exit 1; }
  emar rcs "$PREFIX/lib/libSDL2.a" "$SRC"/obj-sdl2/*.o
  mkdir -p "$PREFIX/include/SDL2"
  cp "$d"/include/*.h "$PREFIX/include/SDL2/"
  mark libsdl2
}

# SDL2_image: PNG through its built-in stb_image, SVG through its built-in nanosvg; nothing else.
lib_libsdl2_image() {
  done_already libsdl2-image && return 0
  local d
  d="$(fetch libsdl2-image)"
  compile_dir sdl2_image $CFLAGS_WEB -I"$PREFIX/include/SDL2" -DLOAD_PNG -DLOAD_SVG -DUSE_STBIMAGE -Wno-everything \
    -- "$d"/IMG*.c >"$SRC/sdl2_image.log" || { tail -30 "$SRC/sdl2_image.log" >&2; log "SDL2_image failed"; exit 1; }
  emar rcs "$PREFIX/lib/libSDL2_image.a" "$SRC"/obj-sdl2_image/*.o
  cp "$d/SDL_image.h" "$PREFIX/include/SDL2/"
  mark libsdl2-image
}

lib_libsdl2_ttf() {
  done_already libsdl2-ttf && return 0
  local d
  d="$(fetch libsdl2-ttf)"
  compile_dir sdl2_ttf $CFLAGS_WEB -I"$PREFIX/include/SDL2" -I"$PREFIX/include/freetype2" -Wno-everything \
    -- "$d/SDL_ttf.c" >"$SRC/sdl2_ttf.log" || { tail -30 "$SRC/sdl2_ttf.log" >&2; log "SDL2_ttf failed"; exit 1; }
  emar rcs "$PREFIX/lib/libSDL2_ttf.a" "$SRC"/obj-sdl2_ttf/*.o
  cp "$d/SDL_ttf.h" "$PREFIX/include/SDL2/"
  mark libsdl2-ttf
}

# SDL2_mixer: the game's clips are WAV, which the mixer decodes itself.
lib_libsdl2_mixer() {
  done_already libsdl2-mixer && return 0
  local d
  d="$(fetch libsdl2-mixer)"
  compile_dir sdl2_mixer $CFLAGS_WEB -I"$PREFIX/include/SDL2" -I"$d/include" -I"$d/src" -I"$d/src/codecs" \
    -DMUSIC_WAV -Wno-everything -- "$d"/src/*.c "$d"/src/codecs/*.c >"$SRC/sdl2_mixer.log" || {
    tail -30 "$SRC/sdl2_mixer.log" >&2; log "SDL2_mixer failed"; exit 1; }
  emar rcs "$PREFIX/lib/libSDL2_mixer.a" "$SRC"/obj-sdl2_mixer/*.o
  cp "$d/include/SDL_mixer.h" "$PREFIX/include/SDL2/"
  mark libsdl2-mixer
}

lib_box2d() {
  done_already box2d && return 0
  d="$(fetch box2d)"
  cmake_build "$d" box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  mark box2d
}

lib_pugixml() {
  done_already pugixml && return 0
  d="$(fetch pugixml)"
  cmake_build "$d" pugixml -DPUGIXML_BUILD_TESTS=OFF
  mark pugixml
}

lib_fmtlib() {
  done_already fmtlib && return 0
  d="$(fetch fmtlib)"
  cmake_build "$d" fmt -DFMT_DOC=OFF -DFMT_TEST=OFF -DFMT_INSTALL=ON
  mark fmtlib
}

# protobuf: the runtime only; the message classes are generated by the native protoc of the
# same Debian version.
lib_protobuf() {
  done_already protobuf && return 0
  d="$(fetch protobuf)"
  cmake_build "$d" protobuf -Dprotobuf_BUILD_TESTS=OFF -Dprotobuf_BUILD_PROTOC_BINARIES=OFF \
    -Dprotobuf_BUILD_LIBPROTOC=OFF -Dprotobuf_WITH_ZLIB=OFF -Dprotobuf_BUILD_SHARED_LIBS=OFF \
    -DCMAKE_HAVE_LIBC_PTHREAD=1
  mark protobuf
}

# OpenSSL: libcrypto only (the game uses AES-CBC and MD5), portable C, no threads, no sockets.
lib_openssl() {
  done_already openssl && return 0
  d="$(fetch openssl)"
  (cd "$d" && emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-sock \
    no-tests no-afalgeng no-ui-console no-ssl no-tls no-dtls no-comp no-ocsp no-cms no-ts \
    no-srp no-ct no-dgram --prefix="$PREFIX" --libdir=lib \
    CFLAGS="$CFLAGS_WEB" >"$SRC/openssl.log" 2>&1 &&
    emmake make -j "$JOBS" CROSS_COMPILE= build_generated libcrypto.a >>"$SRC/openssl.log" 2>&1) || {
    tail -40 "$SRC/openssl.log" >&2
    log "openssl failed (log: $SRC/openssl.log)"
    exit 1
  }
  cp "$d/libcrypto.a" "$PREFIX/lib/"
  cp -r "$d/include/openssl" "$PREFIX/include/"
  mark openssl
}

# BRIXEL_WEB_LIBS_ONLY="protobuf openssl" builds just those (when working on this script).
if [ -n "${BRIXEL_WEB_LIBS_ONLY:-}" ]; then
  for l in $BRIXEL_WEB_LIBS_ONLY; do "lib_${l//-/_}"; done
  exit 0
fi

# Four independent chains at once: most of the time goes to configure checks, which run one by one.
lib_zlib
pids=()
(lib_freetype && lib_libsdl2 && lib_libsdl2_image && lib_libsdl2_ttf && lib_libsdl2_mixer) & pids+=($!)
(lib_box2d && lib_pugixml && lib_fmtlib) & pids+=($!)
lib_protobuf & pids+=($!)
lib_openssl & pids+=($!)
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
[ $status -eq 0 ] || { log "a library failed to build (see above)"; exit 1; }

# nlohmann-json is headers only: the native build's copy from Debian's package serves as it is.
cp -r /usr/include/nlohmann "$PREFIX/include/"

echo "$versions" >"$PREFIX/versions.txt"
touch "$PREFIX/.complete"
rm -rf "$SRC"
log "all libraries built in $((SECONDS - start)) s"
echo "$PREFIX"
