#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the result:
#   install-check.sh BUILD_DIR PREFIX PROBE BINDIR
# PREFIX is emptied first. PROBE is tirvo-data-probe, copied into
# PREFIX/BINDIR (where the game is installed) to show that a program there
# reads the game's data from PREFIX/share/tirvo.
set -euo pipefail

build=$1
prefix=$2
probe=$3
bindir=${4:-games}

data_files=(tirvowords.txt Tirvo.htm tirvo.gif ding.wav ahooga.wav chimes.wav ow.wav fogblast.wav clap.wav nope.wav)
icon_sizes=(16 32 48 64 128)
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

rm -rf "$prefix"
mkdir -p "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

# The program, and nothing else, in its folder.
[ -x "$prefix/$bindir/tirvo" ] || fail "$bindir/tirvo is missing or not executable"
others=$(find "$prefix/$bindir" -mindepth 1 ! -name tirvo)
[ -z "$others" ] || fail "unexpected files in $bindir/: $others"

# The installed program names its installed folders (no display needed).
if help=$("$prefix/$bindir/tirvo" --help); then
  installed_data=$(cd "$prefix/share/tirvo" && pwd -P)
  grep -qF "  $installed_data/" <<<"$help" || fail "tirvo --help does not name $installed_data"
else
  fail "tirvo --help failed"
fi

# The man page, and the copyright and change log a Debian package needs.
man_page="$prefix/share/man/man6/tirvo.6.gz"
if [ -f "$man_page" ]; then
  gzip -t "$man_page" || fail "tirvo.6.gz is not a gzip file"
  zcat "$man_page" | grep -q '^\.TH TIRVO 6' || fail "tirvo.6.gz is not the man page"
  # Its FILES name the data folder of this installation.
  zcat "$man_page" | grep -qxF ".I $prefix/share/tirvo/" ||
    fail "tirvo.6.gz does not name $prefix/share/tirvo/"
else
  fail "share/man/man6/tirvo.6.gz is missing"
fi
[ -s "$prefix/share/doc/tirvo/copyright" ] || fail "share/doc/tirvo/copyright is missing"
zcat "$prefix/share/doc/tirvo/changelog.gz" 2>/dev/null | head -1 | grep -q '^tirvo (' ||
  fail "share/doc/tirvo/changelog.gz is missing or not a change log"

# The game's folder: the same bytes as the build tree's data folder.
for name in "${data_files[@]}"; do
  if [ ! -f "$prefix/share/tirvo/$name" ]; then
    fail "share/tirvo/$name is missing"
  elif ! cmp -s "$prefix/share/tirvo/$name" "$build/share/tirvo/$name"; then
    fail "share/tirvo/$name differs from the build's"
  fi
done

# The desktop entry and the metainfo, and that both validate.
desktop="$prefix/share/applications/tirvo.desktop"
metainfo="$prefix/share/metainfo/io.github.tirvo.Tirvo.metainfo.xml"
if [ -f "$desktop" ]; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects tirvo.desktop"
  grep -qx 'Categories=Game;LogicGame;' "$desktop" || fail "tirvo.desktop lacks Categories=Game;LogicGame;"
  grep -qx 'Icon=tirvo' "$desktop" || fail "tirvo.desktop does not name the icon tirvo"
else
  fail "share/applications/tirvo.desktop is missing"
fi
if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli rejects the metainfo"
else
  fail "share/metainfo/io.github.tirvo.Tirvo.metainfo.xml is missing"
fi

# The icons: PNG files of the size their folder names.
for size in "${icon_sizes[@]}"; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/tirvo.png"
  if [ ! -f "$icon" ]; then
    fail "icon ${size}x${size} is missing"
    continue
  fi
  # PNG signature, then the IHDR chunk: width and height as 32-bit big-endian.
  signature=$(od -An -tx1 -N8 "$icon" | tr -d ' \n')
  width=$(od -An -tu1 -j16 -N4 "$icon" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  height=$(od -An -tu1 -j20 -N4 "$icon" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  [ "$signature" = 89504e470d0a1a0a ] || fail "icon ${size}x${size} is not a PNG"
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "icon ${size}x${size} is ${width}x${height}"
done

# A program in the game's folder under the prefix reads the game's files from the prefix's
# share/tirvo when the player has none of their own...
cp "$probe" "$prefix/$bindir/tirvo-data-probe"
export XDG_DATA_HOME="$prefix/player"
mkdir -p "$XDG_DATA_HOME"
installed=$(cd "$prefix/share/tirvo" && pwd -P)
while read -r name path result count; do
  resolved=$(cd "$(dirname "$path")" 2>/dev/null && pwd -P)/$(basename "$path")
  expected_count=$(stat -c %s "$installed/$name")
  [ "$expected_count" -gt 64 ] && expected_count=64
  [ "$resolved" = "$installed/$name" ] || fail "$name is read from $path, not from $installed"
  [ "$result" = read-ok ] && [ "$count" = "$expected_count" ] || fail "$name: $result, $count bytes"
done < <("$prefix/$bindir/tirvo-data-probe" "${data_files[@]}")

# ...and the player's own word list before the installed one.
mkdir -p "$XDG_DATA_HOME/tirvo"
printf 'PLUMB\r\nQUIRK\r\n' >"$XDG_DATA_HOME/tirvo/tirvowords.txt"
read -r _ path result count < <("$prefix/$bindir/tirvo-data-probe" tirvowords.txt)
[ "$path" = "$XDG_DATA_HOME/tirvo/tirvowords.txt" ] || fail "a player's own word list is not read first (read $path)"
[ "$result" = read-ok ] && [ "$count" = 14 ] || fail "the player's word list: $result, $count bytes"
rm -f "$prefix/$bindir/tirvo-data-probe"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install layout OK"
