#!/usr/bin/python3
"""The game and its help viewer on a machine that lacks Qt's plugin for the
platform they would run on: with only WAYLAND_DISPLAY set and no Wayland
plugin, or with no platform plugin at all, each says so in one line and ends
with a failure (never Qt's abort); with an X server and the X11 plugin alone,
the game opens its window. The plugins are hidden from the programs alone, in a
private mount namespace (root only)."""

import os
import shutil
import subprocess
from pathlib import Path

from harness import Session, check, fail, run_test, skip
from harness.game import Game, programs_dir
from harness.geometry import load
from harness.x11 import X11

ABORTED = 128 + 6  # the shell's status for a program ended by SIGABRT (Qt's fatal error)
HIDDEN_TIMEOUT_S = 20


def hidden(folder, platforms, argv):
    """argv in a private mount namespace where folder stands in for Qt's
    platform plugins."""
    return ["unshare", "--mount", "--propagation", "private", "--", "sh", "-c",
            'mount --bind "$1" "$2" && shift 2 && exec "$@"', "sh", str(folder), str(platforms), *map(str, argv)]


def main(argv):
    bin_dir = programs_dir(argv, "slidora", "slidora-help")
    if os.geteuid() != 0:
        skip("hiding the plugins needs root (a private mount namespace)")
    if subprocess.run(["unshare", "--mount", "--propagation", "private", "true"], capture_output=True,
                      check=False).returncode != 0:
        skip("no private mount namespace here")
    if shutil.which("qtpaths6") is None:
        skip("qtpaths6 is not installed (qt6-base-dev-tools)")
    platforms = Path(subprocess.run(["qtpaths6", "--query", "QT_INSTALL_PLUGINS"], capture_output=True, text=True,
                                    check=True).stdout.strip()) / "platforms"
    if not (platforms / "libqxcb.so").exists():
        skip(f"no X11 plugin in {platforms}")
    geometry = load(bin_dir)

    with Session("platform-plugins") as session:
        # Folders standing in for Qt's platform plugins: none, and the X11 one alone.
        none = session.private_dir("platforms-none", 0o755)
        x11_only = session.private_dir("platforms-x11", 0o755)
        shutil.copy2(platforms / "libqxcb.so", x11_only)

        # A Wayland session's variables, no DISPLAY and no plugin for Wayland.
        wayland_session = {"DISPLAY": None, "QT_QPA_PLATFORM": None, "WAYLAND_DISPLAY": "wayland-0",
                           "QT_PLUGIN_PATH": "", "DBUS_SESSION_BUS_ADDRESS": "disabled:"}
        for folder in (x11_only, none):
            for program in ([bin_dir / "slidora"], [bin_dir / "slidora-help", "--report", bin_dir / "Slidora.HLP"]):
                name = f"{Path(program[0]).name} with {' '.join(sorted(os.listdir(folder))) or 'no plugin'}"
                try:
                    result = session.call(hidden(folder, platforms, program), env=wayland_session,
                                          timeout=HIDDEN_TIMEOUT_S)
                except subprocess.TimeoutExpired:
                    fail(f"{name}: still running after {HIDDEN_TIMEOUT_S} s")
                print(f"{name}: status {result.returncode}: {result.stderr.strip()}")
                check(result.returncode not in (ABORTED, -6), f"{name}: aborted")
                check(result.returncode != 0, f"{name}: ended with success")
                check(len(result.stderr.splitlines()) == 1, f"{name}: not one line on standard error")
                check("qt6-wayland" in result.stderr, f"{name}: the line does not name qt6-wayland")

        # The same hiding, with an X server: the X11 plugin alone is enough.
        session.start_xvfb()
        session.start_openbox()
        game = Game(session, X11(session), geometry)
        game.start(hidden(x11_only, platforms, [bin_dir / "slidora"]), env={"QT_QPA_PLATFORM": None})
    print("platform plugins: ok")


run_test(main)
