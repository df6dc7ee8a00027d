#!/usr/bin/env bash
# The state file scripts/run.sh gives a host file: one state per host file, as a state
# belongs to the description it was made on. The default host's keeps its old name; any
# other's is named after the host file's path (from the source tree for a host in it,
# else whole, its leading "/" too), each "/" made "_" after "%" and "_" were written "%25"
# and "%5F", so that no two paths share a name.
# Usage: scripts/state-path.sh <source root> <host file, absolute>
set -euo pipefail
root=$1
host=$2
if [ "$host" = "$root/platform/hosts/default.json" ]; then
    echo "$root/build/release/sample-host.state"
    exit 0
fi
key=${host#"$root"/}
key=${key//%/%25}
key=${key//_/%5F}
echo "$root/build/release/states/${key//\//_}.state"
