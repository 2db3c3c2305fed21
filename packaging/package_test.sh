#!/bin/sh
# The Debian package as a player gets it: built from the build tree with
# CPack, its files listed, unpacked into a temporary root with dpkg-deb and
# run from there, with a clean environment and the working directory outside
# the source and build trees, so only what the package holds can be found.
#
#   package_test.sh CPACK BUILD_DIR SOURCE_DIR APP_ID
# Exits 77 (skipped) where the Debian tools are missing.
set -eu
cpack=$1 build=$2 source=$3 id=$4

for tool in dpkg-deb dpkg-shlibdeps file; do
    command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tandor-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# -- build it --------------------------------------------------------------
if ! timeout 240 "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" \
        > "$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack"
fi
set -- "$work"/out/tandor_*.deb
[ -f "$1" ] || fail "no tandor_*.deb in $(ls "$work/out")"
deb=$1

# -- what it says and what it holds ----------------------------------------
[ "$(dpkg-deb -f "$deb" Package)" = tandor ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
depends=$(dpkg-deb -f "$deb" Depends)
# From the shared libraries the binary links, and the fonts it draws with.
for lib in libsdl2- libpng16- libsqlite3- libc6 fonts-dejavu-core; do
    case "$depends" in *"$lib"*) ;; *) fail "Depends lacks $lib: $depends" ;; esac
done
# The game mixes its own sound on SDL's audio device: no SDL_mixer.
case "$depends" in *libsdl2-mixer*) fail "Depends names SDL_mixer: $depends" ;; esac
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no description"

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' > "$work/files"
for f in /usr/bin/tandor \
         /usr/share/tandor/Languages/enus.txt /usr/share/tandor/Languages/zhtw.txt \
         /usr/share/tandor/Languages/zhcn.txt \
         "/usr/share/applications/$id.desktop" "/usr/share/metainfo/$id.metainfo.xml" \
         /usr/share/man/man6/tandor.6 \
         "/usr/share/icons/hicolor/48x48/apps/$id.png" \
         "/usr/share/icons/hicolor/64x64/apps/$id.png" \
         "/usr/share/icons/hicolor/128x128/apps/$id.png" \
         "/usr/share/icons/hicolor/256x256/apps/$id.png" \
         "/usr/share/icons/hicolor/512x512/apps/$id.png"; do
    grep -qxF "$f" "$work/files" || fail "$f is not in the package"
done

# -- unpacked into a root of its own ---------------------------------------
root=$work/root
dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin/tandor
# No path of this machine's trees is compiled in.
for tree in "$source" "$build"; do
    ! grep -qaF "$tree" "$bin" || fail "the binary holds the path $tree"
done

mkdir "$work/home"
cd "$work/home"
run() {
    timeout 120 env -i HOME="$work/home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$bin" "$@"
}

out=$(run --version) || fail "tandor --version"
[ "$out" = "tandor $(dpkg-deb -f "$deb" Version)" ] || fail "tandor --version printed: $out"

out=$(run score 3NT 9) || fail "tandor score 3NT 9"
case "$out" in *'"Score":400,'*) ;; *) fail "tandor score 3NT 9 printed: $out" ;; esac

# --verbose after the command's name: any asset the game could not find is
# logged.
run screenshot --at start --out start.png --size 640x360 --verbose 2> shot.log ||
    { cat shot.log >&2; fail "tandor screenshot --at start"; }
[ "$(head -c 8 start.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "start.png is not a PNG"
! grep -F "Text asset not found" shot.log || fail "the installed game missed its assets"

# -- the desktop's files validate ------------------------------------------
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop entry"
fi
if command -v appstreamcli > /dev/null; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" ||
        fail "AppStream metadata"
fi
echo "package ok: $(basename "$deb"), $(wc -l < "$work/files") entries"
