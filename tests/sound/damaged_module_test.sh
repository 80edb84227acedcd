#!/bin/bash
# Sound output modules of the right size whose contents were damaged, as an
# interrupted write, a bad disk or a stray edit leaves them, each beside the
# sound probe in a folder of its own: the player refuses every one before
# loading it, with one line, and the program ends cleanly (no crash in the
# dynamic loader).
#
#   damaged_module_test.sh SOUND_PROBE MODULE WAVE
set -u
probe=$1 module=$2 wave=$3
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/slidora-module.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# Writes the damaged images into $work/<case>/ with the module's name.
python3 - "$module" "$work" <<'PY' || { echo "FAILED: could not write the damaged modules"; exit 1; }
import os, random, struct, sys
module, work = sys.argv[1], sys.argv[2]
image = bytearray(open(module, "rb").read())
phoff, = struct.unpack_from("<Q", image, 0x20)
phentsize, phnum = struct.unpack_from("<HH", image, 0x36)
segments = []
for i in range(phnum):
    kind, flags, offset, vaddr, paddr, filesz, memsz, align = struct.unpack_from("<IIQQQQQQ", image, phoff + i * phentsize)
    segments.append((kind, offset, filesz))
PT_LOAD, PT_DYNAMIC = 1, 2
cases = {}
zeroed = bytearray(image)
zeroed[0x1000:] = bytes(len(image) - 0x1000)
cases["zeroed-from-0x1000"] = zeroed
for kind, offset, size in segments:
    if kind == PT_DYNAMIC:
        damaged = bytearray(image)
        damaged[offset:offset + size] = bytes(size)
        cases["zeroed-dynamic"] = damaged
loaded = [(offset, size) for kind, offset, size in segments if kind == PT_LOAD and size > 0]
rng = random.Random(19)
for n in range(12):
    damaged = bytearray(image)
    offset, size = rng.choice(loaded)
    at = offset + rng.randrange(max(1, size - 8))
    for k in range(rng.randint(1, 8)):
        damaged[at + k] ^= rng.randint(1, 255)
    cases["mutated-%02d-at-%#x" % (n, at)] = damaged
for name, data in cases.items():
    os.makedirs(os.path.join(work, name))
    open(os.path.join(work, name, os.path.basename(module)), "wb").write(data)
PY

for dir in "$work"/*/; do
  name=$(basename "$dir")
  cp "$probe" "$dir"
  rc=0
  PULSE_SERVER="unix:$work/no-server" QT_QPA_PLATFORM=offscreen \
    "$dir/$(basename "$probe")" --wait 3000 --hold 0 "$wave" >"$dir/out" 2>"$dir/err" || rc=$?
  lines=$(wc -l <"$dir/err")
  if [ "$rc" -ne 0 ]; then
    echo "FAILED: $name: the probe ended with status $rc"; failures=$((failures + 1))
  elif [ "$lines" -ne 1 ] || ! grep -q "^No sound: " "$dir/err"; then
    echo "FAILED: $name: not one line about the module: $(cat "$dir/err")"; failures=$((failures + 1))
  else
    echo "ok: $name: $(cat "$dir/err")"
  fi
done
[ "$failures" -eq 0 ]
