#!/usr/bin/env bash
# Every header the compiler actually read for a game object lies in the
# game's folders (engine, store, render, shell, resources) or in
# platform/include, or outside the source tree (the compiler's and the C++
# library's own headers, which platform/include reaches). This reads the
# header lists Ninja keeps from the compiler's dependency output, so an
# include the text check could miss (a path built by a macro, a symbolic
# link) is refused all the same.
#
# Usage: game-headers.sh NINJA BUILD_DIR SOURCE_DIR GAME_OBJECTS
#   GAME_OBJECTS is a list separated by |.
set -euo pipefail
ninja=$1
build_dir=$(realpath "$2")
source_dir=$(realpath "$3")
IFS='|' read -r -a objects <<<"$4"

case $(basename "$ninja") in
  ninja*) ;;
  *) echo "game-headers: needs a Ninja build (the presets use one)"; exit 77 ;;
esac

allowed="^$source_dir/(engine|store|render|shell|resources|platform/include)/"
# A unity build compiles sources CMake writes into the build folder, each of
# which includes game sources: those are the build's own, not an include.
generated="^$build_dir/CMakeFiles/[^/]+/Unity/unity_[0-9]+_cxx[.]cxx$"
# Each line of `ninja -t deps` names an object, or (indented) a header it read.
mapfile -t targets < <(realpath -m --relative-to="$build_dir" -- "${objects[@]}")
if ! listing=$(cd "$build_dir" && "$ninja" -t deps "${targets[@]}" 2>&1); then
  echo "game-headers: ninja -t deps failed: $listing"
  exit 1
fi
pairs=$(awk -v build="$build_dir" '
  /^[^ ]/ { object = $1; sub(/:$/, "", object); next }
  NF { header = $1; if (header !~ /^\//) header = build "/" header; print object "\t" header }
' <<<"$listing")
checked=$(grep -c . <<<"$pairs" || true)
# One realpath for every header at once: the links of the build tree's
# include roots lead back to the source folders they stand for.
bad=$(paste <(cut -f1 <<<"$pairs") <(cut -f2 <<<"$pairs" | xargs -d '\n' realpath -m --) |
  awk -F '\t' -v source="$source_dir/" -v allowed="$allowed" -v generated="$generated" \
    'index($2, source) == 1 && $2 !~ allowed && $2 !~ generated { print "  " $1 ": " $2 }' |
  sort -u)
[ "$checked" -gt 0 ] || { echo "game-headers: Ninja knows no header of the game's objects"; exit 1; }
if [ -n "$bad" ]; then
  echo "Game code reads a header of the source tree outside the game's folders and platform/include:"
  printf '%s' "$bad"
  exit 1
fi
echo "game-headers: the ${#objects[@]} game objects read only game headers, platform/include and system headers"
