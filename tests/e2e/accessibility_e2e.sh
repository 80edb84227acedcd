#!/usr/bin/env bash
# The game as a screen reader sees it: under a real X server, on a private
# session bus with the accessibility bus started, atspi_probe.py reads the
# labels, the Previous Level item's enabled state and the names of the piece
# pictures from outside the process, follows a move, and opens and closes the
# About box through its button.
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher

if [ -z "${SLIDORA_A11Y_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "SKIPPED: dbus-run-session is not installed (dbus)"; exit 77; }
  # The session bus prints a harmless complaint about its file limit.
  SLIDORA_A11Y_SESSION=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
fi

source "$here/lib.sh"
[ -x "$bin/slidora" ] || e2e_skip "the game is not built"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || e2e_skip "pyatspi is missing for /usr/bin/python3 (python3-pyatspi)"
[ -x "$launcher" ] || e2e_skip "$launcher is missing (at-spi2-core)"

session_bus=$DBUS_SESSION_BUS_ADDRESS
e2e_start_display
export DBUS_SESSION_BUS_ADDRESS=$session_bus   # the display helper turns the bus off
# The accessibility bus's socket goes under XDG_RUNTIME_DIR (else under the
# home folder, shared with every other run): keep it private.
export XDG_RUNTIME_DIR=$E2E_TMP/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$launcher" --launch-immediately >"$E2E_TMP/a11y-bus.log" 2>&1 &
E2E_PIDS+=($!)

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_run "$bin/slidora"
window=$(e2e_wait_window '^Slidora$') || e2e_fail "the game's window did not appear"
sleep 0.5

tree=$E2E_TMP/tree.txt
probe() { /usr/bin/python3 "$here/atspi_probe.py" "$@"; }

# Prints the lines of the tree with this role and name (tab-separated fields:
# role, name, states, extents).
objects() { awk -F'\t' -v role="$1" -v name="$2" '$1 == role && $2 == name' "$tree"; }
has_state() { [[ ",$(cut -f3 <<<"$1")," == *",$2,"* ]]; }

# True if the tree holds an object like "role|name|state": showing (menu
# items count in closed menus too), and enabled, disabled or either ("any").
holds() {
  local role name wanted line
  IFS='|' read -r role name wanted <<<"$1"
  while IFS= read -r line; do
    [ "$role" = "menu item" ] || has_state "$line" showing || continue
    case $wanted in
      enabled) has_state "$line" enabled && return 0 ;;
      disabled) has_state "$line" enabled || return 0 ;;
      any) return 0 ;;
    esac
  done < <(objects "$role" "$name")
  return 1
}

# Looks at the tree until every object given holds at once.
expect() {
  local what=$1 _ object missing
  shift
  for _ in $(seq 40); do
    missing=
    if probe dump Slidora >"$tree" 2>"$E2E_TMP/probe.log"; then
      for object in "$@"; do holds "$object" || { missing=$object; break; }; done
      [ -z "$missing" ] && return 0
    fi
    sleep 0.25
  done
  cat "$E2E_TMP/probe.log" "$tree" 2>/dev/null || true
  e2e_fail "$what: no ${missing:-accessibility tree}"
}

expect_gone() {
  local what=$1 object=$2 _
  for _ in $(seq 40); do
    probe dump Slidora >"$tree" 2>"$E2E_TMP/probe.log" && ! holds "$object" && return 0
    sleep 0.25
  done
  e2e_fail "$what"
}

press() {
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key "$1"
}

# --- Before any puzzle: every level item is enabled --------------------------
expect "at start-up" "label|Game:|any" "menu item|Previous Level|enabled" "menu item|Next Level|enabled"

# --- Restart Level loads Beginner 1 ------------------------------------------
press ctrl+r
expect "after Ctrl+R" "label|Beginner - 1|any" "label|000/014|any" \
  "menu item|Previous Level|disabled" "menu item|Next Level|enabled" \
  "filler|Target piece, horizontal, row 3, columns 1 to 2|any" \
  "filler|Piece 8, vertical, column 5, rows 3 to 4|any" \
  "filler|Piece 12, horizontal, row 4, columns 1 to 3|any"
pieces=$(awk -F'\t' '$1 == "filler" && $2 ~ /^(Target piece|Piece [0-9]+), / && $3 ~ /showing/' "$tree" | wc -l)
[ "$pieces" -eq 11 ] || e2e_fail "$pieces named pieces show, Beginner 1 has 11"

# --- A right press where the target's picture says it is moves it ------------
read -r x y w h <<<"$(objects filler "Target piece, horizontal, row 3, columns 1 to 2" | cut -f4 | tr ',' ' ')"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
expect "after a move" "filler|Target piece, horizontal, row 3, columns 2 to 3|any" "label|001/014|any"
objects filler "Target piece, horizontal, row 3, columns 1 to 2" | grep -q . && e2e_fail "the old name stayed on a piece"

# --- Next Level: Beginner 2, and Previous Level comes back --------------------
press ctrl+n
expect "after Ctrl+N" "label|Beginner - 2|any" "menu item|Previous Level|enabled"

# --- The About box, read and closed through its button ------------------------
press alt+h
sleep 0.3
xdotool key a
expect "Help > About" "dialog|About Slidora|any" "label|Slidora|any" "push button|OK|enabled"
probe press Slidora "push button" "OK" || e2e_fail "the About box's OK could not be pressed"
expect_gone "the About box stayed after its OK was pressed" "dialog|About Slidora|any"
expect "after the About box" "label|Beginner - 2|any" "menu item|Previous Level|enabled"

echo "accessibility end to end: ok"
