# The window rules every X11 window manager must leave intact, as checks a
# desktop's test runs on its own display: centring by the frame over several
# starts, modal dialogs that a close request, a minimise or a full-screen
# request leave in the right state, a fixed main window that stays its size,
# and F1 that brings an open help window in front of the game.
# Source it after lib.sh, with DISPLAY set and a window manager running;
# $bin is the folder of the built programs. Each check prints what it
# measured on lines that begin with the desktop's name (RULES_DESKTOP).

command -v xprop >/dev/null || e2e_skip "xprop is not installed (x11-utils)"
command -v xwininfo >/dev/null || e2e_skip "xwininfo is not installed (x11-utils)"
command -v wmctrl >/dev/null || e2e_skip "wmctrl is not installed"
[ -x "$bin/slidora" ] || e2e_skip "the game is not built"

rules_say() { echo "${RULES_DESKTOP:-desktop}: $*"; }

screen_size() { xdpyinfo | awk '/dimensions:/ { split($2, size, "x"); print size[1], size[2]; exit }'; }
read -r SCREEN_W SCREEN_H <<<"$(screen_size)"

# "dx dy": how far the frame's top-left stands from where the rule puts it.
centring_error() {
  local id=$1 rule=$2 left top width height
  read -r left top width height <<<"$(frame_of "$id")"
  echo "$((left - $(expected_offset "$SCREEN_W" "$width" "$rule"))) $((top - $(expected_offset "$SCREEN_H" "$height" "$rule")))"
}

within_a_pixel() {
  local dx dy
  read -r dx dy <<<"$1"
  [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]
}

# Waits up to ten seconds for the window to stand centred by its frame;
# prints the last error either way. Generous: a loaded machine can take
# seconds over the moves, and a window that settles ends the wait at once.
settled_error() {
  local id=$1 rule=$2 error _
  for _ in $(seq 100); do
    error=$(centring_error "$id" "$rule")
    within_a_pixel "$error" && break
    sleep 0.1
  done
  echo "$error"
}

is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
wm_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }
client_size() { xwininfo -id "$1" | awk '/^  Width/{w=$2} /^  Height/{h=$2} END{print w "x" h}'; }
active_window() { printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')" 2>/dev/null; }
game_alive() { kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended: $1"; }

wait_until() {
  local tries=$1 _
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

not_open() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

start_game() {
  e2e_run "$bin/slidora"
  GAME_PID=$E2E_LAST_PID
  GAME=$(e2e_wait_window '^Slidora$') || e2e_fail "the game's window did not appear"
}

stop_game() {
  kill "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  wait_until 30 not_open '^Slidora$' || true
}

focus_game() {
  xdotool windowactivate --sync "$GAME" 2>/dev/null || wmctrl -i -a "$GAME"
  sleep 0.3
}

# The main window over several starts: where it stood when it first showed,
# and that it ends centred by its frame.
check_main_window_starts() {
  local starts=$1 first settled firsts=() settleds=() i
  for i in $(seq "$starts"); do
    start_game
    first=$(centring_error "$GAME" half)
    settled=$(settled_error "$GAME" half)
    firsts+=("(${first/ /,})")
    settleds+=("(${settled/ /,})")
    stop_game
    within_a_pixel "$settled" || e2e_fail "start $i: the main window's frame is off centre by $settled"
  done
  rules_say "main window, $starts starts: first sight ${firsts[*]}; settled ${settleds[*]}"
}

# True once window ID has SIZE and is without STATE.
sized_without_state() { [ "$(client_size "$1")" = "$2" ] && ! wm_state "$1" | grep -qi "${3%%,*}"; }

# A request that a window manager may carry out on a fixed window: the
# window must keep its size and end without the state. The window manager
# gets a second to carry the request out, the game up to ten more to undo it
# (a sanitizer build on a loaded machine is slow).
check_size_request() {
  local id=$1 name=$2 state=$3 before after
  before=$(client_size "$id")
  wmctrl -i -r "$id" -b "add,$state"
  sleep 1
  game_alive "after a $state request on $name"
  wait_until 100 sized_without_state "$id" "$before" "$state" || true
  after=$(client_size "$id")
  [ "$after" = "$before" ] || e2e_fail "$name: $state request made it $after (was $before)"
  wm_state "$id" | grep -qi "${state%%,*}" && e2e_fail "$name: still $state"
  rules_say "$name: $state request undone, size $after"
}

# A modal dialog opened by OPEN (a function) with window name NAME: centred,
# deaf to a close request, back after a minimise when the main window is
# activated, and its size kept on full screen; CLOSE (keys) then leaves it.
check_modal_dialog() {
  local name=$1 rule=$2 open=$3 close=$4 id error
  focus_game
  "$open"
  id=$(e2e_wait_window "^$name\$") || e2e_fail "$name did not open"
  error=$(settled_error "$id" "$rule")
  within_a_pixel "$error" || e2e_fail "$name: frame off centre by $error"
  rules_say "$name: centred, off by (${error/ /,})"

  wmctrl -i -c "$id"
  sleep 0.5
  is_viewable "$id" || e2e_fail "$name closed on the window manager's close request"
  wmctrl -i -c "$GAME"
  sleep 0.5
  is_viewable "$GAME" || e2e_fail "the main window closed on a close request while $name was open"
  rules_say "$name: close requests on it and on the main window refused"

  xdotool windowminimize "$id"
  wait_until 20 eval '! is_viewable '"$id" || rules_say "$name: back from the minimise before it was seen hidden"
  xdotool windowactivate "$GAME" 2>/dev/null || wmctrl -i -a "$GAME"
  wait_until 30 is_viewable "$id" || e2e_fail "$name stayed minimised when the main window was activated"
  rules_say "$name: minimised, back when the main window was activated"

  check_size_request "$id" "$name" fullscreen
  check_size_request "$id" "$name" maximized_vert,maximized_horz
  game_alive "with $name"

  xdotool windowactivate --sync "$id" 2>/dev/null || true
  xdotool key $close
  wait_until 30 not_open "^$name\$" || e2e_fail "$name did not close through its own button"
  game_alive "after $name"
}

open_options() { xdotool key F2; }
open_about() {
  xdotool key alt+h
  sleep 0.3
  xdotool key a
}

# Solves Beginner 1 with the mouse; the winning click opens the win dialog.
open_win() {
  local strings=$RULES_SOURCE/../../resources/strings.txt
  entry() { awk -v id="$1" '$1 == id { gsub(/"/, "", $2); print $2 }' "$strings"; }
  local orient cols rows moves move piece c r ox oy
  orient=$(entry 701) cols=$(entry 801) rows=$(entry 901)
  read -r -a moves <<<"$("$bin/solve_catalogue" | awk '$1 == 1 { for (i = 7; i <= NF; i++) printf "%s ", $i }')"
  [ "${#moves[@]}" -eq 14 ] || e2e_fail "no 14-move solution from the solver"
  xdotool key ctrl+r
  sleep 0.5
  read -r ox oy <<<"$(xwininfo -id "$GAME" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')"
  # The board picture lies 9 pixels right and 17 + the menu bar's height
  # below the client area's corner; find the menu bar's height from the
  # window's height (the client area below it is 410 pixels).
  oy=$((oy + $(client_size "$GAME" | cut -dx -f2) - 410 + 17)) ox=$((ox + 9))
  for move in "${moves[@]}"; do
    piece=${move%?} c=${cols:$piece:1} r=${rows:$piece:1}
    xdotool mousemove $((ox + 23 + 56 * c + 20)) $((oy + 23 + 56 * r + 20)) click "$([ "${move: -1}" = L ] && echo 1 || echo 3)"
    sleep 0.15
    local step=$([ "${move: -1}" = L ] && echo -1 || echo 1)
    if [ "${orient:$piece:1}" = 1 ]; then rows=${rows:0:$piece}$((r + step))${rows:$((piece + 1))}
    else cols=${cols:0:$piece}$((c + step))${cols:$((piece + 1))}; fi
  done
  xdotool mousemove $((ox + 23 + 56 * 4 + 20)) $((oy + 23 + 56 * 2 + 20)) click 3
}

# F1 with the help window open behind the game brings it to the front.
check_help_comes_forward() {
  local help
  [ -x "$bin/slidora-help" ] || e2e_skip "the help viewer is not built"
  focus_game
  xdotool key F1
  help=$(e2e_wait_window 'Slidora Help$') || e2e_fail "F1 opened no help window"
  sleep 1
  focus_game
  wait_until 20 eval '[ "$(active_window)" = "$GAME" ]' || e2e_fail "the game did not come back in front of help"
  xdotool key F1
  wait_until 30 eval '[ "$(active_window)" = "'"$help"'" ]' \
    || e2e_fail "F1 with help open behind the game left help behind (active window $(active_window))"
  rules_say "F1 with help behind the game: help in front and active"
}

RULES_SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# After size requests on the main window: it is centred by its frame again,
# every modal dialog keeps the rules, and F1 brings help forward.
check_after_size_requests() {
  local error
  # Full screen takes the frame away for a while: the window is centred again by it once it is back.
  error=$(settled_error "$GAME" half)
  within_a_pixel "$error" || e2e_fail "the main window is off centre by $error after the size requests"
  check_modal_dialog "Level Options" half open_options Return
  check_modal_dialog "About Slidora" whole open_about Return
  check_modal_dialog "You Win!!" half open_win Return
  check_help_comes_forward
}
