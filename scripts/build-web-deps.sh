#!/usr/bin/env bash
# Builds, once, the libraries the web build links and emscripten lacks, from Debian's own
# source packages (apt-get source), into build-web/deps/prefix. Emscripten's ports are never
# used: they download from the internet. A library already built is skipped (its stamp file
# in the prefix); one line of progress per library, its full log in build-web/deps/logs,
# shown only when it fails.
#   build-web-deps.sh DEPS_DIR
set -euo pipefail

DEPS=$(mkdir -p "${1:-build-web/deps}" && cd "${1:-build-web/deps}" && pwd)
JOBS=${JOBS:-4}
PREFIX=$DEPS/prefix
SRC=$DEPS/src
LOGS=$DEPS/logs
mkdir -p "$PREFIX/include" "$PREFIX/lib" "$SRC" "$LOGS"

# The machine's node may not search Debian's node modules, where emcc's acorn lives.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# emconfigure and emcmake hand this to pkg-config as its search path.
export EM_PKG_CONFIG_PATH=$PREFIX/lib/pkgconfig

# The unpacked source of a Debian source package: its folder under $SRC/<package>.
unpack() {
    local package=$1
    rm -rf "${SRC:?}/$package"
    mkdir -p "$SRC/$package"
    (cd "$SRC/$package" && apt-get source -qq "$package") >&2
    find "$SRC/$package" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

cmake_install() {
    local source=$1
    shift
    emcmake cmake -S "$source" -B "$source/build-web" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
        -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" &&
        cmake --build "$source/build-web" -j "$JOBS" &&
        cmake --install "$source/build-web"
}

# config.sub does not know emscripten by name: a plain wasm32 host stands for it.
configure_install() {
    local source=$1
    shift
    (cd "$source" && emconfigure ./configure --host=wasm32-unknown-none --prefix="$PREFIX" \
        --disable-shared --enable-static "$@" && emmake make -j "$JOBS" && emmake make install)
}

build_zlib() {
    local s
    s=$(unpack zlib)
    (cd "$s" && CHOST=wasm32 emconfigure ./configure --static --prefix="$PREFIX" &&
        emmake make -j "$JOBS" libz.a && emmake make install)
}

build_libpng() {
    cmake_install "$(unpack libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" \
        -DM_LIBRARY=
}

build_zstd() {
    local s
    s=$(unpack libzstd)
    cmake_install "$s/build/cmake" -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_STATIC=ON \
        -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_TESTS=OFF -DZSTD_MULTITHREAD_SUPPORT=OFF \
        -DZSTD_LEGACY_SUPPORT=OFF
}

# Their CMake size checks fail under emscripten; their configure scripts do not.
build_libogg() {
    configure_install "$(unpack libogg)"
}

build_libvorbis() {
    configure_install "$(unpack libvorbis)" --disable-docs --disable-examples --disable-oggtest \
        --with-ogg="$PREFIX"
}

build_freetype() {
    # With the zlib built above: without one, FreeType compiles in a copy of its own.
    cmake_install "$(unpack freetype)" -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$PREFIX/include" \
        -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2() {
    cmake_install "$(unpack libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

# Text is shaped by HarfBuzz, as Debian's own SDL2_ttf shapes it: without it kerning differs
# and a measured line can be a pixel wider or narrower than the native engine's.
build_harfbuzz() {
    cmake_install "$(unpack harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF \
        -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF \
        -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF
}

build_sdl2_ttf_shaped() {
    cmake_install "$(unpack libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
        -DSDL2TTF_SAMPLES=OFF && sdl2_ttf_pc
}

# Its CMake build installs no pkg-config file for emscripten.
sdl2_ttf_pc() {
    cat >"$PREFIX/lib/pkgconfig/SDL2_ttf.pc" <<EOF
prefix=$PREFIX
Name: SDL2_ttf
Description: TrueType font rendering library for SDL2
Version: 2.20.1
Requires: sdl2 freetype2
Libs: -L\${prefix}/lib -lSDL2_ttf -lharfbuzz
Cflags: -I\${prefix}/include/SDL2
EOF
}

build_pugixml() {
    cmake_install "$(unpack pugixml)"
}

build_libopenmpt() {
    # Its errors are exceptions, which the plug-in catches: the engine's web build catches
    # them too (-fexceptions).
    CXXFLAGS="-O2 -fexceptions" LDFLAGS=-fexceptions configure_install "$(unpack libopenmpt)" \
        --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
        --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile \
        --without-flac --disable-openmpt123 --disable-examples --disable-tests \
        --disable-doxygen-doc
}

# The header-only libraries are the same on every target: Debian's installed headers.
build_headers() {
    cp /usr/include/xxhash.h "$PREFIX/include/"
    rm -rf "$PREFIX/include/nlohmann"
    cp -r /usr/include/nlohmann "$PREFIX/include/"
    mkdir -p "$PREFIX/lib/pkgconfig"
    cp /usr/share/pkgconfig/nlohmann_json.pc "$PREFIX/lib/pkgconfig/"
    sed -i "s|^prefix=.*|prefix=$PREFIX|;s|^includedir=.*|includedir=\${prefix}/include|" \
        "$PREFIX/lib/pkgconfig/nlohmann_json.pc"
}

step() {
    local name=$1 minutes=$2 function=$3
    local stamp=$PREFIX/.built-$function
    [ -f "$stamp" ] && return 0
    echo "building $name for the web (about $minutes)..."
    if ! "$function" >"$LOGS/$function.log" 2>&1; then
        tail -n 60 "$LOGS/$function.log"
        echo "building $name for the web failed: the whole log is $LOGS/$function.log" >&2
        exit 1
    fi
    touch "$stamp"
}

step "the header-only libraries" "a second" build_headers
step zlib "10 seconds" build_zlib
step libpng "30 seconds" build_libpng
step zstd "30 seconds" build_zstd
step libogg "20 seconds" build_libogg
step libvorbis "30 seconds" build_libvorbis
step FreeType "40 seconds" build_freetype
step SDL2 "2 minutes" build_sdl2
step HarfBuzz "1 minute" build_harfbuzz
step SDL2_ttf "20 seconds" build_sdl2_ttf_shaped
step pugixml "20 seconds" build_pugixml
step libopenmpt "1 minute" build_libopenmpt
