#!/bin/sh
# Runs inside a private D-Bus session (dbus-run-session -- sh SecretServiceSession.sh ...):
# starts an unlocked keyring in a throwaway home, then writes a secret with the probe, reads it
# back from a second process and with secret-tool, removes it and reads again.
# Usage: SecretServiceSession.sh PROBE KEY VALUE
set -u
probe=$1 key=$2 value=$3
home=$(mktemp -d)
mkdir -m 700 "$home/run"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
printf 'test password' | gnome-keyring-daemon --foreground --unlock --components=secrets \
    >/dev/null 2>&1 &
daemon=$!
trap 'kill "$daemon" 2>/dev/null; wait "$daemon" 2>/dev/null; rm -rf "$home"' EXIT

tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null \
        | grep -q "boolean true"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
        echo "no secret service"
        exit 1
    fi
    sleep 0.1
done

echo "write: $("$probe" write "$key" "$value")"
echo "read: $("$probe" read "$key")"
echo "lookup: $(secret-tool lookup server Velistra3D user "$key")"
echo "remove: $("$probe" remove "$key")"
echo "after: $("$probe" read "$key")"
