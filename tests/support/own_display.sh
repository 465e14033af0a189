#!/usr/bin/env bash
# Runs a test on an X server of its own. OpenGL tests then run side by side without sharing a
# pointer, a keyboard focus or one server's connection queue. Xvfb picks a free display number
# itself and writes it once it takes connections (-displayfd); the server ends with the test.
# Its messages (it tries display numbers already taken first) are shown only when it fails.
set -u
messages=$(mktemp)
coproc server { exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>"$messages"; }
if ! read -r number <&"${server[0]}"; then
  echo "own_display.sh: the X server did not start:" >&2
  cat "$messages" >&2
  rm -f "$messages"
  exit 1
fi
trap 'kill "$server_PID" 2>/dev/null; wait "$server_PID" 2>/dev/null; rm -f "$messages"' EXIT
DISPLAY=":$number" "$@"
