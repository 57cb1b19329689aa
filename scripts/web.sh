#!/usr/bin/env bash
# The game in the browser: installs what is missing (scripts/setup.sh), builds the
# WebAssembly + WebGL 2 page into build-web/page/ (a folder that holds only the page's
# files) and serves it on http://127.0.0.1:8080/ with tools/webserve.py.
#
#   scripts/web.sh                        build, then serve until Ctrl-C
#   scripts/web.sh build                  build only
#   scripts/web.sh playable [--link URL]  the playable ad: one HTML file, levels 1 to 3,
#                                         build-web/playable/stomp-playable.html
#   scripts/web.sh profile                the page with the wasm's function names kept, for
#                                         bench/webframe.py's profiles: build-web/profile-page/
#
# Environment: STOMP_WEB_JOBS (parallel compile jobs, default nproc), STOMP_WEB_PORT
# (default 8080), STOMP_WEB_HOST (address to listen on, default 127.0.0.1; 0.0.0.0 lets a
# phone on the same network open the page), STOMP_STORE_LINK (the playable's install link,
# when --link is not given).
#
# Bullet is compiled for WebAssembly from Debian's source package, once, into
# build-web/bullet (apt-get source needs a deb-src entry: one is derived from this
# machine's own apt source entries if there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mode=${1:-serve}
link=${STOMP_STORE_LINK:-}
usage() {
  echo "usage: scripts/web.sh [build | profile | playable [--link URL]]" >&2
  exit 2
}
case "$mode" in
  serve | build | profile) [ $# -le 1 ] || usage ;;
  playable)
    shift
    while [ $# -gt 0 ]; do
      case "$1" in
        --link)
          [ $# -ge 2 ] || usage
          link=$2
          shift 2
          ;;
        *) usage ;;
      esac
    done
    [ -n "$link" ] || {
      echo "web.sh: playable: the store link is missing (--link URL or STOMP_STORE_LINK)" >&2
      exit 2
    }
    case "$link" in
      http://* | https://* | market://* | itms-apps://*) ;;
      *)
        echo "web.sh: --link: '$link' is not an http(s), market:// or itms-apps:// address" >&2
        exit 2
        ;;
    esac
    ;;
  *) usage ;;
esac

scripts/setup.sh
jobs=${STOMP_WEB_JOBS:-$(nproc)}
out=$root/build-web
# The machine's node is not Debian's: emscripten's JavaScript optimiser finds Debian's acorn
# only on this path.
export NODE_PATH=/usr/share/nodejs
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

has_deb_src() {
  grep -Eqs '^[[:space:]]*Types:.*deb-src' /etc/apt/sources.list.d/*.sources ||
    grep -Eqs '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list
}

# A deb-src twin of every binary source entry: same addresses, suites and keys.
add_deb_src() {
  local list=/etc/apt/sources.list.d/stomp-deb-src.sources tmp
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    [ "$f" = "$list" ] && continue
    sed -E 's/^([[:space:]]*Types:[[:space:]]*)deb[[:space:]]*$/\1deb-src/' "$f" >>"$tmp"
    echo >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >"$tmp.list"
  fi
  if ! grep -q 'deb-src' "$tmp" && ! [ -s "$tmp.list" ]; then
    echo "web.sh: no apt source entry to derive a deb-src entry from" >&2
    rm -f "$tmp" "$tmp.list"
    exit 1
  fi
  grep -q 'deb-src' "$tmp" && $SUDO install -m 644 "$tmp" "$list"
  [ -s "$tmp.list" ] && $SUDO install -m 644 "$tmp.list" /etc/apt/sources.list.d/stomp-deb-src.list
  rm -f "$tmp" "$tmp.list"
  echo "web.sh: added deb-src entries; updating the package lists"
  $SUDO apt-get update -qq
}

build_bullet() {
  local prefix=$out/bullet
  # Built for size, as the page's own code is (a prefix built before that is built again).
  [ -f "$prefix/lib/libBulletDynamics.a" ] && [ -f "$prefix/lib/libLinearMath.a" ] &&
    [ -f "$prefix/built-for-size" ] && return 0
  echo "web.sh: building Bullet for WebAssembly from Debian's source package"
  has_deb_src || add_deb_src
  local src=$out/bullet-src
  rm -rf "$src" && mkdir -p "$src"
  (cd "$src" && apt-get source -qq bullet >/dev/null)
  local dir
  dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name 'bullet*' | head -n 1)
  [ -n "$dir" ] || {
    echo "web.sh: apt-get source bullet gave no source folder" >&2
    exit 1
  }
  emcmake cmake -S "$dir" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_CXX_FLAGS_MINSIZEREL="-Oz -DNDEBUG" -DCMAKE_C_FLAGS_MINSIZEREL="-Oz -DNDEBUG" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DINSTALL_LIBS=ON -DCMAKE_INSTALL_PREFIX="$prefix" >"$src/configure.log"
  cmake --build "$src/build" -j "$jobs" --target BulletDynamics BulletCollision LinearMath >"$src/build.log"
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  cp "$src"/build/src/BulletDynamics/libBulletDynamics.a "$src"/build/src/BulletCollision/libBulletCollision.a \
    "$src"/build/src/LinearMath/libLinearMath.a "$prefix/lib/"
  (cd "$dir/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  touch "$prefix/built-for-size"
  rm -rf "$src"
}

build_bullet
if [ "$mode" = profile ]; then
  emcmake cmake -S . -B "$out/profile" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTOMP_WEB_PROFILE=ON \
    -DSTOMP_BULLET_ROOT="$out/bullet" -DSTOMP_WEB_OUT="$out/profile-page" >/dev/null
  cmake --build "$out/profile" -j "$jobs"
  echo "web.sh: the page to profile is in build-web/profile-page/ (bench/webframe.py --page build-web/profile-page)"
  exit 0
fi
emcmake cmake -S . -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSTOMP_BULLET_ROOT="$out/bullet" -DSTOMP_WEB_OUT="$out/page" >/dev/null
if [ "$mode" = playable ]; then
  # The same compiled code as the page, linked with the title and levels 1 to 3 only.
  cmake --build "$out/game" -j "$jobs" --target stomp_playable
  mkdir -p "$out/playable"
  /usr/bin/python3 tools/webpage.py playable "$out/game/playable" "$out/playable/stomp-playable.html" \
    --web app/web --link "$link"
  exit 0
fi
cmake --build "$out/game" -j "$jobs"
echo "web.sh: the page is in build-web/page/ (any static host serves it as it is)"
[ "$mode" = build ] && exit 0

host=${STOMP_WEB_HOST:-127.0.0.1}
port=${STOMP_WEB_PORT:-8080}
if [ "$host" != 127.0.0.1 ]; then
  for ip in $(hostname -I 2>/dev/null); do
    case "$ip" in *:*) ;; *) echo "web.sh: on this network: http://$ip:$port/" ;; esac
  done
fi
exec /usr/bin/python3 tools/webserve.py "$out/page" --host "$host" --port "$port"
