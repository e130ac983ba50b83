#!/usr/bin/env bash
# The platform core keeps its state in Sys(), which ResetSystem makes anew in
# one piece between tests. This names any variable of static storage in the
# core library beyond the few kept on purpose, listed here with the reason
# (docs/architecture.md says the same). The sanitizers' own markers
# (__odr_asan.NAME) are left out.
# Usage: core-state.sh LIBRARY
set -euo pipefail
library=$1
kept=(
  'platform::(anonymous namespace)::systemState'        # the one state itself
  'platform::(anonymous namespace)::installedBackend'   # installed around the program, outlives resets
  'platform::ProgramInstance()::instance'               # only its address: the program's one handle
  'platform::(anonymous namespace)::Stock()::stock'     # stock objects never change
  'platform::(anonymous namespace)::Fonts()::registry'  # fontconfig's answers depend on the desktop alone
  '(anonymous namespace)::Loaded<AcceleratorTable>()::loaded'  # resources never change
  '(anonymous namespace)::Loaded<IconObject>()::loaded'        # resources never change
  'platform::(anonymous namespace)::RandomSuffix()::generator'  # temporary names never repeat after a reset
  'platform::CurrentStorage()::desktop'                 # the desktop's storage, like the backend outlives resets
  'platform::(anonymous namespace)::Process()::state'   # the folders the process holds (flock is the process's) and the files it has told of
  '(anonymous namespace)::currentUser'                  # only its address: the handle HKEY_CURRENT_USER
  'HKEY_CURRENT_USER'                                    # a constant: that handle
  'platform::(anonymous namespace)::TitleOf(WindowObject*)::none'  # a constant: the empty title
  'platform::(anonymous namespace)::ParseHelpRequest(*)::scheme' # a constant: "file:"
  'platform::(anonymous namespace)::panelOnScreen'      # set by the browser backend once, for the program
)
found=$(nm -C "$library" | grep -E '^[0-9a-f]+ [bBdD] ' | grep -vE ' (guard variable|typeinfo|vtable) | __odr_asan' |
  cut -d' ' -f3- | sort -u)
[ -n "$found" ] || { echo "core-state: no symbols read from $library"; exit 1; }
bad=""
while IFS= read -r symbol; do
  ok=0
  for pattern in "${kept[@]}"; do
    # shellcheck disable=SC2053
    [[ $symbol == $pattern ]] && ok=1 && break
  done
  [ $ok = 1 ] || bad+="  $symbol"$'\n'
done <<<"$found"
if [ -n "$bad" ]; then
  echo "State of the platform core outside Sys() (put it in System, or say in"
  echo "tests/layers/core-state.sh and docs/architecture.md why it stays):"
  printf '%s' "$bad"
  exit 1
fi
echo "core-state: the core keeps no state outside Sys() but the $(wc -l <<<"$found") kept on purpose"
