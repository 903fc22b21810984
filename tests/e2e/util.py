"""Polling: every wait in the suite asks again and again until a generous deadline."""

import os
import time

DEFAULT_TIMEOUT = 20.0
# Every bound is stretched by this factor: the bounds are what an idle machine needs with room
# to spare, and a busy one (two cores shared with a build) needs more. A wait that succeeds
# returns as soon as it may, so only a failure takes longer to report.
TIME_FACTOR = float(os.environ.get("BANKOLT_E2E_TIME_FACTOR", "2"))


class WaitTimeout(AssertionError):
    pass


def wait_for(probe, timeout=DEFAULT_TIMEOUT, interval=0.05, what="the condition"):
    """Returns the first truthy result of probe(); fails with `what` after `timeout` seconds
    (`what` may be a function, asked at that moment, to tell how things stand then).
    Exceptions of the probe count as "not yet" until the deadline, then the last is reported."""
    timeout *= TIME_FACTOR
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            result = probe()
            if result:
                return result
            last_error = None
        except Exception as error:  # noqa: BLE001 - a probe may fail while things settle
            last_error = error
        if time.monotonic() >= deadline:
            detail = " (last error: %r)" % (last_error,) if last_error else ""
            if callable(what):
                what = what()
            raise WaitTimeout("timed out after %.0f s waiting for %s%s" % (timeout, what, detail))
        time.sleep(interval)


def still_true(probe, duration=1.0, interval=0.05):
    """True when probe() holds at every look over `duration` seconds; for things that must
    NOT happen (a window that must not move, a program that must keep running)."""
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        if not probe():
            return False
        time.sleep(interval)
    return bool(probe())
