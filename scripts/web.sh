#!/bin/sh
# Builds the game for the browser into one folder of static files:
#   scripts/web.sh [SITE_DIR]        (default: build-web/site)
# index.html, game.js, game.wasm and game.data (the data files, with the music
# rendered to audio), all by relative paths: the folder can be published as it is.
# Needs the web packages (scripts/deps.sh web). TYVOK_WERROR=ON: warnings are
# errors. TYVOK_NATIVE_BUILD: the native build folder whose mkdata makes the
# data (default build-web/native, configured for that alone).
set -eu
site=${1:-}
case $site in
"") ;;
/*) ;;
*) site="$PWD/$site" ;;
esac
cd "$(dirname "$0")/.."
root=$PWD
site=${site:-$root/build-web/site}
jobs=${TYVOK_JOBS:-$(nproc 2>/dev/null || echo 2)}

# The data files, made by the native mkdata.
native=${TYVOK_NATIVE_BUILD:-build-web/native}
if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTYVOK_TESTS=OFF -DTYVOK_BENCH=OFF \
        >/dev/null
fi
cmake --build "$native" --target data -j "$jobs"

# The web data: the game's files, and each MIDI piece rendered with the same
# General MIDI soundfont the desktop game finds first, to Opus in Ogg, at the
# level the desktop's mixer gives the music (kMusicGain), so that the
# recording has the same headroom and does not clip.
webdata=build-web/data
rm -rf "$webdata"
mkdir -p "$webdata"
cp "$native"/data/* "$webdata"/
font=""
for f in /usr/share/sounds/sf3/default-GM.sf3 /usr/share/sounds/sf2/default-GM.sf2 \
         /usr/share/sounds/sf2/FluidR3_GM.sf2 /usr/share/sounds/sf2/TimGM6mb.sf2; do
    if [ -f "$f" ]; then font=$f; break; fi
done
if [ -z "$font" ]; then
    echo "web.sh: no General MIDI soundfont (install timgm6mb-soundfont)" >&2
    exit 1
fi
gain=$(sed -n 's/.*kMusicGain = \([0-9.]*\);.*/\1/p' platform/common/mix_levels.h)
if [ -z "$gain" ]; then
    echo "web.sh: no kMusicGain in platform/common/mix_levels.h" >&2
    exit 1
fi
for mid in "$webdata"/*.MID; do
    [ -e "$mid" ] || continue
    stem=${mid%.*}
    fluidsynth -n -i -q -g "$gain" -r 48000 -F "$stem.wav" "$font" "$mid" >/dev/null
    # A fixed Ogg stream serial number: the same piece gives the same bytes.
    opusenc --quiet --serial 1 --bitrate 96 "$stem.wav" "$stem.opus"
    rm -f "$stem.wav"
done

# The program.
toolchain=$(dpkg -L emscripten 2>/dev/null | grep '/Platform/Emscripten.cmake$' | head -n 1)
if [ -z "$toolchain" ]; then
    echo "web.sh: Emscripten's toolchain file is missing (install emscripten)" >&2
    exit 1
fi
# emcc's optimiser needs acorn from Debian's node-acorn.
export NODE_PATH=/usr/share/nodejs
cmake -S web -B build-web/wasm -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DTYVOK_WEB_DATA="$root/$webdata" -DTYVOK_WERROR="${TYVOK_WERROR:-OFF}" >/dev/null
cmake --build build-web/wasm -j "$jobs"
# The game's actions and default keys for the page's settings and key help.
node build-web/wasm/key_table.js >build-web/wasm/keys.js

# The site.
mkdir -p "$site"
cp web/index.html web/page.js web/plays.js web/touch.js web/page.css web/manifest.webmanifest "$site"/
cp "$native"/icons/tyvok-32.png "$site"/icon.png
mkdir -p "$site/icons"
cp "$native"/icons/tyvok-128.png "$native"/icons/tyvok-256.png "$site/icons"/
cp build-web/wasm/game.js build-web/wasm/game.wasm build-web/wasm/game.data build-web/wasm/keys.js "$site"/
# Emscripten's data package names itself with a random UUID at every link:
# the site takes one made from the package's bytes, so that one commit
# builds the same site byte for byte.
uuid=$(sha256sum "$site/game.data" | sed 's/^\(.\{8\}\)\(.\{4\}\)\(.\{4\}\)\(.\{4\}\)\(.\{12\}\).*/\1-\2-\3-\4-\5/')
sed -i "s/\"package_uuid\":\"[0-9a-f-]*\"/\"package_uuid\":\"$uuid\"/" "$site/game.js"
# The service worker, with the build's id: the hash of the files it keeps.
build_id=$(cd "$site" && cat index.html page.js plays.js touch.js keys.js page.css manifest.webmanifest game.js game.wasm game.data \
    icon.png icons/tyvok-128.png icons/tyvok-256.png | sha256sum | cut -c1-16)
sed "s/@BUILD@/$build_id/" web/sw.js >"$site/sw.js"
# Each file also compressed, beside it, for servers that send it so
# (scripts/serve.py): gzip, and brotli where it is installed.
for f in "$site"/*.html "$site"/*.js "$site"/*.css "$site"/*.wasm "$site"/*.data "$site"/*.webmanifest; do
    gzip -9 -n -c "$f" >"$f.gz"
    if command -v brotli >/dev/null 2>&1; then brotli -q 11 -f -o "$f.br" "$f"; fi
done
echo "web.sh: the site is in $site"
