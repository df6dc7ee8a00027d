#!/usr/bin/env bash
# Sets up, builds the release program and runs it against the bundled sample host.
# Usage: scripts/run.sh [zylcli2 arguments...]   (default: /call show)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd -P)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" --target zylcli2 >/dev/null
# Both paths are taken from where the script is started (it runs the program in the
# build folder).
export ZYLCLI2_HOST=$(realpath -ms "${ZYLCLI2_HOST:-$root/platform/hosts/default.json}")
# One state per host file (scripts/state-path.sh), unless one is named.
if [ -n "${ZYLCLI2_STATE:-}" ]; then
    ZYLCLI2_STATE=$(realpath -ms "$ZYLCLI2_STATE")
else
    ZYLCLI2_STATE=$(bash "$root/scripts/state-path.sh" "$root" "$ZYLCLI2_HOST")
    mkdir -p "$(dirname "$ZYLCLI2_STATE")"
fi
export ZYLCLI2_STATE
if [ $# -eq 0 ]; then set -- /call show; fi
cd "$root/build/release"
exec ./zylcli2 "$@"
