"""The one way the end-to-end tests wait: look again until a condition holds."""

import time


class WaitTimeout(AssertionError):
    """A condition did not hold in time; the message says what was last seen."""


class Unmet:
    """A falsy answer from a condition that says what it saw instead.

    Return Unmet("frame at 3,4") from a condition so that a timeout reports
    it; any other falsy value is reported by its repr().
    """

    def __init__(self, seen):
        self.seen = seen

    def __bool__(self):
        return False

    def __repr__(self):
        return str(self.seen)


def wait_for(what, condition, timeout=10.0, interval=0.1, ignore=()):
    """Calls condition() until it returns something truthy, and returns that.

    what names the awaited state for the timeout's message. Exceptions of
    the types in ignore count as "not yet" (a window that is not there yet
    cannot be read); their text becomes what was last seen. After timeout
    seconds raises WaitTimeout("waited <timeout> s for <what>; last seen:
    <last value>"). The condition is always asked once more at the deadline,
    so a slow machine that gets there just in time passes.
    """
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            value = condition()
        except ignore as error:  # pylint: disable=catching-non-exception
            value = Unmet(f"{type(error).__name__}: {error}")
        if value:
            return value
        last = value
        if time.monotonic() >= deadline:
            raise WaitTimeout(f"waited {timeout:.1f} s for {what}; last seen: {last!r}")
        time.sleep(interval)
