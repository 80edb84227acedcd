#!/usr/bin/env bash
# The game and its help viewer on a machine that lacks Qt's plugin for the
# platform they would run on: with only WAYLAND_DISPLAY set and no Wayland
# plugin, or with no platform plugin at all, each says so in one line and
# ends with a failure (never Qt's abort); with an X server and the X11
# plugin alone, the game opens its window. The plugins are hidden from the
# programs alone, in a private mount namespace (root only).
set -euo pipefail
bin=$1
source "$(dirname "$0")/lib.sh"
[ -x "$bin/slidora" ] && [ -x "$bin/slidora-help" ] || e2e_skip "the programs are not built"
[ "$(id -u)" -eq 0 ] || e2e_skip "hiding the plugins needs root (a private mount namespace)"
unshare --mount --propagation private true 2>/dev/null || e2e_skip "no private mount namespace here"
command -v qtpaths6 >/dev/null || e2e_skip "qtpaths6 is not installed (qt6-base-dev-tools)"
platforms=$(qtpaths6 --query QT_INSTALL_PLUGINS)/platforms
[ -e "$platforms/libqxcb.so" ] || e2e_skip "no X11 plugin in $platforms"

# A folder standing in for Qt's platform plugins: those of the machine
# whose file names match, copied.
plugin_folder() {
  local dir=$E2E_TMP/platforms-$1 pattern=$2 plugin
  mkdir -p "$dir"
  for plugin in "$platforms"/$pattern; do [ -e "$plugin" ] && cp "$plugin" "$dir/"; done
  echo "$dir"
}
none=$(plugin_folder none 'no-such-plugin')
x11_only=$(plugin_folder x11 'libqxcb.so')

# Runs a program with FOLDER in place of the plugins, the Wayland session's
# variables set and no DISPLAY; the program's status, standard error in
# $E2E_TMP/stderr.
run_hidden() {
  local folder=$1
  shift
  set +e
  timeout 20 unshare --mount --propagation private -- bash -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' _ \
    "$folder" "$platforms" env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-0 QT_PLUGIN_PATH= \
    DBUS_SESSION_BUS_ADDRESS=disabled: "$@" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr"
  status=$?
  set -e
}

for folder in "$x11_only" "$none"; do
  for program in "$bin/slidora" "$bin/slidora-help --report $bin/Slidora.HLP"; do
    name="$(basename "${program%% *}") with $(ls "$folder" | tr '\n' ' ')"
    # shellcheck disable=SC2086
    run_hidden "$folder" $program
    echo "$name: status $status: $(cat "$E2E_TMP/stderr")"
    [ "$status" -ne 124 ] || e2e_fail "$name: still running after 20 s"
    [ "$status" -ne 134 ] || e2e_fail "$name: aborted"
    [ "$status" -ne 0 ] || e2e_fail "$name: ended with success"
    [ "$(wc -l <"$E2E_TMP/stderr")" -eq 1 ] || e2e_fail "$name: not one line on standard error"
    grep -q 'qt6-wayland' "$E2E_TMP/stderr" || e2e_fail "$name: the line does not name qt6-wayland"
  done
done

# The same hiding, with an X server: the X11 plugin alone is enough.
e2e_start_display
e2e_run unshare --mount --propagation private -- bash -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' _ \
  "$x11_only" "$platforms" env -u QT_QPA_PLATFORM "$bin/slidora"
e2e_wait_window '^Slidora$' >/dev/null || { cat "$E2E_TMP/program.log"; e2e_fail "with the X11 plugin alone the game showed no window"; }
echo "platform plugins: ok"
