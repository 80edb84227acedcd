#!/usr/bin/python3
"""The Debian package, as a player gets it: built with dpkg-buildpackage from
the source tree as a clean clone holds it (a copy in a temporary folder, so the
tree itself stays clean), it recommends Qt's Wayland platform, lintian finds no
error or warning, dpkg installs it on this machine, the installed programs
search for libraries only where one is found, `slidora` from the PATH maps its
window and F1 shows the installed help file's topic, and a purge leaves the
machine's files as they were before.

It installs system-wide, so it runs only as root (or with sudo that asks no
password), never touches a slidora package that was installed before, and
removes its own whatever happens.

  package_test.py SOURCE_DIR
"""

import difflib
import os
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))

# pylint: disable=wrong-import-position
from harness import Session, check, fail, run_test, skip  # noqa: E402
from harness.game import Game  # noqa: E402
from harness.geometry import load  # noqa: E402
from harness.x11 import X11  # noqa: E402

HERE = Path(__file__).resolve().parent
VIEWER = Path("/usr/lib/games/slidora/slidora-help")
PROGRAMS = [Path("/usr/games/slidora"), VIEWER, Path("/usr/lib/games/slidora/libslidora_sound_output.so")]
# Caches that the desktop and icon triggers rebuild for every package stay
# out of the comparison; so do dpkg's and apt's own records.
SNAPSHOT_ROOTS = ["/usr", "/etc", "/opt", "/var/lib/dpkg/info", "/var/games"]
REBUILT_CACHES = re.compile(r"/(mimeinfo\.cache|icon-theme\.cache)$")


def installed():
    """True if a slidora package is installed."""
    result = subprocess.run(["dpkg-query", "-W", "-f=${Status}", "slidora"], capture_output=True, text=True,
                            check=False)
    return "ok installed" in result.stdout


def snapshot():
    """Every path under the roots the package may touch, sorted."""
    roots = [root for root in SNAPSHOT_ROOTS if os.path.exists(root)]
    found = subprocess.run(["find", *roots, "-xdev"], capture_output=True, text=True, errors="surrogateescape",
                           check=False).stdout.splitlines()
    return sorted(path for path in found if not REBUILT_CACHES.search(path))


def copy_tree(source, tree):
    """Tracked and new files, not ignored ones; without git, all but the builds."""
    tree.mkdir()
    listed = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            capture_output=True, check=False)
    if listed.returncode == 0:
        for name in filter(None, listed.stdout.split(b"\0")):
            path = source / os.fsdecode(name)
            if path.exists() or path.is_symlink():
                (tree / os.fsdecode(name)).parent.mkdir(parents=True, exist_ok=True)
                shutil.copy2(path, tree / os.fsdecode(name), follow_symlinks=False)
    else:
        shutil.copytree(source, tree, symlinks=True, dirs_exist_ok=True,
                        ignore=lambda folder, names: [n for n in names if folder == str(source) and
                                                      (n.startswith("build") or n == ".git")])


def main(argv):
    if len(argv) != 2:
        fail(f"usage: {argv[0]} SOURCE_DIR")
    source = Path(argv[1]).resolve()
    for tool in ("dpkg-buildpackage", "dh", "lintian"):
        if shutil.which(tool) is None:
            skip(f"{tool} is not installed (scripts/setup.sh installs it)")
    if os.geteuid() == 0:
        sudo = []
    elif subprocess.run(["sudo", "-n", "true"], capture_output=True, check=False).returncode == 0:
        sudo = ["sudo", "-n"]
    else:
        skip("installing a package needs root or password-less sudo")
    if installed():
        skip("a slidora package is installed already; it is left alone")
    geometry = load()

    with Session("package") as session:
        ours = False
        try:
            # --- Build it from a copy of the tree ------------------------------------
            tree = session.tmp / "slidora"
            copy_tree(source, tree)
            started = time.monotonic()
            # Both cores: debhelper builds with one unless told.
            built = subprocess.run(["dpkg-buildpackage", "-b", "-us", "-uc"], cwd=tree, capture_output=True,
                                   text=True, errors="replace", check=False,
                                   env=session.environment({"DEB_BUILD_OPTIONS": f"parallel={os.cpu_count()} nocheck"}))
            if built.returncode != 0:
                print("\n".join((built.stdout + built.stderr).splitlines()[-40:]))
                fail("dpkg-buildpackage failed")
            print(f"package built in {time.monotonic() - started:.0f} s")
            architecture = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                                          check=True).stdout.strip()
            debs = sorted(session.tmp.glob(f"slidora_*_{architecture}.deb"))
            check(debs, "dpkg-buildpackage made no slidora_*.deb")
            deb = debs[0]
            print(f"== {deb.name}")
            for line in session.call(["dpkg-deb", "-c", deb]).stdout.splitlines():
                fields = line.split()
                print(" ".join(fields[5:]))
            # Without an X server the game runs on Wayland, which needs Qt's plugin.
            recommends = session.call(["dpkg-deb", "-f", deb, "Recommends"]).stdout.strip()
            print(f"== recommends: {recommends or 'nothing'}")
            check(re.search(r"(^|[ ,|])qt6-wayland([ ,|(]|$)", recommends),
                  "the package does not recommend qt6-wayland")

            # --- lintian: no error, no warning (overrides only with a reason) ------------
            lintian = session.call(["lintian", "--fail-on", "error,warning", "--display-info", deb], timeout=600)
            said = lintian.stdout + lintian.stderr
            if lintian.returncode != 0:
                print(said)
                fail("lintian finds errors or warnings")
            print("== lintian (no errors, no warnings):")
            print("\n".join(line for line in said.splitlines() if "running with root privileges" not in line))

            # --- Install; what the machine holds before and after --------------------------
            before = snapshot()
            ours = True
            result = session.call([*sudo, "dpkg", "-i", deb], timeout=600)
            if result.returncode != 0:
                print(result.stdout + result.stderr)
                fail("dpkg -i failed (are the dependencies installed? scripts/setup.sh)")

            # Debian puts /usr/games on the PATH of every login; root's PATH may lack it.
            path = session.env.get("PATH", "")
            if "/usr/games" not in path.split(":"):
                session.env["PATH"] = f"{path}:/usr/games"
            found = shutil.which("slidora", path=session.env["PATH"])
            check(found == "/usr/games/slidora", f"slidora on the PATH is {found or 'nothing'}")
            runpath = session.call(["bash", HERE / "check_runpath.sh", *PROGRAMS])
            print(runpath.stdout, end="")
            check(runpath.returncode == 0,
                  f"the packaged programs search for libraries where they should not: {runpath.stderr}")

            session.start_xvfb()
            session.start_openbox()
            x11 = X11(session)
            game = Game(session, x11, geometry).start(["slidora"])
            game.press("F1")
            x11.find_window("^How to Play - Slidora Help$")
            viewer = game.help_viewer()
            program = Path(f"/proc/{viewer.pid}/exe").resolve()
            check(program == VIEWER, f"the viewer did not come from the package: {program}")
            game.process.stop()
            viewer.stop()
            print("installed: the game from the PATH shows its window and its help")

            # --- Purge: nothing left behind ---------------------------------------------------
            result = session.call([*sudo, "dpkg", "--purge", "slidora"], timeout=600)
            if result.returncode != 0:
                print(result.stdout + result.stderr)
                fail("dpkg --purge failed")
            ours = False
            after = snapshot()
            if after != before:
                print("".join(difflib.unified_diff([p + "\n" for p in before], [p + "\n" for p in after],
                                                   "before", "after", n=0)))
                fail("the machine's files differ after the purge (- before, + after)")
        finally:
            if ours:
                subprocess.run([*sudo, "dpkg", "--purge", "slidora"], capture_output=True, check=False)
    print("package: ok")


run_test(main)
