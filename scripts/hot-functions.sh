#!/usr/bin/env bash
# Writes src/app/zylcli2.order: the functions that common commands execute on the default
# sample host. The release link places them together at the front of the program's code,
# so that a run faults in a few neighbouring pages of code instead of pages all over it.
# The order nests: what `version` runs (start-up) first, then what `show ctrlcount` adds
# (discovery), then `/call show`, then the rest, so each of these runs a stretch of code
# from the front. Run it again when the code has changed much (new functions are placed
# with the rest) and whenever the release link's check (scripts/check-hot-functions.sh)
# names a line the program no longer has.
# Needs valgrind. Usage: scripts/hot-functions.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" --target zylcli2 >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
export TZ=UTC ZYLCLI2_STATE="$scratch/state"
n=0
profile() {  # zylcli2 arguments...
  n=$((n + 1))
  valgrind --tool=callgrind --demangle=no --callgrind-out-file="$scratch/cg.$(printf %02d $n)" \
    "$root/build/release/zylcli2" "$@" >/dev/null 2>&1 || true
}
export ZYLCLI2_HOST="$root/platform/hosts/default.json"
profile version
profile show ctrlcount
profile /call show
ZYLCLI2_HOST="" profile /call show  # the built-in host
for c in "show" "/call show J" "/c0 show all" "/c1 show all J" "/c0/eall/sall show" "/c0/eall/sall show all" \
         "/c0/vall show" "/c0 show events"; do
  read -ra argv <<<"$c"
  profile "${argv[@]}"
done
# Each profile names a function once with its number ("fn=(12) name"); the order of
# first appearance over the profiles is the order of the list. The C library picks its
# string functions by the processor at start-up, and valgrind's processor is not the real
# one: each picked variant brings its siblings (__memmove_avx_unaligned_erms brings
# __memmove_evex_unaligned_erms and the rest).
nm "$root/build/release/zylcli2" >"$scratch/symbols"
python3 - "$scratch" "$root/src/app/zylcli2.order" <<'PY'
import glob, re, sys
variant = re.compile(r"(__[a-z0-9]+)_(sse2|ssse3|sse4_1|sse4_2|avx|avx2|evex|avx512)")
# Code symbols of the program, by name and by address: valgrind names some local functions
# (the C run-time's start-up code) by their address only.
symbols, at = [], {}
for line in open(sys.argv[1] + "/symbols"):
    fields = line.split()
    if len(fields) == 3 and fields[1] in ("t", "T"):
        symbols.append(fields[2])
        at.setdefault(int(fields[0], 16), fields[2])
seen, names = set(), []


def add(name):
    if name not in seen:
        seen.add(name)
        names.append(name)
        m = variant.match(name)
        if m:
            for sibling in symbols:
                if sibling.startswith(m.group(1) + "_") and variant.match(sibling):
                    add(sibling)


for path in sorted(glob.glob(sys.argv[1] + "/cg.*")):
    for line in open(path, errors="replace"):
        m = re.match(r"c?fn=\(\d+\) (\S+)", line)
        if m:
            name = re.sub(r"'\d+$", "", m.group(1))
            if name.startswith("0x"):
                name = at.get(int(name, 16), "(unknown)")
            if not name.startswith("("):
                add(name)
with open(sys.argv[2], "w") as out:
    out.write("\n".join(names) + "\n")
print(f"{len(names)} functions")
PY
