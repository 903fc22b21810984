#!/usr/bin/python3
"""Runs the end-to-end suite against a built bankolt on a private desktop.

    tests/e2e/run_e2e.py --binary build/bankolt [--artifacts DIR] [-k PATTERN] [-v]
    tests/e2e/run_e2e.py --suite sway --binary build/bankolt ...
    tests/e2e/run_e2e.py --desktop gnome --binary build/bankolt ...
    tests/e2e/run_e2e.py --desktop kwin --binary build/bankolt ...

Without --suite, every scenario of the X desktop's files runs; a suite is one desktop or client
of those (see SUITES), so that each can be a test of its own.

The desktop lives for the whole run and is torn down whatever happens; every test starts
its own copy of the program in a scratch directory."""

import argparse
import os
import signal
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import a11y  # noqa: E402
import base  # noqa: E402
from desktop import Desktop  # noqa: E402
from drive import screenshot  # noqa: E402
from gnome import GnomeShell  # noqa: E402
from kwin import KWin  # noqa: E402

# desktop -> the test files that run on it
DESKTOPS = {"x11": "test_*.py", "gnome": "test_gnome.py", "kwin": "test_kwin.py"}
# suite -> the tests it takes, as (module, class name prefix or None for the whole module);
# "openbox" takes every test of the X desktop's files that no other suite takes, so a new
# scenario lands there unless it is given to a suite of its own.
SUITES = {
    "openbox": [],
    "two-monitors": [("test_desktops", "TwoMonitors")],
    "trays-late": [("test_desktops", "OpenboxTrayLater")],
    "xfce": [("test_desktops", "XfceDesktop")],
    "sway": [("test_desktops", "SwayHeadless")],
    "weston": [("test_weston", None)],
    "orca": [("test_orca", None)],
}
# a compositor's own desktop -> its class and the name people know it by
COMPOSITORS = {"gnome": (GnomeShell, "GNOME Shell"), "kwin": (KWin, "KWin")}


class _Result(unittest.TextTestResult):
    """Takes a picture of the screen the moment a test fails, before its cleanups run, and
    tells why at once, so that a run cut short by a timeout still shows its failures."""

    def _report(self, test, err):
        if base.DESKTOP is not None:
            shoot(base.DESKTOP, "FAILED-" + test.id())
        self.stream.writeln()
        self.stream.writeln("%s\n%s" % (test, self._exc_info_to_string(err, test)))
        self.stream.flush()

    def addFailure(self, test, err):
        self._report(test, err)
        super().addFailure(test, err)

    def addError(self, test, err):
        self._report(test, err)
        super().addError(test, err)

    def addSubTest(self, test, subtest, err):
        if err is not None:
            self._report(subtest, err)
        super().addSubTest(test, subtest, err)


def shoot(desktop, name):
    """A picture of the screen, taken the way the desktop allows (a Wayland one takes its own)."""
    if hasattr(desktop, "screenshot"):
        try:
            desktop.screenshot(os.path.join(desktop.artifacts, "screenshots", name + ".png"))
        except Exception as error:  # noqa: BLE001 - the failure itself is what gets reported
            print("no screenshot of the failure: %s" % error, file=sys.stderr)
    else:
        screenshot(desktop, name)


def _tests(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from _tests(item)
        else:
            yield item


def _place(test):
    """(module, class name) of a test; a module that failed to load is told by its name."""
    parts = test.id().split(".")
    if parts[:3] == ["unittest", "loader", "_FailedTest"]:
        return parts[3], ""
    return parts[0], parts[1] if len(parts) > 2 else ""


def _takes(claims, test):
    module, cls = _place(test)
    return any(module == m and (prefix is None or cls.startswith(prefix)) for m, prefix in claims)


def select_suite(suite, name):
    """The tests of `suite` that the suite `name` runs, in their order."""
    if name == "openbox":
        others = [claim for n, claims in SUITES.items() if n != name for claim in claims]
        return unittest.TestSuite(t for t in _tests(suite) if not _takes(others, t))
    return unittest.TestSuite(t for t in _tests(suite) if _takes(SUITES[name], t))


def _stop_on_signal(signum, _frame):
    raise KeyboardInterrupt("signal %d" % signum)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True, help="the built bankolt program")
    parser.add_argument("--artifacts", default=os.path.join(os.getcwd(), "e2e-artifacts"),
                        help="where screenshots and logs go")
    parser.add_argument("-k", dest="patterns", action="append", default=[],
                        help="run only tests whose name contains this (repeatable)")
    parser.add_argument("--desktop", choices=sorted(DESKTOPS), default="x11",
                        help="the private X desktop, or a headless GNOME Shell or KWin")
    parser.add_argument("--suite", choices=sorted(SUITES),
                        help="only this desktop or client of the X desktop's scenarios")
    parser.add_argument("-v", dest="verbosity", action="store_const", const=2, default=1)
    args = parser.parse_args()

    binary = os.path.abspath(args.binary)
    if not os.access(binary, os.X_OK):
        print("no program to test at %s" % binary, file=sys.stderr)
        return 2
    os.makedirs(args.artifacts, exist_ok=True)
    signal.signal(signal.SIGTERM, _stop_on_signal)
    signal.signal(signal.SIGHUP, _stop_on_signal)

    loader = unittest.TestLoader()
    if args.patterns:
        loader.testNamePatterns = ["*%s*" % p for p in args.patterns]
    suite = loader.discover(HERE, pattern=DESKTOPS[args.desktop], top_level_dir=HERE)
    if args.suite:
        if args.desktop != "x11":
            parser.error("--suite picks among the X desktop's scenarios")
        suite = select_suite(suite, args.suite)
        if suite.countTestCases() == 0:
            print("no test in the suite %s" % args.suite, file=sys.stderr)
            return 2

    artifacts = os.path.abspath(args.artifacts)
    if args.desktop in COMPOSITORS:
        compositor, known_as = COMPOSITORS[args.desktop]
        why = compositor.available()
        if why is not None:
            print("%s cannot run here: %s" % (known_as, why), file=sys.stderr)
            return 2
        desktop = compositor(artifacts, binary)
    else:
        desktop = Desktop(artifacts)
    try:
        desktop.start()
        a11y.connect(desktop)
        base.DESKTOP, base.BINARY = desktop, binary
        runner = unittest.TextTestRunner(verbosity=args.verbosity, resultclass=_Result)
        result = runner.run(suite)
        return 0 if result.wasSuccessful() else 1
    finally:
        base.DESKTOP = None
        desktop.stop()


if __name__ == "__main__":
    sys.exit(main())
