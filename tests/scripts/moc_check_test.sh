#!/usr/bin/env bash
# The build's check of the files that moc skipped: it passes while none declares a class for moc,
# and once one does it fails naming that file and rewrites the file the configuration depends on,
# so that the next build configures again.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
script="$root/cmake/TrevanorMocCheck.cmake"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

check() { # list file; prints the output, returns the exit status
    cmake "-DLIST=$1" "-DSTALE=$work/stale.txt" "-DSTAMP=$work/check.stamp" -P "$script" 2>&1
}

# Which lines declare a class for moc: the macro as a word, wherever it stands.
while IFS='|' read -r expected line; do
    printf '%s\n' "// a header" "$line" >"$work/one.hpp"
    echo "$work/one.hpp" >"$work/one.txt"
    rc=0
    check "$work/one.txt" >/dev/null || rc=$?
    if { [ "$expected" = class ] && [ "$rc" -eq 0 ]; } ||
        { [ "$expected" = none ] && [ "$rc" -ne 0 ]; }; then
        echo "FAIL '$line': expected $expected, exit $rc"
        failures=$((failures + 1))
    fi
done <<'CASES'
class|    Q_OBJECT
class|Q_GADGET
class|class Marker : public QObject { Q_OBJECT
class|    Q_GADGET_EXPORT(TREVANOR_EXPORT)
class|Q_NAMESPACE
class|Q_NAMESPACE_EXPORT(SOME_EXPORT)
none|#include <QObject>
none|    Q_PROPERTY(int value READ value)
none|#define MY_Q_OBJECT_LIKE 1
none|    Q_OBJECTS
CASES

# A tree of two class-less files passes and leaves its stamp; the configuration stays current.
printf '%s\n' "#pragma once" "struct Plain {};" >"$work/a.hpp"
printf '%s\n' "#pragma once" "int helper();" >"$work/b.cpp"
printf '%s\n' "$work/a.hpp" "$work/b.cpp" "$work/gone.hpp" >"$work/list.txt"
: >"$work/stale.txt"
rm -f "$work/check.stamp"
if ! out="$(check "$work/list.txt")"; then
    echo "FAIL: the check refused files without a class:"; echo "$out"
    failures=$((failures + 1))
fi
[ -e "$work/check.stamp" ] || { echo "FAIL: no stamp after a passing check"; failures=$((failures + 1)); }
[ ! -s "$work/stale.txt" ] || { echo "FAIL: a passing check marked the configuration stale"; failures=$((failures + 1)); }

# One of them gains a class: the check fails, names it, and marks the configuration stale.
printf '%s\n' "class Later : public QObject {" "    Q_OBJECT" "};" >>"$work/b.cpp"
rc=0
out="$(check "$work/list.txt")" || rc=$?
if [ "$rc" -eq 0 ]; then
    echo "FAIL: the check passed a file that declares a class now"; failures=$((failures + 1))
elif ! grep -qF "$work/b.cpp" <<<"$out" || grep -qF "$work/a.hpp" <<<"$out"; then
    echo "FAIL: the message does not name just the changed file:"; echo "$out"
    failures=$((failures + 1))
fi
if ! grep -qxF "$work/b.cpp" "$work/stale.txt"; then
    echo "FAIL: the configuration was not marked stale:"; cat "$work/stale.txt"
    failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "moc check: all cases pass"
