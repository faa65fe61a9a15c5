#!/usr/bin/env bash
# The dependency installer waits while another package installation holds the package manager's
# locks, says so, installs the moment they are let go, and gives up with a clear line after its
# time limit; with the locks free it installs at once. The package tools are stand-ins that
# record their calls, and the locks are files of this test held by a process of its own.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
script="$root/scripts/install-deps"
work="$(mktemp -d)"
holder_pid=""
cleanup() {
    if [ -n "$holder_pid" ]; then kill "$holder_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
# Every wait below is on a condition; this bound is only for a run that never gets there.
bound_s=120

# Stand-ins: one package reads as missing, apt-get records what it was asked, sudo runs as is.
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'SH'
#!/usr/bin/env bash
[ "${!#}" = libexif-dev ] || printf 'install ok installed'
SH
cat >"$work/bin/apt-get" <<'SH'
#!/usr/bin/env bash
echo "$*" >>"$APT_LOG"
SH
cat >"$work/bin/sudo" <<'SH'
#!/usr/bin/env bash
exec "$@"
SH
chmod +x "$work/bin/"*
locks="$work/lock-frontend $work/lock"
touch $locks
export PATH="$work/bin:$PATH" APT_LOG="$work/apt.log" TREVANOR_APT_LOCKS="$locks"

# Holds one lock the way the package manager does (a record lock on the whole file) and says so
# on its output once it has it.
hold() { # lock file
    mkfifo "$work/held"
    python3 -c '
import fcntl, os, signal, sys
fd = os.open(sys.argv[1], os.O_RDWR)
fcntl.lockf(fd, fcntl.LOCK_EX)
print("held", flush=True)
signal.pause()' "$1" >"$work/held" &
    holder_pid=$!
    local line=""
    read -t "$bound_s" -r line <"$work/held" || true
    rm -f "$work/held"
    [ "$line" = held ] || { fail "the test's holder did not take $1"; exit 1; }
}
release() {
    kill "$holder_pid"
    wait "$holder_pid" 2>/dev/null || true
    holder_pid=""
}

installed() { grep -q -- "install .*libexif-dev" "$APT_LOG" 2>/dev/null; }

# Free locks: the missing package is installed, with apt's own lock wait, and nothing waits.
rm -f "$APT_LOG"
out="$(timeout "$bound_s" bash "$script" 2>&1)" || fail "free: exit $? ($out)"
installed || fail "free: the missing package was not installed"
grep -q -- "DPkg::Lock::Timeout=" "$APT_LOG" || fail "free: apt-get was not told to wait on its lock"
if grep -q waiting <<<"$out"; then fail "free: it said it waits: $out"; fi

# A held lock: it says it waits and installs nothing until the lock is let go, then goes on.
rm -f "$APT_LOG"
hold "$work/lock"
coproc deps { exec timeout "$bound_s" bash "$script" 2>&1; }
deps_pid=$deps_PID
exec {deps_out}<&"${deps[0]}"
said=""
while read -t "$bound_s" -r line <&"$deps_out"; do
    said+="$line"$'\n'
    if grep -q "another package installation is running; waiting" <<<"$line"; then break; fi
done
grep -q "waiting" <<<"$said" || fail "held: no line saying it waits: '$said'"
if installed; then fail "held: it installed while the lock was held"; fi
release
rest="$(timeout "$bound_s" cat <&"$deps_out")" || true
exec {deps_out}<&-
rc=0
wait "$deps_pid" || rc=$?
[ "$rc" -eq 0 ] || fail "held: exit $rc after the lock was let go ($rest)"
grep -q "the package manager is free; installing" <<<"$rest" ||
    fail "held: no line saying it goes on: '$rest'"
installed || fail "held: the missing package was not installed once the lock was free"

# A lock held past the time limit: it gives up, saying why, without touching apt.
rm -f "$APT_LOG"
hold "$work/lock-frontend"
rc=0
out="$(TREVANOR_APT_LOCK_WAIT=1 timeout "$bound_s" bash "$script" 2>&1)" || rc=$?
release
[ "$rc" -eq 1 ] || fail "limit: exit $rc, not 1 ($out)"
grep -q "still busy after 1 second; try again when it is done" <<<"$out" ||
    fail "limit: no line saying it gave up: '$out'"
[ ! -e "$APT_LOG" ] || fail "limit: apt-get ran: $(cat "$APT_LOG")"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "install-deps: all cases pass"
