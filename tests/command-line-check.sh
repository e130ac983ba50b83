#!/usr/bin/env bash
# The game's command line, run as a player runs it, with no display:
#   command-line-check.sh TIRVO VERSION
set -uo pipefail
game=$1
version=$2
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() {  # run ARGS...: sets code, and leaves stdout and stderr in $out
  env -u DISPLAY -u WAYLAND_DISPLAY "$game" "$@" >"$out/stdout" 2>"$out/stderr"
  code=$?
}

run --help
[ "$code" -eq 0 ] || fail "--help exits $code"
head -1 "$out/stdout" | grep -q '^Usage: tirvo' || fail "--help does not start with the usage"
[ ! -s "$out/stderr" ] || fail "--help writes to standard error: $(cat "$out/stderr")"

run --version
[ "$code" -eq 0 ] || fail "--version exits $code"
[ "$(cat "$out/stdout")" = "tirvo $version" ] || fail "--version prints '$(cat "$out/stdout")'"

for bad in --bogus -x words.txt; do
  run "$bad"
  [ "$code" -eq 2 ] || fail "$bad exits $code, not 2"
  [ ! -s "$out/stdout" ] || fail "$bad writes to standard output"
  grep -q "unknown option '$bad'" "$out/stderr" || fail "$bad is not named on standard error"
  grep -q '^Usage: tirvo' "$out/stderr" || fail "$bad does not print the usage on standard error"
done

# A full standard output is a failure, not a silent success.
if [ -w /dev/full ]; then
  env -u DISPLAY -u WAYLAND_DISPLAY "$game" --help >/dev/full 2>/dev/null
  code=$?
  [ "$code" -ne 0 ] || fail "--help into a full disk exits 0"
fi

[ "$failures" -eq 0 ] || exit 1
echo "command line OK"
