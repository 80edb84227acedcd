#!/usr/bin/python3
"""Types keys into a mutter session the way a keyboard would, through
mutter's remote desktop interface (org.gnome.Mutter.RemoteDesktop), for
native Wayland clients that XTest cannot reach.

  mutter_keys.py            reads lines from standard input, each a chord of
                            key names joined by "+" ("F2", "alt+F4"), and
                            types it; answers "ok" on a line of its own

The session lives as long as this process: mutter ends it when its client
leaves the bus.
"""

import sys

from gi.repository import Gio, GLib

KEYSYMS = {
    "alt": 0xFFE9, "ctrl": 0xFFE3, "shift": 0xFFE1, "super": 0xFFEB,
    "F1": 0xFFBE, "F2": 0xFFBF, "F4": 0xFFC1, "Return": 0xFF0D, "Up": 0xFF52,
}


def keysym(name):
    if name in KEYSYMS:
        return KEYSYMS[name]
    if len(name) == 1:
        return ord(name)
    raise ValueError(name)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    service = "org.gnome.Mutter.RemoteDesktop"
    path = bus.call_sync(service, "/org/gnome/Mutter/RemoteDesktop", service, "CreateSession", None,
                         GLib.VariantType("(o)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
    session = service + ".Session"

    def call(method, args=None):
        bus.call_sync(service, path, session, method, args, None, Gio.DBusCallFlags.NONE, -1, None)

    call("Start")
    print("ok", flush=True)
    for line in sys.stdin:
        chord = [keysym(name) for name in line.strip().split("+") if name]
        for sym in chord:
            call("NotifyKeyboardKeysym", GLib.Variant("(ub)", (sym, True)))
        for sym in reversed(chord):
            call("NotifyKeyboardKeysym", GLib.Variant("(ub)", (sym, False)))
        print("ok", flush=True)
    call("Stop")


if __name__ == "__main__":
    main()
