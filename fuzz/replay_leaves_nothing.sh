#!/usr/bin/env bash
# Runs one fuzz replay with a scratch folder of its own as TMPDIR and fails when the replay leaves
# anything there, or anything new named after its process in /tmp or /dev/shm.
set -uo pipefail

scratch="$(mktemp -d "${TMPDIR:-/tmp}/trevanor-replay-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
shared=()
for folder in /tmp /dev/shm; do [ -d "$folder" ] && shared+=("$folder"); done
listing() { find "${shared[@]}" -mindepth 1 -maxdepth 1 -user "$(id -u)" 2>/dev/null | sort; }
before="$(listing)"

TMPDIR="$scratch" "$@" &
pid=$!
wait "$pid"
status=$?
[ "$status" -ne 0 ] && exit "$status"

left="$(find "$scratch" -mindepth 1 -maxdepth 1)"
# New entries whose name holds the replay's process id as a number of its own.
new="$(comm -13 <(printf '%s\n' "$before") <(listing) |
  grep -E "(^|[^0-9])$pid([^0-9]|$)" || true)"
left="$(printf '%s\n%s' "$left" "$new" | sed '/^$/d')"
if [ -n "$left" ]; then
  echo "the replay left behind:" >&2
  printf '  %s\n' $left >&2
  exit 1
fi
