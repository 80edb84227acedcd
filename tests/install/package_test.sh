#!/usr/bin/env bash
# The Debian package, as a player gets it: built with dpkg-buildpackage from
# the source tree as a clean clone holds it (a copy in a temporary folder, so
# the tree itself stays clean), it recommends Qt's Wayland platform, lintian
# finds no error or warning, dpkg installs it on this machine, the installed
# programs search for libraries only where one is found, `slidora` from the PATH maps its window and F1
# shows the installed help file's topic, and a purge leaves the machine's
# files as they were before.
#
# It installs system-wide, so it runs only as root (or with sudo that asks
# no password), never touches a slidora package that was installed before,
# and removes its own whatever happens.
#
# package_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
source "$(dirname "$0")/../e2e/lib.sh"

for tool in dpkg-buildpackage dh lintian; do
  command -v "$tool" >/dev/null || e2e_skip "$tool is not installed (scripts/setup.sh installs it)"
done
if [ "$(id -u)" -eq 0 ]; then
  sudo=
elif sudo -n true 2>/dev/null; then
  sudo="sudo -n"
else
  e2e_skip "installing a package needs root or password-less sudo"
fi
installed() { dpkg-query -W -f='${Status}' slidora 2>/dev/null | grep -q 'ok installed'; }
installed && e2e_skip "a slidora package is installed already; it is left alone"

ours=0
package_cleanup() {
  if [ "$ours" = 1 ]; then $sudo dpkg --purge slidora >/dev/null 2>&1 || true; fi
  e2e_cleanup
}
trap package_cleanup EXIT

# --- Build it from a copy of the tree: tracked and new files, not ignored ones
tree=$E2E_TMP/slidora
mkdir -p "$tree"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
     xargs -0 -I{} sh -c '[ -e "$1" ] && cp --parents -P "$1" "$2"' _ {} "$tree")
else
  (cd "$source_dir" && tar --exclude='./build*' --exclude=./.git -cf - .) | tar -C "$tree" -xf -
fi
started=$(date +%s)
# Both cores: debhelper builds with one unless told.
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=$(nproc) nocheck" dpkg-buildpackage -b -us -uc) >"$E2E_TMP/build.log" 2>&1 \
  || { tail -40 "$E2E_TMP/build.log"; e2e_fail "dpkg-buildpackage failed"; }
echo "package built in $(($(date +%s) - started)) s"
deb=$(find "$E2E_TMP" -maxdepth 1 -name "slidora_*_$(dpkg --print-architecture).deb" | head -n 1)
[ -n "$deb" ] || e2e_fail "dpkg-buildpackage made no slidora_*.deb"
echo "== $(basename "$deb")"
dpkg-deb -c "$deb" | awk '{ print $6 ($7 ? " " $7 " " $8 : "") }'
# Without an X server the game runs on Wayland, which needs Qt's plugin.
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "== recommends: ${recommends:-nothing}"
grep -qE '(^|[ ,|])qt6-wayland([ ,|(]|$)' <<<"$recommends" || e2e_fail "the package does not recommend qt6-wayland"

# --- lintian: no error, no warning (overrides only with a reason) -----------
lintian --fail-on error,warning --display-info "$deb" >"$E2E_TMP/lintian.log" 2>&1 \
  || { cat "$E2E_TMP/lintian.log"; e2e_fail "lintian finds errors or warnings"; }
echo "== lintian (no errors, no warnings):"
grep -v 'running with root privileges' "$E2E_TMP/lintian.log" || true

# --- Install; what the machine holds before and after ----------------------
# Caches that the desktop and icon triggers rebuild for every package stay
# out of the comparison; so do dpkg's and apt's own records.
snapshot() {
  local roots=() root
  for root in /usr /etc /opt /var/lib/dpkg/info /var/games; do [ -e "$root" ] && roots+=("$root"); done
  find "${roots[@]}" -xdev | grep -vE '/(mimeinfo\.cache|icon-theme\.cache)$' | sort
}
snapshot >"$E2E_TMP/before.txt"
ours=1
$sudo dpkg -i "$deb" >"$E2E_TMP/dpkg.log" 2>&1 \
  || { cat "$E2E_TMP/dpkg.log"; e2e_fail "dpkg -i failed (are the dependencies installed? scripts/setup.sh)"; }

# Debian puts /usr/games on the PATH of every login; root's PATH may lack it.
[[ ":$PATH:" == *:/usr/games:* ]] || PATH=$PATH:/usr/games
[ "$(command -v slidora)" = /usr/games/slidora ] || e2e_fail "slidora on the PATH is $(command -v slidora || echo nothing)"
bash "$(dirname "$0")/check_runpath.sh" /usr/games/slidora /usr/lib/games/slidora/slidora-help \
  /usr/lib/games/slidora/libslidora_sound_output.so || e2e_fail "the packaged programs search for libraries where they should not"

e2e_start_display
e2e_run slidora
game_pid=$E2E_LAST_PID
game=$(e2e_wait_window '^Slidora$') || { cat "$E2E_TMP/program.log"; e2e_fail "the installed game's window did not appear"; }
sleep 0.5
e2e_press "$game" F1
e2e_wait_window '^How to Play - Slidora Help$' >/dev/null || e2e_fail "F1 in the installed game showed no help topic"
viewer_pid=$(pgrep -P "$game_pid" -x slidora-help | head -n 1 || true)
[ -n "$viewer_pid" ] || e2e_fail "no help viewer under the game"
E2E_PIDS+=("$viewer_pid")
[ "$(readlink -f "/proc/$viewer_pid/exe")" = /usr/lib/games/slidora/slidora-help ] \
  || e2e_fail "the viewer did not come from the package: $(readlink -f "/proc/$viewer_pid/exe")"
kill "$game_pid" "$viewer_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
echo "installed: the game from the PATH shows its window and its help"

# --- Purge: nothing left behind ------------------------------------------------
$sudo dpkg --purge slidora >"$E2E_TMP/purge.log" 2>&1 || { cat "$E2E_TMP/purge.log"; e2e_fail "dpkg --purge failed"; }
ours=0
snapshot >"$E2E_TMP/after.txt"
diff "$E2E_TMP/before.txt" "$E2E_TMP/after.txt" || e2e_fail "the machine's files differ after the purge (< before, > after)"
echo "package: ok"
