#!/usr/bin/env bash
# Installs the game into a temporary DESTDIR, checks what went where, validates the desktop
# entry and the metainfo file, and plays a headless game (and, with a display, opens the
# window) with the installed executable while the source's assets are out of reach.
#   installed_game.sh BUILD-FOLDER SOURCE-FOLDER
set -uo pipefail
build=$1 src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_DATA_HOME=$tmp/xdg
unset TESSARINE_ASSETS
failed=0
fail() { echo "FAIL: $*"; failed=1; }

DESTDIR=$tmp/root cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; exit 1; }
root=$tmp/root/usr
id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$root"/share/metainfo/*.metainfo.xml 2>/dev/null | head -1)
for f in bin/tessarine share/tessarine/blocks/blocks.json share/tessarine/fonts/DejaVuSans-Bold.ttf \
         share/tessarine/icons/tessarine-256.png share/man/man6/tessarine.6 \
         share/doc/tessarine/README.md share/doc/tessarine/copyright \
         "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         "share/icons/hicolor/256x256/apps/$id.png" "share/icons/hicolor/scalable/apps/$id.svg"; do
  [[ -s $root/$f ]] || fail "not installed: $f"
done
# A PNG keeps its width and height as two big-endian words at byte 16.
size=$(od -An -tu1 -j16 -N8 "$root/share/icons/hicolor/256x256/apps/$id.png" 2>/dev/null | tr -s ' ')
[[ $size == " 0 0 1 0 0 0 1 0" ]] || fail "the PNG icon is not 256 x 256 (bytes:$size)"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop-file-validate"
else
  fail "desktop-file-validate is missing (tools/install-deps.sh installs it)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$root/share/metainfo/$id.metainfo.xml" >"$tmp/as.log" 2>&1 ||
    { cat "$tmp/as.log"; fail "appstreamcli validate"; }
else
  fail "appstreamcli is missing (tools/install-deps.sh installs it)"
fi

if command -v groff >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$root/share/man/man6/tessarine.6" 2>&1)
  [[ -z $warnings ]] || fail "the manual page: $warnings"
fi

# Runs a command with the source's assets hidden: an empty folder mounted over them in a
# mount namespace of its own, so that nothing outside this test sees a change. Where such a
# namespace is not allowed, the executable is searched for the source's path instead.
hidden() {
  if unshare -rm true 2>/dev/null; then
    unshare -rm bash -c 'mount -t tmpfs none "$0" && [[ -z $(ls -A "$0") ]] && exec "${@}"' "$src/assets" "$@"
  else
    echo "note: no mount namespace here; checking that the executable names no source folder"
    if grep -qF "$src/assets" "$root/bin/tessarine"; then fail "the executable names $src/assets"; fi
    "$@"
  fi
}

hidden timeout 120 "$root/bin/tessarine" --headless --autoplay --games 1 --seed 3 --data-dir "$tmp/data" \
  >"$tmp/play.log" 2>&1
grep -q "^summary games 1 " "$tmp/play.log" || { cat "$tmp/play.log"; fail "the installed game did not play"; }

# The executable alone, away from its data: one line that says where it looked, for the
# window and the headless game alike.
mkdir -p "$tmp/lonely/bin"
cp "$root/bin/tessarine" "$tmp/lonely/bin/"
for mode in --headless ""; do
  timeout 60 "$tmp/lonely/bin/tessarine" $mode --frames 5 >/dev/null 2>"$tmp/lonely.log"
  status=$?
  if [[ $status != 1 || $(grep -c . "$tmp/lonely.log") != 1 ]] || ! grep -q "not in $tmp/lonely/share/tessarine" "$tmp/lonely.log"; then
    cat "$tmp/lonely.log"
    fail "the executable without its data${mode:+ ($mode)}: status $status"
  fi
done

if [[ -n ${DISPLAY:-} && -n $(ls "$root"/share/applications 2>/dev/null) ]]; then
  # The window finds its font and icon too: nothing said but, at most, that there is no sound.
  ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy hidden timeout 60 "$root/bin/tessarine" --frames 30 \
    --data-dir "$tmp/data" --screenshot "$tmp/shot.png" >"$tmp/window.log" 2>&1 || fail "the installed window game failed"
  if grep -v "plays silently" "$tmp/window.log" | grep -q .; then cat "$tmp/window.log"; fail "the window game complained"; fi
  [[ -s $tmp/shot.png ]] || fail "no screenshot from the installed window game"
fi
exit $failed
