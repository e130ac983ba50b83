#!/usr/bin/env bash
# Builds the Debian package of the build and checks it with lintian:
#   package-check.sh BUILD_DIR OUT_DIR
# Fails on any lintian error and prints every tag it gives. Skips (77) only
# when lintian is not installed.
set -euo pipefail

build=$1
out=$2

if ! command -v lintian >/dev/null; then
  echo "lintian is not installed: the package is not checked"
  exit 77
fi

rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log"
  exit 1
}
package=$(find "$out" -maxdepth 1 -name 'tirvo_*.deb' | head -1)
[ -n "$package" ] || { echo "no package was made"; cat "$out/cpack.log"; exit 1; }

# The game, its man page and its documents are in it.
contents=$(dpkg-deb -c "$package")
for path in ./usr/games/tirvo ./usr/share/man/man6/tirvo.6.gz ./usr/share/doc/tirvo/copyright \
  ./usr/share/doc/tirvo/changelog.gz; do
  grep -q " $path\$" <<<"$contents" || { echo "the package lacks $path"; exit 1; }
done
# The man page names the package's own data folder.
dpkg-deb --fsys-tarfile "$package" | tar -xO ./usr/share/man/man6/tirvo.6.gz | zcat |
  grep -qxF ".I /usr/share/tirvo/" || { echo "the man page does not name /usr/share/tirvo/"; exit 1; }

status=0
lintian --fail-on error --display-info --tag-display-limit 0 "$package" 2>&1 |
  grep -v 'running with root privileges' || true
lintian --fail-on error --tag-display-limit 0 "$package" >/dev/null 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  echo "lintian finds errors in $(basename "$package")"
  exit 1
fi
echo "lintian: no errors in $(basename "$package")"
