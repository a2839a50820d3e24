#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2 with its text and sound libraries, FreeType,
# libsodium, fmt, nlohmann-json, CLI11, GoogleTest) for wasm from Debian's own source packages.
#   web/build-libs.sh PREFIX
# Installs static libraries, headers, CMake and pkg-config files under PREFIX. tools/web.sh keys
# its cache on this file's content: change a flag here and the libraries are built again.
set -euo pipefail

prefix=${1:?usage: web/build-libs.sh PREFIX}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tessarine-web-libs.XXXXXX")
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export NODE_OPTIONS=--no-experimental-fetch

# Source packages come through a private apt set-up (its own source list and package lists in
# the work folder), so the machine's apt configuration is never touched.
apt_dir=$work/apt
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
for f in /etc/apt/sources.list.d/*.sources; do
  [[ -f $f ]] || continue
  sed -n '/^Types:/,$p' "$f" | sed 's/^Types:.*/Types: deb-src/' >>"$apt_dir/parts/src.sources"
  echo >>"$apt_dir/parts/src.sources"
done
if [[ -f /etc/apt/sources.list ]]; then
  grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$apt_dir/src.list" || true
fi
apt_opts=(-o "Dir::Etc::SourceList=${apt_dir}/src.list" -o "Dir::Etc::SourceParts=${apt_dir}/parts"
          -o "Dir::State::Lists=${apt_dir}/lists" -o "Dir::Cache=${apt_dir}/cache" -o "APT::Sandbox::User=root")
touch "$apt_dir/src.list"
apt-get "${apt_opts[@]}" update -qq
mkdir -p "$work/src"
(cd "$work/src" && apt-get "${apt_opts[@]}" source -qq libsdl2 freetype libsdl2-ttf libsdl2-mixer \
  libsodium fmtlib nlohmann-json3 cli11 googletest >"$work/source.log" 2>&1) || { cat "$work/source.log"; exit 1; }
src() { ls -d "$work"/src/"$1"-[0-9]*/ | head -n1; }

log() { echo "web libraries: $*"; }
# Each library builds with its output in a log, shown only when it fails.
run() {
  local name=$1; shift
  if ! "$@" >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log" >&2
    echo "web libraries: $name failed (log above)" >&2
    return 1
  fi
}

# C++ code throws with the wasm's own exceptions (smaller and faster than the JavaScript stand-in);
# the game links only code built the same way.
cmake_lib() {
  local name=$1 dir=$2; shift 2
  run "$name" bash -c 'emcmake cmake -S "$0" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
      -DCMAKE_CXX_FLAGS=-fwasm-exceptions \
      -DCMAKE_INSTALL_PREFIX="$2" -DCMAKE_PREFIX_PATH="$2" -DCMAKE_FIND_ROOT_PATH="$2" \
      -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "${@:4}" && cmake --build "$1" -j"$3" && cmake --install "$1"' \
      "$dir" "$work/build-$name" "$prefix" "$jobs" "$@"
  log "$name done"
}

# The page leaves out what the game never asks of SDL: haptics, sensors, the HID layer and the
# power state (pads come through the browser's own gamepads), the C library's character set
# conversion (its tables for Asian legacy encodings; SDL's own covers UTF-8), YUV pictures,
# run-length coded and palette surfaces, and the 16-bit blits. Pads, blending, format
# conversion and the software renderer (a page without WebGL draws with it) stay.
sdl2() {
  cmake_lib sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
    -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DHAVE_LIBICONV=OFF -DHAVE_BUILTIN_ICONV=OFF \
    "-DCMAKE_C_FLAGS=-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_N_RGB565=0"
}
freetype() {
  # The game draws one TrueType font, smoothed and lightly hinted: the other font formats'
  # drivers, their helpers and the one-bit renderer stay out of the page (a fifth of its code).
  # The linker leaves out every module not listed here.
  local dir
  dir=$(src freetype)
  cat >"$dir/include/freetype/config/ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
EOF
  cmake_lib freetype "$dir" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
sodium() {
  local dir
  dir=$(src libsodium)
  run sodium bash -c 'cd "$0" && ./autogen.sh -s && emconfigure ./configure --prefix="$1" --disable-shared \
      --enable-static --without-pthreads --disable-ssp --disable-asm --disable-pie && emmake make -j"$2" && make install' \
      "$dir" "$prefix" "$jobs"
  log "libsodium done"
}
small() {
  cmake_lib fmt "$(src fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF
  cmake_lib json "$(src nlohmann-json3)" -DJSON_BuildTests=OFF
  cmake_lib cli11 "$(src cli11)" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF \
    -DCLI11_PRECOMPILED=OFF
  cmake_lib gtest "$(src googletest)" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON
}
satellites() {
  local sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
  cmake_lib sdl2_ttf "$(src libsdl2-ttf)" "${sdl[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_VENDORED=OFF -DFREETYPE_DIR="$prefix" &
  cmake_lib sdl2_mixer "$(src libsdl2-mixer)" "${sdl[@]}" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF &
  local failed=0
  for j in $(jobs -p); do wait "$j" || failed=1; done
  return $failed
}

# SDL2's configure runs one compile check after another; the libraries that do not need it
# build meanwhile.
sdl2 & sdl_job=$!
freetype & ft_job=$!
sodium & na_job=$!
small & small_job=$!
failed=0
for j in $sdl_job $ft_job $na_job $small_job; do wait "$j" || failed=1; done
((failed == 0)) || exit 1
satellites

# Built static, the satellite libraries install no pkg-config files; the game finds them so.
pc() {
  local name=$1 version=$2 libs=$3
  cat >"$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name built for wasm
Version: $version
Requires: sdl2
Libs: -L\${libdir} $libs
Cflags: -I\${includedir}/SDL2
EOF
}
mkdir -p "$prefix/lib/pkgconfig"
pc SDL2_ttf 2.20.1 "-lSDL2_ttf -lfreetype"
pc SDL2_mixer 2.6.2 "-lSDL2_mixer"
log "all built into $prefix"
