#!/usr/bin/env bash
# The layer check passes on the checkout and fails, naming file, line and rule, on a planted
# upward include, an include between peers, an unlisted folder and a sub-folder breach.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$root/scripts/check-layers"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

expect_pass() { # name, tree
    if ! out="$("$check" --root "$2" 2>&1)"; then
        echo "FAIL $1: the check refused a tree that keeps the order:"; echo "$out"
        failures=$((failures + 1))
    fi
}

expect_breach() { # name, tree, text the report must hold
    local out rc=0
    out="$("$check" --root "$2" 2>&1)" || rc=$?
    if [ "$rc" -ne 1 ]; then
        echo "FAIL $1: exit $rc, not 1"; echo "$out"; failures=$((failures + 1))
    elif ! grep -qF -- "$3" <<<"$out"; then
        echo "FAIL $1: the report lacks '$3':"; echo "$out"; failures=$((failures + 1))
    fi
}

expect_pass checkout "$root"

# A small tree: base < mid, peers < top, with `mid` split into ordered sub-folders.
tree() {
    local t="$work/$1"
    mkdir -p "$t/ostrakel/base" "$t/ostrakel/mid/low" "$t/ostrakel/mid/high" \
        "$t/ostrakel/left" "$t/ostrakel/right" "$t/trevanor/screens"
    cat >"$t/ostrakel/README.md" <<'MD'
# core
## Layers
- `base`: the bottom.
- `mid`: above it.
- `left`, `right`: two peers.
MD
    cat >"$t/ostrakel/mid/README.md" <<'MD'
## Layers
- `low`: first.
- `high`: second.
MD
    printf '# app\n## Layers\n- `screens`: every screen.\n' >"$t/trevanor/README.md"
    printf '#pragma once\n' >"$t/ostrakel/base/a.hpp"
    printf '#pragma once\n#include "ostrakel/base/a.hpp"\n' >"$t/ostrakel/mid/low/b.hpp"
    printf '#pragma once\n#include "ostrakel/mid/low/b.hpp"\n' >"$t/ostrakel/mid/high/c.hpp"
    printf '#include "ostrakel/mid/high/c.hpp"\n' >"$t/ostrakel/mid/mid.cpp"
    printf '#include "ostrakel/mid/high/c.hpp"\n' >"$t/ostrakel/left/l.cpp"
    printf '#include "ostrakel/base/a.hpp"\n' >"$t/ostrakel/right/r.cpp"
    printf '#include "ostrakel/left/l.hpp"\n#include "trevanor/screens/s.hpp"\n' \
        >"$t/trevanor/main.cpp"
    printf '#pragma once\n#include "ostrakel/right/r.hpp"\n' >"$t/trevanor/screens/s.hpp"
    echo "$t"
}

expect_pass "small tree" "$(tree ok)"

t="$(tree upward)"
printf '#pragma once\n\n#include "ostrakel/mid/low/b.hpp"\n' >"$t/ostrakel/base/a.hpp"
expect_breach "upward include" "$t" \
    'ostrakel/base/a.hpp:3: `base` may not include `mid` (ostrakel/mid/low/b.hpp)'

t="$(tree peers)"
printf '#include "ostrakel/right/r.hpp"\n' >"$t/ostrakel/left/l.cpp"
expect_breach "peer include" "$t" "peers in ostrakel/README.md include neither the other"

t="$(tree unlisted)"
mkdir -p "$t/ostrakel/extra" && printf '#pragma once\n' >"$t/ostrakel/extra/e.hpp"
expect_breach "unlisted folder" "$t" "ostrakel/extra: the folder is not in the order"

t="$(tree sub)"
printf '#pragma once\n#include "ostrakel/mid/high/c.hpp"\n' >"$t/ostrakel/mid/low/b.hpp"
expect_breach "sub-folder upward" "$t" \
    'ostrakel/mid/low/b.hpp:2: `mid/low` may not include `mid/high`'

t="$(tree app)"
printf '#pragma once\n#include "trevanor/screens/s.hpp"\n' >"$t/ostrakel/base/a.hpp"
expect_breach "core includes the app" "$t" "the core includes the application"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "check-layers: every case holds"
