#!/usr/bin/env bash
# Installs what the browser build and its test need, only what is missing: Debian's emscripten
# (3.1.6, with clang 14), Debian's chromium for the headless test, fonttools to subset the UI
# font, dpkg-dev for `apt-get source`, and a deb-src line so that the libraries can be rebuilt
# from Debian's sources (tools/web/libs.sh). `--test` adds the browser driver (puppeteer-core from
# npm, without its own browser download) under build-web/node.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
PACKAGES=(emscripten dpkg-dev python3-fonttools fonts-wqy-microhei nodejs npm)
[ "${1:-}" = "--test" ] && PACKAGES+=(chromium)

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO=(sudo -n)
else
  SUDO=(false)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  # Another distribution of node (nodesource's) may provide node and npm already.
  case "$p" in
    nodejs) command -v node >/dev/null && continue ;;
    npm) command -v npm >/dev/null && continue ;;
  esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

need_src=false
grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/ || need_src=true

if [ ${#missing[@]} -gt 0 ] || $need_src; then
  if [ "${SUDO[0]:-}" = false ]; then
    echo "web: missing ${missing[*]:-}${need_src:+ and a deb-src line}; run as root or with sudo" >&2
    exit 1
  fi
  if $need_src; then
    echo "web: adding Debian's source packages to apt (deb-src)"
    . /etc/os-release
    "${SUDO[@]}" tee /etc/apt/sources.list.d/brixel-web-src.sources >/dev/null <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: ${VERSION_CODENAME} ${VERSION_CODENAME}-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    echo "web: installing ${missing[*]}"
    "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
fi

if [ "${1:-}" = "--test" ] && [ ! -f "$ROOT/build-web/node/node_modules/puppeteer-core/package.json" ]; then
  echo "web: installing puppeteer-core (browser driver) into build-web/node"
  mkdir -p "$ROOT/build-web/node"
  cp "$HERE/test/package.json" "$ROOT/build-web/node/package.json"
  (cd "$ROOT/build-web/node" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
