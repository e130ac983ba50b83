#!/usr/bin/env bash
# Runs tirvo-script on one script with a fresh player folder holding the
# given word list, and compares its output and exit code with what is expected.
#   run-script-test.sh TIRVO_SCRIPT SCRIPT EXPECTED_OUTPUT EXPECTED_EXIT WORDS_FILE [OPTION]
# OPTION (such as --speech) goes to tirvo-script before the script.
set -euo pipefail
program=$1 script=$2 expected=$3 expected_exit=$4 words=$5 options=("${@:6}")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/tirvo"
# Records end in CR LF, as the game reads them.
sed 's/$/\r/' "$words" > "$home/tirvo/tirvowords.txt"
set +e
XDG_DATA_HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" "$program" ${options[@]+"${options[@]}"} "$script" > "$home/out.txt" 2> "$home/err.txt"
code=$?
set -e
if [ "$code" != "$expected_exit" ]; then
  echo "exit code $code, expected $expected_exit"
  cat "$home/err.txt"
  exit 1
fi
if ! diff -u "$expected" "$home/out.txt"; then
  echo "output differs from $expected"
  exit 1
fi
if [ "$expected_exit" != 0 ] && ! grep -q "line" "$home/err.txt"; then
  echo "the error message does not name the line:"
  cat "$home/err.txt"
  exit 1
fi
echo "1 passed, 0 failed"
