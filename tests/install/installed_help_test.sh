#!/usr/bin/env bash
# The installed game, moved to another folder after the install, still finds
# its help by the paths relative to its own: F1 starts the viewer from the
# private folder and shows the installed help file's topic.
#
# installed_help_test.sh CMAKE BUILD GAMEDIR PRIVATEDIR
set -euo pipefail
cmake=$1 build=$2 gamedir=$3 privatedir=$4
source "$(dirname "$0")/../e2e/lib.sh"

"$cmake" --install "$build" --prefix "$E2E_TMP/installed" >"$E2E_TMP/install.log" 2>&1 \
  || { cat "$E2E_TMP/install.log"; e2e_fail "cmake --install"; }
# Nothing in it names the prefix: the whole tree may move.
mv "$E2E_TMP/installed" "$E2E_TMP/moved"
prefix=$E2E_TMP/moved

e2e_start_display
e2e_run "$prefix/$gamedir/slidora"
game_pid=$E2E_LAST_PID
game=$(e2e_wait_window '^Slidora$') || { cat "$E2E_TMP/program.log"; e2e_fail "the installed game's window did not appear"; }
sleep 0.5
xdotool windowactivate --sync "$game" 2>/dev/null || true
xdotool key F1
e2e_wait_window '^How to Play - Slidora Help$' >/dev/null || e2e_fail "F1 in the installed game showed no help topic"

viewer_pid=$(pgrep -P "$game_pid" -x slidora-help | head -n 1 || true)
[ -n "$viewer_pid" ] || e2e_fail "no help viewer under the game"
E2E_PIDS+=("$viewer_pid")
[ "$(readlink -f "/proc/$viewer_pid/exe")" = "$(readlink -f "$prefix/$privatedir/slidora-help")" ] \
  || e2e_fail "the viewer did not come from the private folder: $(readlink -f "/proc/$viewer_pid/exe")"
echo "installed help: ok"
