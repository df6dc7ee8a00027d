#!/usr/bin/env bash
# Writes src/app/zylcli2.order: the functions that common commands execute on the default
# sample host, first those of `/call show`. The release link places them together at the front
# of the program's code, so that a run faults in a few neighbouring pages of code instead
# of pages all over it. Run it again when the code has changed much (names no longer in
# the program are skipped by the link; new functions are placed with the rest).
# Needs valgrind. Usage: scripts/hot-functions.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" --target zylcli2 >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
export TZ=UTC ZYLCLI2_STATE="$scratch/state"
# The built-in host first (no ZYLCLI2_HOST), then the same host read from its file.
valgrind --tool=callgrind --demangle=no --callgrind-out-file="$scratch/cg.00" \
  "$root/build/release/zylcli2" /call show >/dev/null 2>&1 || true
export ZYLCLI2_HOST="$root/platform/hosts/default.json"
n=0
for c in "/call show" "version" "show ctrlcount" "show" "/call show J" "/c0 show all" "/c1 show all J" \
         "/c0/eall/sall show" "/c0/eall/sall show all" "/c0/vall show" "/c0 show events"; do
  n=$((n + 1))
  read -ra argv <<<"$c"
  valgrind --tool=callgrind --demangle=no --callgrind-out-file="$scratch/cg.$(printf %02d $n)" \
    "$root/build/release/zylcli2" "${argv[@]}" >/dev/null 2>&1 || true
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
symbols = [line.split()[-1] for line in open(sys.argv[1] + "/symbols") if line.split()[-2:-1] in (["t"], ["T"])]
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
            if not name.startswith(("0x", "(")):
                add(name)
with open(sys.argv[2], "w") as out:
    out.write("\n".join(names) + "\n")
print(f"{len(names)} functions")
PY
