"""A test's private world: its temp folder, its environment and every process it started."""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
from pathlib import Path

from .wait import Unmet, WaitTimeout, wait_for

# How long a process gets to end after TERM before it is killed.
STOP_GRACE_S = 3.0
SKIP_STATUS = 77
SOUND_SINK_NAME = "slidora_test"


class Skip(SystemExit):
    """The test cannot run here; ctest counts status 77 as skipped."""


class Failure(SystemExit):
    """The test found a fault."""


def skip(reason):
    """Ends the test as skipped (status 77), saying why."""
    print(f"SKIPPED: {reason}", flush=True)
    raise Skip(SKIP_STATUS)


def fail(message):
    """Ends the test as failed (status 1) with the message."""
    print(f"FAILED: {message}", flush=True)
    raise Failure(1)


def check(condition, message):
    """fail(message) unless condition holds."""
    if not condition:
        fail(message)


def require(*programs):
    """Skips the test when one of the programs is not on the PATH."""
    for program in programs:
        if shutil.which(program) is None:
            skip(f"{program} is not installed (scripts/setup.sh installs it)")


def run_test(body, argv=None):
    """Runs body(argv) as a whole test and turns its end into an exit status.

    A WaitTimeout or any other exception that escapes is a failure with its
    message (and the traceback on standard error, for whoever reads the log);
    Skip and Failure keep their status. Sessions inside body stop their
    processes as the exception passes their with-block.
    """
    argv = sys.argv if argv is None else argv
    try:
        body(argv)
    except SystemExit:
        raise
    except WaitTimeout as error:
        traceback.print_exc()
        print(f"FAILED: {error}", flush=True)
        sys.exit(1)
    except Exception as error:  # pylint: disable=broad-except
        traceback.print_exc()
        print(f"FAILED: {type(error).__name__}: {error}", flush=True)
        sys.exit(1)
    sys.exit(0)


def _process_state(pid):
    """The state letter of /proc/PID/stat, or None when there is no such process."""
    try:
        stat = Path(f"/proc/{pid}/stat").read_text(encoding="ascii", errors="replace")
    except OSError:
        return None
    # The name in parentheses may hold spaces; the state follows the last ")".
    return stat[stat.rfind(")") + 2]


class Process:
    """A program a session started (or took over): its id, its log and its end."""

    def __init__(self, name, pid, popen=None, log=None):
        self.name = name
        self.pid = pid
        self.log = log
        self._popen = popen

    def alive(self):
        """True while the process runs (a stopped one counts; a zombie does not)."""
        if self._popen is not None:
            return self._popen.poll() is None
        return _process_state(self.pid) not in (None, "Z", "X")

    @property
    def returncode(self):
        """The exit status of a process this session started, once it ended; else None."""
        return None if self._popen is None else self._popen.poll()

    def wait(self, timeout=10.0, what=None):
        """Waits until the process ends; returns its status (None for one taken over).

        Raises WaitTimeout ("waited <timeout> s for <what>") when it still
        runs after timeout seconds.
        """
        what = what or f"{self.name} ({self.pid}) to end"
        if self._popen is not None:
            try:
                return self._popen.wait(timeout)
            except subprocess.TimeoutExpired:
                raise WaitTimeout(f"waited {timeout:.1f} s for {what}; last seen: still running") from None
        wait_for(what, lambda: not self.alive() or Unmet("still running"), timeout)
        return None

    def send(self, signum):
        """Sends a signal (e.g. signal.SIGSTOP) if the process is still there."""
        if self.alive():
            try:
                os.kill(self.pid, signum)
            except ProcessLookupError:
                pass

    def stop(self, grace=STOP_GRACE_S):
        """TERM, then KILL after grace seconds; a stopped process is woken to hear TERM."""
        if not self.alive():
            self._reap()
            return
        self.send(signal.SIGTERM)
        self.send(signal.SIGCONT)
        try:
            self.wait(grace)
        except WaitTimeout:
            self.send(signal.SIGKILL)
            self._reap()

    def _reap(self):
        if self._popen is not None:
            try:
                self._popen.wait(STOP_GRACE_S)
            except subprocess.TimeoutExpired:
                pass

    def log_text(self):
        """What the process wrote to its log so far ("" without one)."""
        if self.log is None or not self.log.exists():
            return ""
        return self.log.read_text(encoding="utf-8", errors="replace")

    def __repr__(self):
        return f"<{self.name} {self.pid}>"


class Session:
    """Owns a private temp folder, an environment and the processes started in it.

    Use it as a context manager: on leaving, every process it started or took
    over is stopped by its id (TERM, KILL after a grace period), the last
    started first, and the folder is removed. Programs it starts inherit
    self.env, which the starters fill in (DISPLAY, the session bus, the sound
    server); os.environ is never changed.
    """

    def __init__(self, name="e2e"):
        self.tmp = Path(tempfile.mkdtemp(prefix=f"slidora-{name}-"))
        self.env = dict(os.environ)
        self.processes = []
        self.display = None
        self.bus = None
        self.sound_server = None
        self.window_manager = None
        self._log_names = set()
        self._closed = False

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        """Stops every process (last started first) and removes the folder."""
        if self._closed:
            return
        self._closed = True
        for process in reversed(self.processes):
            process.stop()
        shutil.rmtree(self.tmp, ignore_errors=True)

    # --- Programs ------------------------------------------------------------

    def environment(self, env=None):
        """self.env with the changes in env; a value of None removes the variable."""
        merged = dict(self.env)
        for key, value in (env or {}).items():
            if value is None:
                merged.pop(key, None)
            else:
                merged[key] = str(value)
        return merged

    def _log_path(self, log_name):
        name, count = log_name, 1
        while name in self._log_names:
            count += 1
            name = f"{log_name}-{count}"
        self._log_names.add(name)
        return self.tmp / f"{name}.log"

    def run(self, argv, env=None, log_name=None, close_stderr=False, cwd=None, pass_fds=()):
        """Starts a program in the background; returns its Process.

        Its standard output and error go to <tmp>/<log_name>.log (by default
        named after the program); close_stderr starts it with descriptor 2
        closed instead. env holds changes to the session's environment (None
        removes a variable).
        """
        argv = [str(arg) for arg in argv]
        log = self._log_path(log_name or Path(argv[0]).name)
        with open(log, "wb") as out:
            options = {}
            if close_stderr:
                options["preexec_fn"] = lambda: os.close(2)
                stderr = subprocess.DEVNULL
            else:
                stderr = subprocess.STDOUT
            popen = subprocess.Popen(argv, env=self.environment(env), stdin=subprocess.DEVNULL, stdout=out,
                                     stderr=stderr, cwd=cwd, pass_fds=pass_fds, **options)
        process = Process(log.stem, popen.pid, popen, log)
        self.processes.append(process)
        return process

    def adopt(self, pid, name="process"):
        """Takes over a process this session did not start (the game's help
        viewer), so that it is stopped with the rest."""
        process = Process(name, pid)
        self.processes.append(process)
        return process

    def call(self, argv, env=None, timeout=60, check_status=False):
        """Runs a program to its end; returns the CompletedProcess (text output)."""
        result = subprocess.run([str(arg) for arg in argv], env=self.environment(env), stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, errors="replace", timeout=timeout, check=False)
        if check_status and result.returncode != 0:
            fail(f"{' '.join(map(str, argv))} ended with {result.returncode}: {result.stderr.strip()}")
        return result

    def private_dir(self, name, mode=0o700):
        """A new folder in the session's temp folder."""
        path = self.tmp / name
        path.mkdir(mode=mode, parents=True, exist_ok=True)
        path.chmod(mode)
        return path

    # --- Starters --------------------------------------------------------------

    def start_xvfb(self, width=1024, height=768):
        """Starts Xvfb on a display it finds free and waits until it answers.

        Sets DISPLAY and QT_QPA_PLATFORM=xcb in the session's environment; and,
        unless start_dbus or start_sound_server came first, turns the session
        bus off (Qt would launch one that outlives the test) and points
        PULSE_SERVER at nothing (no sound is fine). Skips where Xvfb,
        xdotool, the X utilities or ImageMagick are missing.
        """
        require("Xvfb", "xdotool", "xdpyinfo", "xwininfo", "xprop", "import")
        read_end, write_end = os.pipe()
        try:
            server = self.run(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                               "-nolisten", "tcp", "-noreset"], log_name="Xvfb", pass_fds=(write_end,))
            os.close(write_end)
            number = self._read_display_number(read_end, server)
        finally:
            os.close(read_end)
        self.display = f":{number}"
        self.env["DISPLAY"] = self.display
        self.env["QT_QPA_PLATFORM"] = "xcb"
        if self.bus is None:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
        if self.sound_server is None:
            self.env["PULSE_SERVER"] = f"unix:{self.tmp}/no-sound-server"
        wait_for(f"the X server on {self.display} to answer",
                 lambda: self.call(["xdpyinfo"], timeout=10).returncode == 0)
        return server

    @staticmethod
    def _read_display_number(read_end, server, timeout=20.0):
        # Xvfb writes the display's number once it listens on it.
        text = b""
        deadline = time.monotonic() + timeout
        while not text.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            ready, _, _ = select.select([read_end], [], [], max(remaining, 0))
            if not ready:
                fail(f"Xvfb named no display within {timeout:.0f} s: {server.log_text()}")
            chunk = os.read(read_end, 64)
            if not chunk:
                fail(f"Xvfb ended before naming a display: {server.log_text()}")
            text += chunk
        return int(text)

    def start_openbox(self, config=None):
        """Starts openbox on the session's display; returns once it manages the screen.

        config: the path of an rc.xml to use instead of the system's.
        """
        require("openbox", "xprop")
        if self.display is None:
            raise RuntimeError("start_openbox needs start_xvfb first")
        options = [] if config is None else ["--config-file", config]
        self.window_manager = self.run(["openbox", *options], log_name="openbox")

        def managing():
            if not self.window_manager.alive():
                fail(f"openbox ended at start: {self.window_manager.log_text()}")
            # A window manager that follows the desktop conventions marks the
            # root window with its check window once it manages the screen.
            result = self.call(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], timeout=10)
            return result.returncode == 0 and "window id" in result.stdout

        wait_for("openbox to manage the screen", managing)
        return self.window_manager

    def start_dbus(self):
        """Starts a private session bus and sets DBUS_SESSION_BUS_ADDRESS to it."""
        require("dbus-daemon")
        socket = self.tmp / "bus"
        address = f"unix:path={socket}"
        self.bus = self.run(["dbus-daemon", "--session", "--nofork", f"--address={address}"], log_name="dbus")
        wait_for("the session bus's socket", lambda: socket.is_socket() or not self.bus.alive())
        if not self.bus.alive():
            fail(f"the session bus did not start: {self.bus.log_text()}")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        return self.bus

    def start_sound_server(self):
        """Starts a private PulseAudio server with one null sink (SOUND_SINK_NAME).

        Its runtime folder, home and socket lie in the session's folder;
        XDG_RUNTIME_DIR, HOME, XDG_CONFIG_HOME, PULSE_RUNTIME_PATH and
        PULSE_SERVER point there. Skips where PulseAudio is not installed.
        """
        require("pulseaudio", "pactl")
        run = self.private_dir("pulse/run")
        home = self.private_dir("pulse/home")
        self.env.update({"XDG_RUNTIME_DIR": str(run), "HOME": str(home), "XDG_CONFIG_HOME": str(home / ".config"),
                         "PULSE_RUNTIME_PATH": str(run), "PULSE_SERVER": f"unix:{run}/native"})
        server = self.run(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                           "--log-target=stderr", f"--load=module-null-sink sink_name={SOUND_SINK_NAME} rate=44100",
                           f"--load=module-native-protocol-unix auth-anonymous=1 socket={run}/native"],
                          log_name="pulseaudio")

        def sink_ready():
            if not server.alive():
                fail(f"PulseAudio ended at start: {server.log_text()}")
            sinks = self.call(["pactl", "list", "short", "sinks"], timeout=10).stdout
            return SOUND_SINK_NAME in sinks

        wait_for("the sound server's null sink", sink_ready)
        self.sound_server = server
        return server

    # skip and fail belong to the session's vocabulary too.
    skip = staticmethod(skip)
    fail = staticmethod(fail)
