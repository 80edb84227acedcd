"""The X server as the tests see it: windows, their frames and states, input, and screenshots."""

import re
import subprocess
from pathlib import Path
from typing import NamedTuple

from .wait import wait_for


# The time between two steps of a hand's drag, in seconds (as xdotool takes it).
HAND_STEP_S = "0.04"


class X11Error(RuntimeError):
    """An X client tool failed (often: the window is not there, or not yet)."""


class Box(NamedTuple):
    """A rectangle in pixels: left, top, width, height."""

    x: int
    y: int
    width: int
    height: int

    @property
    def right(self):
        """One past the last column."""
        return self.x + self.width

    @property
    def bottom(self):
        """One past the last row."""
        return self.y + self.height

    def centre(self):
        """The middle pixel, (x, y)."""
        return self.x + self.width // 2, self.y + self.height // 2

    def moved(self, dx, dy):
        """The same box, dx right and dy down."""
        return Box(self.x + dx, self.y + dy, self.width, self.height)

    def scaled(self, scale):
        """Every number times scale (natural pixels to device pixels)."""
        return Box(self.x * scale, self.y * scale, self.width * scale, self.height * scale)

    def contains(self, x, y):
        """True if pixel (x, y) lies inside."""
        return self.x <= x < self.right and self.y <= y < self.bottom


class Shot:
    """A screenshot of the whole screen as raw RGB bytes, read in Python."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    @classmethod
    def from_ppm(cls, data):
        """Reads a binary PPM (P6, 8 bits a channel)."""
        fields = []
        position = 0
        while len(fields) < 4:
            match = re.compile(rb"\s*(#[^\n]*\n\s*)*(\S+)").match(data, position)
            if match is None:
                raise X11Error("the screenshot is no PPM picture")
            fields.append(match.group(2))
            position = match.end()
        if fields[0] != b"P6" or fields[3] != b"255":
            raise X11Error(f"the screenshot is not an 8-bit PPM picture ({fields[0]!r}, {fields[3]!r})")
        width, height = int(fields[1]), int(fields[2])
        rgb = data[position + 1:position + 1 + 3 * width * height]
        if len(rgb) != 3 * width * height:
            raise X11Error("the screenshot is cut short")
        return cls(width, height, rgb)

    def pixel(self, x, y):
        """The colour (r, g, b) at (x, y)."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"pixel ({x}, {y}) is off the {self.width} x {self.height} screen")
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def line(self, x, y, dx, dy, count):
        """The colours of count pixels from (x, y), one step (dx, dy) apart."""
        return [self.pixel(x + i * dx, y + i * dy) for i in range(count)]

    def pixels(self, box):
        """Every colour inside box, row by row."""
        return [self.pixel(x, y) for y in range(box.y, box.bottom) for x in range(box.x, box.right)]

    def colour_box(self, colour):
        """The smallest Box holding every pixel of exactly this colour, or None."""
        pattern = bytes(colour)
        stride = 3 * self.width
        left = top = right = bottom = None
        for y in range(self.height):
            row = self.rgb[y * stride:(y + 1) * stride]
            first = _find_aligned(row, pattern, row.find)
            if first is None:
                continue
            last = _find_aligned(row, pattern, row.rfind)
            top = y if top is None else top
            bottom = y
            left = first if left is None else min(left, first)
            right = last if right is None else max(right, last)
        if top is None:
            return None
        return Box(left, top, right - left + 1, bottom - top + 1)

    def save(self, path):
        """Writes the shot as a PPM picture."""
        Path(path).write_bytes(b"P6\n%d %d\n255\n" % (self.width, self.height) + self.rgb)


def _find_aligned(row, pattern, find):
    """The pixel index of the first (find) or last (rfind) whole-pixel match."""
    if find == row.find:
        position = find(pattern)
        while position >= 0 and position % 3:
            position = find(pattern, position + 1)
    else:
        position = find(pattern)
        while position >= 0 and position % 3:
            position = find(pattern, 0, position + 2)
    return None if position < 0 else position // 3


class X11:
    """The X display of a session (its env's DISPLAY): windows, input and screenshots.

    Window ids are ints. Tools that fail raise X11Error, which wait_for can
    be told to ignore while a window comes up.
    """

    def __init__(self, session):
        self.session = session

    def _tool(self, *argv, check=True, timeout=30):
        result = self.session.call(argv, timeout=timeout)
        if check and result.returncode != 0:
            raise X11Error(f"{' '.join(map(str, argv))}: status {result.returncode}: {result.stderr.strip()}")
        return result.stdout

    # --- Finding windows --------------------------------------------------------

    def search(self, name, visible=True, pid=None):
        """Ids of the windows whose name matches the regular expression name."""
        argv = ["xdotool", "search"]
        if visible:
            argv.append("--onlyvisible")
        if pid is not None:
            argv += ["--pid", str(pid)]
        argv += ["--name", name]
        return [int(word) for word in self._tool(*argv, check=False).split()]

    def is_open(self, name, pid=None):
        """True if a visible window's name matches."""
        return bool(self.search(name, pid=pid))

    def find_window(self, name, timeout=10.0, pid=None):
        """Waits for a visible window whose name matches; returns its id."""
        ids = wait_for(f"a visible window named {name!r}", lambda: self.search(name, pid=pid), timeout)
        return ids[0]

    def wait_gone(self, name, timeout=10.0):
        """Waits until no visible window's name matches."""
        wait_for(f"no visible window named {name!r}", lambda: not self.search(name), timeout)

    # --- Reading windows --------------------------------------------------------

    def _info(self, window):
        text = self._tool("xwininfo", "-id", str(window))
        fields = {}
        for line in text.splitlines():
            key, _, value = line.strip().partition(":")
            fields[key] = value.strip()
        return fields

    def geometry(self, window):
        """The client area's Box on the screen (absolute, without the frame)."""
        info = self._info(window)
        return Box(int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]), int(info["Width"]),
                   int(info["Height"]))

    def client_size(self, window):
        """(width, height) of the client area."""
        box = self.geometry(window)
        return box.width, box.height

    def map_state(self, window):
        """"IsViewable", "IsUnMapped" or "IsUnviewable"."""
        return self._info(window)["Map State"]

    def is_viewable(self, window):
        """True if the window is mapped and all its ancestors too; False also when it is gone."""
        try:
            return self.map_state(window) == "IsViewable"
        except X11Error:
            return False

    def _property(self, window, name):
        """The value text of a property ("" when it is not set)."""
        target = ["-root"] if window is None else ["-id", str(window)]
        text = self._tool("xprop", "-notype", *target, name)
        _, sep, value = text.partition("=")
        if not sep:
            _, sep, value = text.partition(":")
            if "not found" in value or "no such atom" in value:
                return ""
        return value.strip()

    def frame_extents(self, window):
        """(left, right, top, bottom) from _NET_FRAME_EXTENTS, or None before the
        window manager sets it."""
        value = self._property(window, "_NET_FRAME_EXTENTS")
        if not value:
            return None
        return tuple(int(part) for part in value.split(","))

    def frame(self, window):
        """The Box of the window with its frame: the client area grown by the frame extents
        (the client area alone while there are none)."""
        box = self.geometry(window)
        left, right, top, bottom = self.frame_extents(window) or (0, 0, 0, 0)
        return Box(box.x - left, box.y - top, box.width + left + right, box.height + top + bottom)

    def wm_state(self, window):
        """The window's _NET_WM_STATE as a set of short lower-case names
        ("fullscreen", "maximized_vert", "hidden", "demands_attention", ...)."""
        value = self._property(window, "_NET_WM_STATE")
        return {part.strip().removeprefix("_NET_WM_STATE_").lower() for part in value.split(",") if part.strip()}

    def active_window(self):
        """The id in the root window's _NET_ACTIVE_WINDOW, or None."""
        match = re.search(r"0x[0-9a-fA-F]+", self._property(None, "_NET_ACTIVE_WINDOW"))
        return int(match.group(0), 16) if match else None

    def screen_size(self):
        """(width, height) of the screen."""
        match = re.search(r"dimensions:\s+(\d+)x(\d+)", self._tool("xdpyinfo"))
        if match is None:
            raise X11Error("xdpyinfo names no screen size")
        return int(match.group(1)), int(match.group(2))

    def split_screen(self, monitors):
        """Divides the screen into RandR monitors, (name, Box) each, the first on
        the screen's one output and the others on none (the form Xvfb takes:
        monitors on no output alone come beside the output's own); the
        toolkit sees each as a screen of its own. Returns the monitors' lines
        as xrandr lists them."""
        for index, (name, box) in enumerate(monitors):
            # RandR wants a size in millimetres too: 96 dots an inch.
            size = f"{box.width}/{box.width * 254 // 960}x{box.height}/{box.height * 254 // 960}"
            output = self._output() if index == 0 else "none"
            self._tool("xrandr", "--setmonitor", name, f"{size}+{box.x}+{box.y}", output)
        listed = self._tool("xrandr", "--listmonitors")
        return [line.strip() for line in listed.splitlines()[1:]]

    def _output(self):
        match = re.search(r"^(\S+) connected", self._tool("xrandr"), re.MULTILINE)
        if match is None:
            raise X11Error("xrandr names no connected output")
        return match.group(1)

    # --- Input (XTest through xdotool) and window-manager requests ---------------

    def activate(self, window):
        """Asks the window manager to activate the window and waits until it did;
        a window manager that refuses is not an error here (checks look at
        the outcome)."""
        result = self.session.call(["xdotool", "windowactivate", "--sync", str(window)], timeout=30)
        if result.returncode != 0 and self.session.call(["wmctrl", "-V"]).returncode == 0:
            self.session.call(["wmctrl", "-i", "-a", str(window)])

    def key(self, *keys, window=None):
        """Types keys (xdotool names: "ctrl+r", "F1", "Return") to the focus, or
        sent to one window alone with window (a key that closes that window
        fails this way: press() is the usual means)."""
        target = [] if window is None else ["--window", str(window)]
        self._tool("xdotool", "key", *target, *keys)

    def press(self, window, *keys):
        """Activates the window, then types keys to the focus."""
        self.activate(window)
        self.key(*keys)

    def move(self, x, y):
        """Moves the pointer to screen pixel (x, y)."""
        self._tool("xdotool", "mousemove", str(x), str(y))

    def click(self, x, y, button=1):
        """Moves the pointer to (x, y) and clicks the button (1 left, 3 right)."""
        self._tool("xdotool", "mousemove", str(x), str(y), "click", str(button))

    def drag(self, start, end, steps=8):
        """Drags with the left button from screen pixel start to end, (x, y) each,
        as a hand does: press, several motions on the way a few hundredths of
        a second apart, release. A window manager that gets a press, its
        motions and the release all at once may take it for a click."""
        (x0, y0), (x1, y1) = start, end
        path = []
        for step in range(1, steps + 1):
            path += ["sleep", HAND_STEP_S, "mousemove", str(x0 + (x1 - x0) * step // steps),
                     str(y0 + (y1 - y0) * step // steps)]
        self._tool("xdotool", "mousemove", "--sync", str(x0), str(y0), "mousedown", "1", *path, "sleep", HAND_STEP_S,
                   "mouseup", "1")

    def focus(self, window):
        """Gives the window the keyboard focus from the X server itself, as no
        window manager is there to do it."""
        self._tool("xdotool", "windowfocus", "--sync", str(window))

    def minimize(self, window):
        """Asks the window manager to minimise the window."""
        self._tool("xdotool", "windowminimize", str(window))

    def move_window(self, window, x, y):
        """Moves the window's frame to (x, y) and waits until it got there."""
        self._tool("xdotool", "windowmove", "--sync", str(window), str(x), str(y), check=False)

    def wm_close(self, window):
        """The window manager's close request (as its close button sends it)."""
        self._tool("wmctrl", "-i", "-c", str(window))

    def wm_add_state(self, window, states):
        """Asks the window manager to add states, e.g. "fullscreen" or
        "maximized_vert,maximized_horz"."""
        self._tool("wmctrl", "-i", "-r", str(window), "-b", f"add,{states}")

    # --- Screenshots --------------------------------------------------------------

    def screenshot(self, name=None):
        """The whole screen now, as a Shot. With a name and E2E_KEEP_SHOTS set to
        a folder, the shot is also kept there as <name>.ppm."""
        result = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                                env=self.session.environment(), capture_output=True, timeout=60, check=False)
        if result.returncode != 0:
            raise X11Error(f"import: status {result.returncode}: {result.stderr.decode(errors='replace').strip()}")
        shot = Shot.from_ppm(result.stdout)
        keep = self.session.env.get("E2E_KEEP_SHOTS")
        if name and keep:
            shot.save(Path(keep) / f"{name}.ppm")
        return shot

    def pixel(self, x, y):
        """The colour of one screen pixel now."""
        return self.screenshot().pixel(x, y)

    def colour_box(self, colour):
        """The box of every pixel of one colour on the screen now, or None."""
        return self.screenshot().colour_box(colour)

