#!/usr/bin/env bash
# Installs the built game into a fresh prefix and checks what lands where:
# the game on the PATH, its help viewer and sound output in a private
# folder, the help file with the data, the manual page, the desktop entry,
# the metainfo and the theme icons; that the installed programs search for
# libraries only where one is found, and that they start.
#
# install_layout_test.sh CMAKE BUILD GAMEDIR PRIVATEDIR HELPDIR DATADIR MANDIR APP_ID
set -euo pipefail
cmake=$1 build=$2 gamedir=$3 privatedir=$4 helpdir=$5 datadir=$6 mandir=$7 app_id=$8
icon_sizes=(32 48 64 128 256)

tmp=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }

prefix=$tmp/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "cmake --install"; }

# --- Exactly these files, nothing more --------------------------------------
expected=("$gamedir/slidora" "$privatedir/slidora-help" "$privatedir/libslidora_sound_output.so"
          "$helpdir/Slidora.HLP" "$mandir/man6/slidora.6"
          "$datadir/applications/$app_id.desktop" "$datadir/metainfo/$app_id.metainfo.xml")
for size in "${icon_sizes[@]}"; do expected+=("$datadir/icons/hicolor/${size}x$size/apps/$app_id.png"); done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) \
  || fail "the installed files are not the expected ones (< expected only, > installed only)"

# --- The programs and the help file -----------------------------------------
game=$prefix/$gamedir/slidora
viewer=$prefix/$privatedir/slidora-help
if ! { [ -x "$game" ] && [ ! -L "$game" ] && [ -x "$viewer" ]; }; then fail "the programs are not executable files"; fi
bash "$(dirname "$0")/check_runpath.sh" "$game" "$viewer" "$prefix/$privatedir/libslidora_sound_output.so" \
  || fail "the installed programs search for libraries where they should not"
cmp -s "$prefix/$helpdir/Slidora.HLP" "$build/bin/Slidora.HLP" || fail "the installed help file is not the built one"
if command -v man >/dev/null; then
  if ! man --warnings -l "$prefix/$mandir/man6/slidora.6" >/dev/null 2>"$tmp/man.log" || [ -s "$tmp/man.log" ]; then
    cat "$tmp/man.log"
    fail "the manual page does not format cleanly"
  fi
fi

# --- The programs start -----------------------------------------------------
export QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: PULSE_SERVER="unix:$tmp/no-sound-server"
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

"$viewer" --report "$prefix/$helpdir/Slidora.HLP" >"$tmp/viewer.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$tmp/viewer.log" ] && break; sleep 0.1; done
kill -0 "${pids[-1]}" 2>/dev/null || { cat "$tmp/viewer.log"; fail "the installed help viewer ended at once"; }
grep -q '^show ' "$tmp/viewer.log" || { cat "$tmp/viewer.log"; fail "the installed viewer did not show the installed help file"; }

"$game" >"$tmp/game.log" 2>&1 &
pids+=($!)
sleep 2
kill -0 "${pids[-1]}" 2>/dev/null || { cat "$tmp/game.log"; fail "the installed game ended at once"; }

# --- The desktop entry, the metainfo and the icons agree with the install --
entry=$prefix/$datadir/applications/$app_id.desktop
key() { sed -n "s/^$1=//p" "$entry" | head -n 1; }
command=$(key Exec)
command=${command%% *}
[ "$(PATH="$prefix/$gamedir:/usr/bin:/bin" command -v "$command")" = "$game" ] \
  || fail "Exec=$(key Exec) does not start the installed game"
[ "$(key TryExec)" = "$command" ] || fail "TryExec=$(key TryExec) is not the command of Exec"
[ "$(key Icon)" = "$app_id" ] || fail "Icon=$(key Icon) is not the installed icon's name $app_id"

metainfo=$prefix/$datadir/metainfo/$app_id.metainfo.xml
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
  || fail "the metainfo does not launch $app_id.desktop"
grep -q "<binary>$command</binary>" "$metainfo" || fail "the metainfo does not provide the binary $command"

be32() { od -An -tu1 -j "$2" -N4 "$1" | awk '{ print ((($1 * 256 + $2) * 256 + $3) * 256 + $4) }'; }
for size in "${icon_sizes[@]}"; do
  icon=$prefix/$datadir/icons/hicolor/${size}x$size/apps/$app_id.png
  [ "$(od -An -tx1 -N8 "$icon" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
  [ "$(be32 "$icon" 16) x $(be32 "$icon" 20)" = "$size x $size" ] \
    || fail "$icon is $(be32 "$icon" 16) x $(be32 "$icon" 20) pixels, not $size x $size"
done

echo "install layout: ok ($(find "$prefix" -type f -o -type l | wc -l) files under the prefix)"
