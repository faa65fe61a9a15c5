#!/bin/sh
# Runs a command on a private session bus beside a fresh gnome-keyring unlocked with an empty
# password, so the secret-service tests talk to a real keyring and never to the user's own.
set -eu
for program in dbus-run-session gnome-keyring-daemon; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "with_secret_service: $program is missing (scripts/install-deps installs it)" >&2
        exit 1
    fi
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT INT TERM
mkdir -m 700 "$home/runtime"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
unset DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL
# The daemon reads the password from its input; an empty line creates the login keyring with
# an empty password and unlocks it, so storing needs no prompt.
dbus-run-session -- sh -c \
    'printf "\n" | gnome-keyring-daemon --unlock --components=secrets >/dev/null && "$@"' \
    with_secret_service "$@"
