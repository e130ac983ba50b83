#!/usr/bin/env bash
# Starts the desktop game where fontconfig finds no font at all: it must say
# in one line what to install, and stop with a failure before it opens any
# window (without a display, a window would fail with a message of its own).
#   no-font-check.sh TIRVO
set -euo pipefail
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cat > "$home/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <cachedir>CACHE</cachedir>
</fontconfig>
CONF
sed -i "s|CACHE|$home/cache|" "$home/fonts.conf"
set +e
env -u DISPLAY -u WAYLAND_DISPLAY FONTCONFIG_FILE="$home/fonts.conf" HOME="$home" \
  XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home" "$program" > "$home/out.txt" 2> "$home/err.txt"
code=$?
set -e
echo "exit $code; standard error:"
cat "$home/err.txt"
[ "$code" -ne 0 ] || { echo "FAIL: exit code 0 without a font"; exit 1; }
[ "$(wc -l < "$home/err.txt")" -eq 1 ] || { echo "FAIL: not exactly one line"; exit 1; }
grep -q 'fonts-dejavu-core' "$home/err.txt" || { echo "FAIL: the package is not named"; exit 1; }
if grep -qi 'window' "$home/err.txt"; then
  echo "FAIL: it tried to open a window first"; exit 1
fi
echo "ok"
