#!/usr/bin/env bash
# Runs one fuzz replay with a scratch folder of its own as TMPDIR and fails when the replay leaves
# anything there, or anything named after its process in /tmp or /dev/shm.
set -uo pipefail

scratch="$(mktemp -d "${TMPDIR:-/tmp}/trevanor-replay-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

TMPDIR="$scratch" "$@" &
pid=$!
wait "$pid"
status=$?
[ "$status" -ne 0 ] && exit "$status"

left=()
while IFS= read -r -d '' entry; do left+=("$entry"); done \
  < <(find "$scratch" -mindepth 1 -maxdepth 1 -print0)
for folder in /tmp /dev/shm; do
  [ -d "$folder" ] || continue
  while IFS= read -r -d '' entry; do left+=("$entry"); done \
    < <(find "$folder" -mindepth 1 -maxdepth 1 -name "*$pid*" -user "$(id -u)" -print0 2>/dev/null)
done
if [ ${#left[@]} -gt 0 ]; then
  echo "the replay left behind:" >&2
  printf '  %s\n' "${left[@]}" >&2
  exit 1
fi
