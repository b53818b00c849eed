#!/usr/bin/env bash
# Sets up, builds and starts Tersify: the window when a display is there. Arguments are passed
# to the program (for example /i examples/orders.sql).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat <<'MSG'
Built build/tersify, but there is no display to open its window on.
 - On a desktop: run this command from a terminal inside your graphical session.
 - Over ssh: connect with "ssh -X" (or -Y), or run it under a virtual display:
       xvfb-run -a build/tersify
 - Without any window, convert in batch mode:
       build/tersify /ini "$PWD/examples/orders.ini" /i examples/orders.sql /o "$PWD/orders_short.sql" /q
MSG
    exit 0
fi
exec build/tersify "$@"
