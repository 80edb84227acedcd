#!/usr/bin/python3
"""Where the game's windows stand, as a player meets it: a main window the player
dragged stays where it was dropped through Level Options, a minimise and a
refused maximise request (under openbox and under mutter with XWayland); on a
screen of two monitors the dialogs come up centred over the game on the
monitor it was dragged to (openbox); and a window manager's absurd frame
extents leave the game's windows on the screen (no window manager, a helper
that answers the frame request with them).

mutter is not checked on two monitors: its starter here makes one virtual
monitor."""

import re
import signal
import time
from pathlib import Path

from harness import Session, check, fail, run_test
from harness.compositors import start_mutter
from harness.game import Game, expected_offset, programs_dir
from harness.geometry import load
from harness.wait import Unmet, WaitTimeout, wait_for
from harness.window_rules import MAXIMISED, WindowRules
from harness.x11 import X11, Box, X11Error

# ctest ends the test at 300 s without letting it stop what it started: end
# it before that, with everything it started stopped.
DEADLINE_S = 280
# A window the game moves back moves within a few turns of its event loop; a
# window left alone shows nothing, so each step watches the frame this long.
HOLD_S = 1.5
TOLERANCE = 1  # pixels, each way
PLAYER_PAUSE_S = 3.0
MONITOR = (1024, 768)
OPENBOX_CONFIG = "/etc/xdg/openbox/rc.xml"
ANIMATE_ICONIFY = re.compile(r"<animateIconify>\s*\w+\s*</animateIconify>")

# A window manager that answers every frame request, and frames every window
# it sees mapped, with the extents given on the command line (left, right,
# top, bottom): it claims the frame conventions on the root window, then
# prints "ready". It does nothing else: the X server maps and moves windows
# as their programs ask.
_HOSTILE_FRAMES = r"""
import ctypes, ctypes.util, sys
x = ctypes.CDLL(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                              ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XFlush.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong)]

class MapNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]

MAP_NOTIFY, CLIENT_MESSAGE, SUBSTRUCTURE_NOTIFY, XA_ATOM, XA_CARDINAL = 19, 33, 1 << 19, 4, 6
display = x.XOpenDisplay(None)
root = x.XDefaultRootWindow(display)
extents_atom = x.XInternAtom(display, b"_NET_FRAME_EXTENTS", 0)
request_atom = x.XInternAtom(display, b"_NET_REQUEST_FRAME_EXTENTS", 0)
extents = (ctypes.c_long * 4)(*(int(value, 0) for value in sys.argv[1:5]))
supported = (ctypes.c_long * 2)(extents_atom, request_atom)
x.XChangeProperty(display, root, x.XInternAtom(display, b"_NET_SUPPORTED", 0), XA_ATOM, 32, 0, supported, 2)
x.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY)
x.XSync(display, 0)
print("ready", flush=True)

def frame(window):
    x.XChangeProperty(display, window, extents_atom, XA_CARDINAL, 32, 0, extents, 4)
    x.XFlush(display)
    print(f"framed 0x{window:x}", flush=True)

event = ctypes.create_string_buffer(192)
while True:
    x.XNextEvent(display, event)
    kind = ctypes.c_int.from_buffer(event).value
    if kind == CLIENT_MESSAGE:
        message = ClientMessage.from_buffer(event)
        if message.message_type == request_atom:
            frame(message.window)
    elif kind == MAP_NOTIFY:
        mapped = MapNotify.from_buffer(event)
        if not mapped.override_redirect:
            frame(mapped.window)
"""
# Extents no frame has, (left, right, top, bottom) as the helper takes them:
# wider and taller than any screen, up to the largest a signed 32-bit number holds.
HOSTILE_EXTENTS = (("100000", "0", "0x7fffffff", "0"), ("0", "0x7fffffff", "0", "100000"))


def main(argv):
    signal.signal(signal.SIGALRM, lambda *_: fail(f"the test did not run to its end within {DEADLINE_S} s"))
    signal.alarm(DEADLINE_S)
    bin_dir = programs_dir(argv, "slidora")
    geometry = load(bin_dir)
    # By hand, the checks to run may follow the folder: drag, monitors, extents.
    chosen = set(argv[2:]) or {"drag", "monitors", "extents"}

    if "drag" in chosen:
        with Session("placement-openbox") as session:
            session.start_xvfb()
            start_openbox(session)
            rules = WindowRules(session, X11(session), geometry, bin_dir, "openbox")
            dragged_window_stays(rules)

        with Session("placement-mutter") as session:
            mutter = start_mutter(session)
            rules = WindowRules(session, X11(session), geometry, bin_dir, "mutter XWayland")
            dragged_window_stays(rules, keyboard_mover(mutter))

    if "monitors" in chosen:
        with Session("placement-monitors") as session:
            session.start_xvfb(2 * MONITOR[0], MONITOR[1])
            dialogs_over_the_game(session, geometry, bin_dir)

    if "extents" in chosen:
        for extents in HOSTILE_EXTENTS:
            with Session("placement-extents") as session:
                session.start_xvfb()
                windows_stay_on_screen(session, geometry, bin_dir, extents)
    print("placement end to end: ok")


def start_openbox(session):
    """openbox as the system sets it up, but with no slide of a window to and
    from its minimised place: while it slides, the window stands anywhere."""
    system = Path(OPENBOX_CONFIG)
    check(system.is_file(), f"no {OPENBOX_CONFIG} (the openbox package installs it)")
    text = system.read_text(encoding="utf-8")
    check(ANIMATE_ICONIFY.search(text), f"{OPENBOX_CONFIG} does not say whether openbox slides minimised windows")
    config = session.tmp / "rc.xml"
    config.write_text(ANIMATE_ICONIFY.sub("<animateIconify>no</animateIconify>", text), encoding="utf-8")
    return session.start_openbox(config)


# --- A dragged window stays ----------------------------------------------------------------


def title_bar(x11, window):
    """A pixel in the middle of the window's title bar: the frame above the client area."""
    left, _, top, _ = x11.frame_extents(window) or (0, 0, 0, 0)
    check(top > 0, f"the window manager gave the main window no title bar (extents {x11.frame_extents(window)})")
    client = x11.geometry(window)
    return client.x - left + (client.width + left) // 2, client.y - top // 2


def drag_frame_to(rules, window, x, y):
    """Drags the window by its title bar until its frame's top-left stands at
    (x, y); returns the frame where it was dropped."""
    x11 = rules.x11
    rules.focus(window, "the main window")
    frame = x11.frame(window)
    start = title_bar(x11, window)
    x11.drag(start, (start[0] + x - frame.x, start[1] + y - frame.y))
    return wait_dropped(rules, window, x, y, "the drag by the title bar")


def keyboard_mover(mutter):
    """Moves a window as a player does with mutter's keyboard move (Alt+F7,
    arrows, ten pixels a press or one with Ctrl, Return), its keys typed
    through mutter's remote desktop: mutter takes no XTest input from
    XWayland for its own frames."""
    keyboard = mutter.keyboard()

    def move(rules, window, x, y):
        x11 = rules.x11
        rules.focus(window, "the main window")
        frame = x11.frame(window)
        keys = ["alt+F7"]
        for offset, (less, more) in ((x - frame.x, ("Left", "Right")), (y - frame.y, ("Up", "Down"))):
            arrow = more if offset > 0 else less
            tens, ones = divmod(abs(offset), 10)
            keys += [arrow] * tens + [f"ctrl+{arrow}"] * ones
        keyboard.key(*keys, "Return")
        return wait_dropped(rules, window, x, y, "mutter's keyboard move")

    return move


def wait_dropped(rules, window, x, y, how):
    """Waits until the window's frame stands at (x, y); returns it."""
    x11 = rules.x11

    def dropped():
        now = x11.frame(window)
        return now if (now.x, now.y) == (x, y) else Unmet(f"frame {now}")

    try:
        return wait_for(f"the main window's frame moved to {x},{y}", dropped, ignore=(X11Error,))
    except WaitTimeout as error:
        fail(f"{rules.desktop}: {how} did not move the main window there ({error})")
    return None


def stays(rules, window, dropped, after):
    """Fails unless the window's frame stands within a pixel of where it was
    dropped, and stays there for HOLD_S. A window manager may take a while
    to show it there again (openbox slides a window in from its minimised
    place): only where it comes to rest counts."""
    x11 = rules.x11

    def off(now):
        return max(abs(now.x - dropped.x), abs(now.y - dropped.y)) > TOLERANCE

    def back():
        now = x11.frame(window)
        return now if not off(now) else Unmet(f"frame {now}")

    def moved():
        now = x11.frame(window)
        return now if off(now) else Unmet(f"frame {now}")

    try:
        wait_for(f"the main window back at {dropped.x},{dropped.y}", back, ignore=(X11Error,))
    except WaitTimeout as error:
        fail(f"{rules.desktop}: dropped at {dropped.x},{dropped.y}, the main window did not stay there after "
             f"{after} ({error})")
    try:
        went = wait_for(f"the main window to leave {dropped.x},{dropped.y}", moved, timeout=HOLD_S,
                        ignore=(X11Error,))
    except WaitTimeout:
        return
    fail(f"{rules.desktop}: dropped at {dropped.x},{dropped.y}, the main window went to {went.x},{went.y} "
         f"after {after}")


def shown(x11, window):
    """True if the window is on the screen and not minimised."""
    return x11.is_viewable(window) and "hidden" not in x11.wm_state(window)


def dragged_window_stays(rules, move=drag_frame_to):
    """The main window dragged to two places, one far off the centre and one
    where the client area alone would stand centred (a place a game that
    guessed its frame wrong would have asked for): each time Level Options,
    a minimise with a restore and a refused maximise request leave it
    where it was dropped."""
    x11 = rules.x11
    game = rules.start_game()
    game.wait_centred(game.window, "half", "the main window", tolerance=TOLERANCE)
    width, height = x11.screen_size()
    client = x11.geometry(game.window)
    left, _, top, _ = x11.frame_extents(game.window)
    client_centred = (expected_offset(width, client.width, "half") - left,
                      expected_offset(height, client.height, "half") - top)
    options = rules.geometry.windows["options"]
    # A player takes the window a while after it came up, not in the instant
    # it shows; the game's own moves are long over by then, and nothing shows
    # when they are.
    time.sleep(PLAYER_PAUSE_S)
    for where, (x, y) in (("with its client area centred", client_centred),
                          ("far off the centre", (width // 8, height // 10))):
        dropped = move(rules, game.window, x, y)
        stays(rules, game.window, dropped, f"the drag {where}")

        rules.focus(game.window, "the main window")
        x11.key("F2")
        dialog = x11.find_window(options.title_pattern)
        stays(rules, game.window, dropped, "Level Options opened")
        x11.press(dialog, "Return")
        x11.wait_gone(options.title_pattern)
        stays(rules, game.window, dropped, "Level Options closed")

        # openbox takes a minimised window off the screen; mutter leaves it
        # mapped and marks it hidden.
        x11.minimize(game.window)
        wait_for("the main window minimised", lambda: not shown(x11, game.window), ignore=(X11Error,))
        rules.activate(game.window)
        wait_for("the main window restored", lambda: shown(x11, game.window), ignore=(X11Error,))
        stays(rules, game.window, dropped, "a minimise and a restore")

        rules.check_size_request(game, game.window, "the main window", MAXIMISED)
        stays(rules, game.window, dropped, "a maximise request the game refused")
        rules.say(f"dragged {where} to {dropped.x},{dropped.y}: stayed through Level Options, a minimise "
                  f"and a maximise request")
    rules.stop_game(game)


# --- Two monitors --------------------------------------------------------------------------


def dialogs_over_the_game(session, geometry, bin_dir):
    """On one X screen made of two monitors side by side, the game dragged to the
    second: Level Options and About come up centred by their frames, each by
    its rule, on the second monitor."""
    x11 = X11(session)
    monitors = [("left", Box(0, 0, *MONITOR)), ("right", Box(MONITOR[0], 0, *MONITOR))]
    listed = x11.split_screen(monitors)
    start_openbox(session)
    rules = WindowRules(session, x11, geometry, bin_dir, "openbox, two monitors")
    game = Game(session, x11, geometry).start([bin_dir / "slidora"])
    right = monitors[1][1]

    # Centred on the first monitor, not on the whole screen: the toolkit sees
    # the monitors as screens of their own. Then dragged as far onto the second.
    window = game.window
    try:
        first = wait_for("the main window centred on the first monitor",
                         lambda: frame_error(x11, window, monitors[0][1], "half") or Unmet(x11.frame(window)),
                         ignore=(X11Error,))[0]
    except WaitTimeout as error:
        fail(f"the main window is not centred on the first monitor, as if the game saw one screen "
             f"(xrandr: {listed}): {error}")
    frame = x11.frame(window)
    drag_frame_to(rules, window, frame.x + right.x, frame.y)
    rules.say(f"main window centred on the first monitor (off by {first}), dragged onto the second")

    for key, rule, open_dialog in (("options", "half", lambda: x11.key("F2")),
                                   ("about", "whole", lambda: game.menu("alt+h", "a"))):
        design = geometry.windows[key]
        rules.focus(window, "the main window")
        open_dialog()
        dialog = x11.find_window(design.title_pattern)

        def centred(dialog=dialog, rule=rule):
            error = frame_error(x11, dialog, right, rule)
            return error or Unmet(f"frame {x11.frame(dialog)}")

        try:
            error = wait_for(f"{design.caption} centred on the second monitor", centred, ignore=(X11Error,))[0]
        except WaitTimeout as timeout:
            x11.screenshot(f"placement-{key}-second-monitor")
            fail(f"{design.caption} is not centred on the monitor holding the game ({right}): {timeout}")
        x11.screenshot(f"placement-{key}-second-monitor")
        rules.say(f"{design.caption}: centred by its frame on the second monitor, off by {error}")
        x11.press(dialog, "Return")
        x11.wait_gone(design.title_pattern)


def frame_error(x11, window, monitor, rule):
    """[(dx, dy)] if the window's frame stands centred on the monitor by the rule
    within a pixel (a list, so that no error is truthy too); else None."""
    frame = x11.frame(window)
    error = (frame.x - monitor.x - expected_offset(monitor.width, frame.width, rule),
             frame.y - monitor.y - expected_offset(monitor.height, frame.height, rule))
    return [error] if max(map(abs, error)) <= TOLERANCE else None


# --- Frame extents no frame has ------------------------------------------------------------


def windows_stay_on_screen(session, geometry, bin_dir, extents):
    """A window manager that claims frames larger than the screen: the main
    window's and Level Options' client areas stay wholly on the screen."""
    x11 = X11(session)
    helper = session.run(["/usr/bin/python3", "-c", _HOSTILE_FRAMES, *extents], log_name="hostile-frames")
    wait_for("the frame helper to claim the root window",
             lambda: "ready" in helper.log_text() or (not helper.alive() and fail(helper.log_text())))
    width, height = x11.screen_size()
    screen = Box(0, 0, width, height)
    name = f"frame extents {','.join(extents)} (left, right, top, bottom)"

    def on_screen(window, what):
        client = x11.geometry(window)
        check(client.x >= 0 and client.y >= 0 and client.right <= width and client.bottom <= height,
              f"{name}: {what}'s client area {client} is not on the {width}x{height} screen")
        return client

    game = Game(session, x11, geometry).start([bin_dir / "slidora"])
    wait_for("the frame helper to frame the main window", lambda: x11.frame_extents(game.window), ignore=(X11Error,))
    # The game reads its window's events in order: once F2 shows Level Options,
    # the main window's frame extents were read before.
    x11.focus(game.window)
    x11.key("F2")
    options = geometry.windows["options"]
    dialog = x11.find_window(options.title_pattern)
    main_client = on_screen(game.window, "the main window")
    wait_for("the frame helper to frame Level Options", lambda: x11.frame_extents(dialog), ignore=(X11Error,))
    # The same for Level Options: once a key it was given shows, its frame
    # extents were read before. Right moves the focused level scroll bar on.
    before = x11.screenshot()
    x11.focus(dialog)
    x11.key("Right")
    try:
        wait_for("Level Options to show the key", lambda: x11.screenshot().rgb != before.rgb or Unmet("no change"))
    except WaitTimeout:
        pass  # nothing of it on the screen to change: the check below says where it went
    options_client = on_screen(dialog, "Level Options")
    print(f"no window manager, {name}: main window's client area at {main_client}, Level Options' at "
          f"{options_client}, on the {screen.width}x{screen.height} screen", flush=True)
    game.process.stop()


run_test(main)
