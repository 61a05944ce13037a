#!/usr/bin/env bash
# Builds the page (tools/build-web.sh) and serves it on http://localhost:8080, printing the
# address; with --dist it leaves the static folder that any web host serves as it is, and prints
# that folder's path as its last line. PORT chooses another port.
# Usage: tools/web.sh [--dist]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

dist=$("$root/tools/build-web.sh" | tee /dev/stderr | tail -n 1)
if [ "${1:-}" = "--dist" ]; then
    echo "$dist"
    exit 0
fi
exec node "$root/web/tools/serve.mjs" "$dist" "${PORT:-8080}"
