#!/bin/sh
# Remakes assets/fonts/DejaVuSans-Bold.ttf: Debian's DejaVu Sans Bold cut down to the characters
# the game draws, gathered by gather_glyphs.py from the translations and the scenes' own texts.
# Run it again after a translation or a scene text gains a character.
#   tools/fonts/subset_font.sh [source font, default Debian's fonts-dejavu-core copy]
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
source_font=${1:-/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf}

need=""
[ -f "$source_font" ] || need="$need fonts-dejavu-core"
/usr/bin/python3 -c 'import fontTools.subset' 2> /dev/null || need="$need python3-fonttools"
if [ -n "$need" ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y -qq --no-install-recommends $need
fi

out=$here/assets/fonts/DejaVuSans-Bold.ttf
text=$(mktemp)
trap 'rm -f "$text"' EXIT
/usr/bin/python3 "$here/tools/fonts/gather_glyphs.py" "$here" > "$text"
# Hinting and kerning stay as they were, and the name table keeps the copyright and licence.
/usr/bin/python3 -m fontTools.subset "$source_font" --text-file="$text" --output-file="$out" \
    --layout-features='*' --name-IDs='*' --name-languages='*' --notdef-outline --recommended-glyphs
echo "$out: $(wc -c < "$out") bytes, $(wc -m < "$text") characters"
