"""The Wayland compositors the tests run the game under, mutter headless and weston in Xvfb, with input and screens."""

import json
import re
import stat
from pathlib import Path

from .session import fail, require, skip
from .wait import Unmet, WaitTimeout, wait_for
from .x11 import X11, Shot, X11Error

X11_SOCKETS = Path("/tmp/.X11-unix")
QT_WAYLAND_PLUGIN = "qt6/plugins/platforms/libqwayland-generic.so"

# mutter hands its command the session's DISPLAY (XWayland), WAYLAND_DISPLAY
# and XAUTHORITY; this command writes them down for the test, which runs
# outside mutter, and waits to be stopped. mutter ends when it ends.
_MUTTER_CHILD = """
import json, os, signal, sys
names = ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")
part = sys.argv[1] + ".part"
with open(part, "w") as out:
    json.dump({"pid": os.getpid(), "env": {name: os.environ.get(name) for name in names}}, out)
os.rename(part, sys.argv[1])
signal.pause()
"""


def qt_wayland_plugin():
    """The path of Qt's Wayland platform plugin, or None where qt6-wayland is missing."""
    for lib in Path("/usr/lib").glob("*"):
        plugin = lib / QT_WAYLAND_PLUGIN
        if plugin.exists():
            return plugin
    plugin = Path("/usr/lib") / QT_WAYLAND_PLUGIN
    return plugin if plugin.exists() else None


def native_environment(env=None):
    """The changes that start a program as a native Wayland client of the
    session's compositor, as a Wayland login would: no X server to fall
    back on, and the toolkit left to choose its platform."""
    changes = {"DISPLAY": None, "QT_QPA_PLATFORM": None, "XDG_SESSION_TYPE": "wayland"}
    changes.update(env or {})
    return changes


def wire_log_has(process, pattern):
    """True if the Wayland protocol log of a client started with
    WAYLAND_DEBUG=client holds a line matching pattern (a compiled regular
    expression); else Unmet, for a wait's message."""
    text = process.log_text()
    return bool(pattern.search(text)) or Unmet(f"no {pattern.pattern!r} in {process.log}")


# --- mutter -------------------------------------------------------------------------------


class Mutter:
    """mutter, headless, in a session: its process, and the remote desktop that
    types and points at its native clients and shows its monitor. The
    session's environment points X clients at its XWayland (DISPLAY,
    XAUTHORITY) and Wayland clients at its socket."""

    def __init__(self, session, process, env, width, height):
        self.session = session
        self.process = process
        self.env = env
        self.width = width
        self.height = height
        self._desktop = None

    def desktop(self):
        """mutter's remote desktop with its monitor cast (made once, kept for the session)."""
        if self._desktop is None:
            self._desktop = RemoteDesktop(self.session, self.width, self.height)
        return self._desktop

    def keyboard(self):
        """The remote desktop, for its keys."""
        return self.desktop()


def start_mutter(session, width=1280, height=1024, name="slidora-mutter"):
    """Starts mutter headless with one virtual monitor on the session's bus
    (started here if need be); returns once its XWayland answers.

    Skips where mutter, XWayland or dbus are missing, or where the X sockets'
    folder cannot be made writable by all (mutter starts XWayland only so,
    as a system sets it up at boot).
    """
    require("mutter", "Xwayland", "dbus-daemon", "xdpyinfo")
    if not X11_SOCKETS.is_dir():
        X11_SOCKETS.mkdir(mode=0o1777)
        X11_SOCKETS.chmod(0o1777)
    if stat.S_IMODE(X11_SOCKETS.stat().st_mode) != 0o1777:
        try:
            X11_SOCKETS.chmod(0o1777)
        except OSError:
            skip(f"{X11_SOCKETS} is not writable by all, and mutter needs it so")
    if session.bus is None:
        session.start_dbus()
    runtime = session.private_dir("runtime")
    session.env["XDG_RUNTIME_DIR"] = str(runtime)
    handed = session.tmp / "mutter-env.json"
    process = session.run(["mutter", "--wayland", "--headless", "--virtual-monitor", f"{width}x{height}",
                           "--wayland-display", name, "--", "/usr/bin/python3", "-c", _MUTTER_CHILD, handed],
                          log_name="mutter")

    def handed_over():
        if not process.alive():
            fail(f"mutter ended at start (status {process.returncode}): {process.log_text()[-2000:]}")
        return handed.exists()

    wait_for("mutter to start its session's command", handed_over, timeout=30.0)
    data = json.loads(handed.read_text(encoding="utf-8"))
    # mutter's command is not this session's child: taken over, it is stopped
    # first, and mutter ends with it.
    session.adopt(data["pid"], "mutter-command")
    env = {key: value for key, value in data["env"].items() if value}
    session.env.update(env)
    # The game takes the X server, as it does on GNOME; no sound is fine.
    session.env["QT_QPA_PLATFORM"] = "xcb"
    session.env["PULSE_SERVER"] = f"unix:{session.tmp}/no-sound-server"
    session.display = env.get("DISPLAY")
    wait_for("mutter's XWayland to answer", lambda: session.call(["xdpyinfo"], timeout=10).returncode == 0,
             timeout=20.0)
    return Mutter(session, process, env, width, height)


# Key names as the tests write them ("alt+F4"), as X keysyms.
_KEYSYMS = {"alt": 0xFFE9, "ctrl": 0xFFE3, "shift": 0xFFE1, "super": 0xFFEB, "Return": 0xFF0D, "Escape": 0xFF1B,
            "Tab": 0xFF09, "Up": 0xFF52, "Down": 0xFF54, "Left": 0xFF51, "Right": 0xFF53, "space": 0x20}


def keysym(name):
    """The X keysym of a key name: a modifier, F1..F12, a named key or one character."""
    if name in _KEYSYMS:
        return _KEYSYMS[name]
    if name[0] == "F" and name[1:].isdigit() and 1 <= int(name[1:]) <= 12:
        return 0xFFBE + int(name[1:]) - 1
    if len(name) == 1:
        return ord(name)
    raise ValueError(f"no keysym for key {name!r}")


class CastError(X11Error):
    """No frame of the monitor to be had (yet); like X11Error, "not yet" to a wait."""


# The pointer's buttons as the tests number them (X11's 1 and 3), as evdev codes.
_BUTTONS = {1: 0x110, 3: 0x111}


class RemoteDesktop:
    """Types and points at mutter's native clients the way a keyboard and a mouse
    would, through its remote desktop interface (org.gnome.Mutter.RemoteDesktop),
    for native Wayland clients that XTest cannot reach; and shows what the
    monitor shows, through a screen cast of it (org.gnome.Mutter.ScreenCast)
    into a PipeWire of the session's own, which GStreamer writes out frame by
    frame. Both sessions live as long as this connection to the session's bus
    (mutter ends them when their client leaves).

    mutter makes its virtual keyboard and pointer on their first use, and a
    client that connects before that hears of them late: both are used once
    at the start, before a test starts the game."""

    SERVICE = "org.gnome.Mutter.RemoteDesktop"
    CAST = "org.gnome.Mutter.ScreenCast"
    # Frames kept on disc: the newest whole one is the screen now.
    KEPT_FRAMES = 4

    def __init__(self, session, width, height):
        require("pipewire", "wireplumber", "gst-launch-1.0", "gst-inspect-1.0")
        if session.call(["gst-inspect-1.0", "pipewiresrc"], timeout=30).returncode != 0:
            skip("GStreamer's PipeWire source is missing (gstreamer1.0-pipewire)")
        try:
            from gi.repository import Gio, GLib  # pylint: disable=import-outside-toplevel
        except ImportError:
            skip("python3-gi is missing: no way to reach mutter's remote desktop interface")
        self.session = session
        self.width, self.height = width, height
        self._gio, self._glib = Gio, GLib
        self._start_pipewire()
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        self._bus = Gio.DBusConnection.new_for_address_sync(session.env["DBUS_SESSION_BUS_ADDRESS"], flags, None,
                                                            None)
        try:
            self._path = wait_for("mutter's remote desktop interface", self._create_session, timeout=20.0,
                                  ignore=(GLib.Error,))
        except WaitTimeout as error:
            fail(f"no remote desktop session from mutter: {error}")
        session_id = self._bus.call_sync(self.SERVICE, self._path, "org.freedesktop.DBus.Properties", "Get",
                                         GLib.Variant("(ss)", (self.SERVICE + ".Session", "SessionId")),
                                         GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
        linked = {"remote-desktop-session-id": GLib.Variant("s", session_id)}
        cast = self._bus.call_sync(self.CAST, "/org/gnome/Mutter/ScreenCast", self.CAST, "CreateSession",
                                   GLib.Variant("(a{sv})", (linked,)), GLib.VariantType("(o)"), Gio.DBusCallFlags.NONE,
                                   -1, None).unpack()[0]
        # No cursor in the picture: it would cover what the tests look at.
        self._stream = self._bus.call_sync(self.CAST, cast, self.CAST + ".Session", "RecordMonitor",
                                           GLib.Variant("(sa{sv})", ("", {"cursor-mode": GLib.Variant("u", 0)})),
                                           GLib.VariantType("(o)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
        nodes = []
        self._bus.signal_subscribe(self.CAST, self.CAST + ".Stream", "PipeWireStreamAdded", self._stream, None,
                                   Gio.DBusSignalFlags.NONE, lambda *args: nodes.append(args[5].unpack()[0]))
        self._call("Start")

        def stream_added():
            GLib.MainContext.default().iteration(False)
            return nodes[0] if nodes else Unmet("no PipeWire stream yet")

        node = wait_for("mutter's screen cast stream", stream_added, timeout=20.0)
        self._frames = session.private_dir("screen-cast")
        session.run(["gst-launch-1.0", "-q", "pipewiresrc", f"path={node}", "always-copy=true", "!", "videoconvert",
                     "!", "video/x-raw,format=RGB", "!", "multifilesink",
                     f"location={self._frames}/frame%06d.rgb", f"max-files={self.KEPT_FRAMES}"], log_name="screen-cast")
        self.key("shift")
        self.park_pointer()
        wait_for("the first frame of mutter's monitor", self.screenshot, timeout=20.0, ignore=(CastError,))

    def _start_pipewire(self):
        runtime = Path(self.session.env["XDG_RUNTIME_DIR"])
        if (runtime / "pipewire-0").is_socket():
            return
        server = self.session.run(["pipewire"], log_name="pipewire")
        wait_for("PipeWire's socket", lambda: (runtime / "pipewire-0").is_socket() or not server.alive(), timeout=20.0)
        if not server.alive():
            fail(f"PipeWire ended at start: {server.log_text()[-2000:]}")
        # The session manager links the screen cast to its reader.
        self.session.run(["wireplumber"], log_name="wireplumber")

    def _create_session(self):
        reply = self._bus.call_sync(self.SERVICE, "/org/gnome/Mutter/RemoteDesktop", self.SERVICE, "CreateSession",
                                    None, self._glib.VariantType("(o)"), self._gio.DBusCallFlags.NONE, -1, None)
        return reply.unpack()[0]

    def _call(self, method, args=None):
        self._bus.call_sync(self.SERVICE, self._path, self.SERVICE + ".Session", method, args, None,
                            self._gio.DBusCallFlags.NONE, -1, None)

    def key(self, *chords):
        """Types each chord: key names joined by "+" ("F2", "alt+F4"), pressed in
        order and released in reverse."""
        for chord in chords:
            syms = [keysym(name) for name in chord.split("+") if name]
            for sym in syms:
                self._call("NotifyKeyboardKeysym", self._glib.Variant("(ub)", (sym, True)))
            for sym in reversed(syms):
                self._call("NotifyKeyboardKeysym", self._glib.Variant("(ub)", (sym, False)))

    def move(self, x, y):
        """Moves the pointer to monitor pixel (x, y)."""
        self._call("NotifyPointerMotionAbsolute", self._glib.Variant("(sdd)", (self._stream, float(x), float(y))))

    def click(self, x, y, button=1):
        """Moves the pointer to (x, y) and clicks the button (1 left, 3 right)."""
        self.move(x, y)
        for pressed in (True, False):
            self._call("NotifyPointerButton", self._glib.Variant("(ib)", (_BUTTONS[button], pressed)))

    def park_pointer(self):
        """Rests the pointer in the monitor's far corner, off the windows."""
        self.move(self.width - 1, self.height - 1)

    def _newest_frames(self):
        size = 3 * self.width * self.height
        frames = sorted(self._frames.glob("frame*.rgb"))
        return [frame for frame in frames if frame.exists() and frame.stat().st_size == size]

    def screenshot(self, name=None):
        """The newest whole frame of the monitor, as a Shot. With a name and
        E2E_KEEP_SHOTS set to a folder, it is also kept there as <name>.ppm.
        A change shows in the next frame mutter sends, so the tests wait for
        what they expect rather than take the first shot after an action."""
        frames = self._newest_frames()
        if not frames:
            raise CastError("no whole frame of the monitor yet")
        try:
            rgb = frames[-1].read_bytes()
        except OSError as error:
            raise CastError(f"frame {frames[-1].name}: {error}") from None
        shot = Shot(self.width, self.height, rgb)
        keep = self.session.env.get("E2E_KEEP_SHOTS")
        if name and keep:
            shot.save(Path(keep) / f"{name}.ppm")
        return shot

    def steady_screenshot(self, name=None):
        """The monitor once mutter has sent no new frame for a while: every window
        done drawing (mutter sends frames only when something changed)."""
        seen = [None]

        def holds_still():
            frames = self._newest_frames()
            newest = frames[-1].name if frames else None
            if newest is None or newest != seen[0]:
                seen[0] = newest
                return Unmet(f"the monitor still changes (frame {newest})")
            return self.screenshot(name)

        return wait_for("mutter's monitor to hold still", holds_still, interval=0.3, ignore=(CastError,))


# --- weston -------------------------------------------------------------------------------

# The X server weston's window lies on is this much larger than the window
# each way: the pointer rests outside the window between clicks, so that
# each click enters it afresh. weston's X11 backend loses track of a pointer
# that stays inside its window: a click then lands where weston last saw the
# pointer (on the panel's launcher, say), not where it was sent.
X_SERVER_ROOM = 300


def x_server_size(width=1024, height=768):
    """The size of the X server (start_xvfb) that holds weston's window of that size."""
    return width + X_SERVER_ROOM, height + X_SERVER_ROOM


# A plain background and no panel: nothing on the screen but the game's
# windows, and no clock that changes pixels between two screenshots.
WESTON_BACKGROUND = (0x20, 0x30, 0x40)
_WESTON_INI = """[core]
idle-time=0
[shell]
background-color=0xff{background}
locking=false
{panel}"""


class QtTitleBar:
    """The title bar Qt draws itself on a Wayland window whose compositor leaves
    decorations to the client (weston): 30 pixels high over the client area,
    18-pixel buttons 5 apart, the close button's right edge in line with the
    client area's, then maximise, then minimise to its left."""

    HEIGHT = 30
    BUTTON = 18
    GAP = 5
    BUTTONS = ("close", "maximise", "minimise")

    @classmethod
    def button(cls, client, which):
        """The middle (x, y) of a title-bar button of a window whose client area
        stands at client (a Box in screen pixels)."""
        index = cls.BUTTONS.index(which)
        return (client.right - cls.BUTTON // 2 - index * (cls.BUTTON + cls.GAP), client.y - cls.HEIGHT // 2)


class Weston:
    """weston on its X11 backend, its output a window on the session's Xvfb: keys
    and clicks go in as X events to that window, and screenshots of the X
    screen show what weston shows. Its own clients see only the Wayland socket."""

    def __init__(self, session, process, width, height):
        self.session = session
        self.process = process
        self.width = width
        self.height = height
        self.screen = X11(session)

    def key(self, *keys):
        """Types keys to weston's focused client."""
        self.screen.key(*keys)

    def park_pointer(self):
        """Rests the pointer outside weston's window, off what the tests look at."""
        self.screen.move(self.width + X_SERVER_ROOM // 2, self.height + X_SERVER_ROOM // 2)

    def click(self, x, y, button=1):
        """A click at output pixel (x, y) (button 1 left, 3 right); the pointer is
        parked after it so that no cursor shows in the next screenshot."""
        self.screen.click(x, y, button)
        self.park_pointer()

    def screenshot(self, name=None):
        """weston's output now."""
        return self.screen.screenshot(name)

    def steady_screenshot(self, name=None):
        """weston's output once two shots in a row are alike: the pointer drawn
        where it was parked, and every window done drawing."""
        shots = [self.screenshot()]

        def alike():
            shots.append(self.screenshot(name))
            earlier, latest = shots[-2], shots[-1]
            return latest if latest.rgb == earlier.rgb else Unmet("the output still changes")

        return wait_for("weston's output to hold still", alike, interval=0.2)


def start_weston(session, width=1024, height=768, panel=False, name="slidora-weston", attempts=3):
    """Starts weston on its X11 backend inside the session's Xvfb (start_xvfb
    first) and waits until its socket is there and its output shows the
    background. panel=False is the quiet set-up the tests compare pixels on;
    panel=True is weston's default shell as a person meets it, panel on.

    The session's environment then names weston's socket (WAYLAND_DISPLAY in
    a private XDG_RUNTIME_DIR) and a Wayland login (XDG_SESSION_TYPE); DISPLAY
    stays the X server that holds weston's window, for input and screenshots.
    Skips where weston is missing.
    """
    require("weston", "import")
    if session.display is None:
        raise RuntimeError("start_weston needs start_xvfb(*x_server_size()) first")
    runtime = session.private_dir("runtime")
    session.env.update({"XDG_RUNTIME_DIR": str(runtime), "XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": name})
    config = session.tmp / "weston.ini"
    config.write_text(_WESTON_INI.format(background="".join(f"{c:02x}" for c in WESTON_BACKGROUND),
                                         panel="" if panel else "panel-position=none\n"), encoding="ascii")
    socket = runtime / name
    argv = ["weston", f"--config={config}", "--backend=x11-backend.so", "--use-pixman", f"--socket={name}",
            f"--width={width}", f"--height={height}"]
    process = None
    # weston's X11 backend now and then fails to set up at the first try.
    for _ in range(attempts):
        process = session.run(argv, log_name="weston")
        wait_for("weston's socket", lambda: socket.is_socket() or not process.alive(), timeout=10.0)
        if process.alive():
            break
    if not (process.alive() and socket.is_socket()):
        fail(f"weston did not start: {process.log_text()[-3000:]}")
    weston = Weston(session, process, width, height)

    def shows_background():
        colour = weston.screenshot().pixel(0, height - 1)
        return colour == WESTON_BACKGROUND or Unmet(f"colour {colour} at the output's bottom-left")

    wait_for("weston's output to show its background", shows_background, interval=0.2)
    # The keyboard goes to weston's window wherever the pointer rests: with no
    # window manager, the X server would send keys to whatever is under it.
    tree = session.call(["xwininfo", "-root", "-children"], check_status=True).stdout
    window = re.search(r'^\s*(0x[0-9a-f]+) "Weston Compositor', tree, re.MULTILINE)
    if window is None:
        fail(f"no window of weston's on the X server:\n{tree}")
    session.call(["xdotool", "windowfocus", "--sync", window.group(1)], check_status=True)
    weston.park_pointer()
    return weston


def require_native_wayland():
    """Skips unless Qt's Wayland platform plugin is installed."""
    if qt_wayland_plugin() is None:
        skip("Qt's Wayland platform plugin is not installed (qt6-wayland)")
