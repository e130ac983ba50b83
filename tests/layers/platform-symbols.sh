#!/usr/bin/env bash
# Game code calls the platform only through what platform/include declares.
# The headers already keep the platform's insides out of reach, but a game
# file could still declare a function of the core by hand (say
# `namespace platform { SystemState& Sys(); }`) and call it: that compiles
# and links. This reads the symbols the game's object files leave for the
# linker (nm -u) and refuses every one the platform's libraries define but
# platform/include does not declare.
#
# What platform/include declares is asked of clang: a probe that includes
# every header there is dumped as clang's syntax tree (JSON), which gives the
# mangled name of each function and variable it declares. That is the
# compiler's own reading of the headers (overloads, namespaces, extern "C",
# default arguments and all), not a pattern over their text.
#
# Usage: platform-symbols.sh CLANGXX SOURCE_DIR WORK_DIR GAME_OBJECTS PLATFORM_LIBRARIES
#   GAME_OBJECTS and PLATFORM_LIBRARIES are lists separated by |.
set -euo pipefail
clangxx=$1
source_dir=$2
work=$3
IFS='|' read -r -a objects <<<"$4"
IFS='|' read -r -a libraries <<<"$5"

if ! command -v "$clangxx" >/dev/null 2>&1; then
  echo "platform-symbols: clang++ is needed to read platform/include (scripts/install-deps installs it)"
  exit 1
fi
mkdir -p "$work"
probe=$work/platform-include-probe.cpp
: >"$probe"
for header in "$source_dir"/platform/include/*.h; do
  echo "#include \"platform/include/$(basename "$header")\"" >>"$probe"
done
"$clangxx" -std=c++20 -fsyntax-only -I"$source_dir" -Xclang -ast-dump=json "$probe" |
  grep -oE '"mangledName": *"[^"]+"' | sed -E 's/.*"([^"]+)"$/\1/' | sort -u >"$work/declared"
[ -s "$work/declared" ] || { echo "platform-symbols: no declaration read from platform/include"; exit 1; }

nm -P --defined-only "${libraries[@]}" 2>/dev/null | awk 'NF >= 2 && $2 != "U" { print $1 }' |
  sort -u >"$work/platform-defined"
nm -P -u "${objects[@]}" | awk 'NF >= 2 && $2 == "U" { print $1 }' | sort -u >"$work/game-undefined"
[ -s "$work/platform-defined" ] || { echo "platform-symbols: no symbol read from the platform libraries"; exit 1; }
[ -s "$work/game-undefined" ] || { echo "platform-symbols: no symbol read from the game's objects"; exit 1; }

# What the game takes from the platform, and of that what no header declares.
comm -12 "$work/game-undefined" "$work/platform-defined" >"$work/game-uses"
bad=$(comm -23 "$work/game-uses" "$work/declared")
if [ -n "$bad" ]; then
  echo "Game code calls the platform past platform/include: these symbols are"
  echo "defined by the platform but declared by none of its headers:"
  while IFS= read -r symbol; do
    users=$(for object in "${objects[@]}"; do
      nm -P -u "$object" | awk '{ print $1 }' | grep -qxF "$symbol" && basename "$object"
    done | tr '\n' ' ')
    echo "  $(c++filt "$symbol")  (used by: ${users% })"
  done <<<"$bad"
  exit 1
fi
echo "platform-symbols: the game's $(wc -l <"$work/game-uses") platform symbols are all declared in platform/include"
