#!/usr/bin/python3
"""The whole-process benchmark: the program against bare Qt programs built with the same flags,
side by side on a private X display, and the scan against its floor.

Starts its own Xvfb, session bus and openbox (the end-to-end suite's desktop, in part),
alternates program and floor round by round and prints medians, their ratios and the spread.
Nothing here is a pass/fail test: the machine's load moves every figure, so only ratios measured
in the same rounds are compared. Memory is judged where the program is held, after two checks and
their boxes; the figure one second after the window is mapped is printed beside it.

    /usr/bin/python3 bench/run_bench.py --build build-bench [--rounds 15]
"""

import argparse
import json
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import damage, xtest

FORM_SIZE = (509, 228)
TIMEOUT = 20.0  # seconds for any one thing to happen before the run counts as broken
SETTLE = 0.4  # seconds for a window to take the focus and go idle before input is timed
HELD = 1.0  # seconds after the last box closed before the memory a program holds is read

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
import desktop as e2e_desktop  # noqa: E402 - the end-to-end suite's private desktop


def now():
    return time.perf_counter()


class Broken(RuntimeError):
    pass


# ---------------------------------------------------------------------------------------------
# The private desktop


class Desktop(e2e_desktop.Desktop):
    """The end-to-end suite's private desktop, started only as far as a bare Qt program on a
    plain desktop would meet it: the display, a session bus, the Cyrillic keymap and openbox.
    No accessibility bus, compositor or tray."""

    def __init__(self):
        self.scratch = tempfile.mkdtemp(prefix="bankolt-bench-")
        super().__init__(self.scratch)
        self.base_env["QT_QPA_PLATFORM"] = "xcb"

    def start(self):
        self._start_xvfb()
        self._start_session_bus()
        self._install_cyrillic_keymap()
        self._start_window_manager()
        self.x = X11(self.display)
        return self

    def stop(self):
        try:
            super().stop()
        finally:
            shutil.rmtree(self.scratch, ignore_errors=True)


# ---------------------------------------------------------------------------------------------
# What the benchmark sees of the X server and sends to it


class X11:
    def __init__(self, name):
        self.d = xdisplay.Display(name)
        if not self.d.has_extension("DAMAGE") or not self.d.has_extension("XTEST"):
            raise Broken("the X server lacks DAMAGE or XTEST")
        self.d.damage_query_version()
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask | X.PropertyChangeMask)
        self.d.sync()
        self._find_keys()

    def _find_keys(self):
        # The desktop gave every Cyrillic letter a keycode of its own, so typing never remaps keys.
        XK.load_keysym_group("cyrillic")
        self.keycodes = {}
        for letter, name in zip("абвгдежзийклмнопрстуфхцчшщъыьэюя", e2e_desktop.CYRILLIC[:6] +
                                e2e_desktop.CYRILLIC[7:]):
            self.keycodes[letter] = self.d.keysym_to_keycode(XK.string_to_keysym("Cyrillic_" + name))
        for ch in "0123456789":
            self.keycodes[ch] = self.d.keysym_to_keycode(XK.string_to_keysym(ch))
        self.keycodes["\r"] = self.d.keysym_to_keycode(XK.string_to_keysym("Return"))
        if not all(self.keycodes.values()):
            raise Broken("a key to type has no keycode")

    def drain(self):
        while self.d.pending_events():
            self.d.next_event()

    def events(self, deadline):
        """Yields (time read, event) until the deadline."""
        fd = self.d.fileno()
        while True:
            while self.d.pending_events():
                yield now(), self.d.next_event()
            left = deadline - now()
            if left <= 0:
                raise Broken("timed out")
            select.select([fd], [], [], left)

    def key(self, ch):
        code = self.keycodes[ch]
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.flush()

    def type(self, text):
        for ch in text:
            self.key(ch)
            time.sleep(0.02)

    def park_pointer(self):
        # Away from every window, so no hint or hover effect runs while something is timed.
        xtest.fake_input(self.d, X.MotionNotify, x=0, y=0)
        self.d.sync()

    def frame_of(self, window):
        """The child of the root window that holds `window` (its window-manager frame)."""
        while True:
            tree = window.query_tree()
            if tree.parent == self.root or tree.parent.id == self.root.id:
                return window
            window = tree.parent


# ---------------------------------------------------------------------------------------------
# One run of a program


class Run:
    """A started program, watched from exec until its main window is mapped and painted."""

    def __init__(self, desktop, binary):
        self.desktop = desktop
        self.x = desktop.x
        self.cwd = tempfile.mkdtemp(dir=desktop.root)
        self.x.drain()
        self.started = now()
        self.proc = desktop.spawn(os.path.basename(binary), [binary], cwd=self.cwd)
        self.pidfd = os.pidfd_open(self.proc.pid)
        self.mapped = self.painted = None
        self.damage = None
        try:
            self._watch_start()
        except BaseException:
            self.kill()
            raise
        finally:
            if self.damage is not None:
                self.x.d.damage_destroy(self.damage)
                self.x.d.flush()

    def _watch_start(self):
        client = None
        frame = None
        for at, ev in self.x.events(self.started + TIMEOUT):
            if ev.type == X.CreateNotify and client is None and not ev.override and \
                    (ev.width, ev.height) == FORM_SIZE:
                # The main window, before it can be drawn on: from here on every drawing into
                # it is reported.
                client = ev.window
                self.damage = client.damage_create(damage.DamageReportNonEmpty)
                self.x.d.flush()
            elif ev.type == X.MapNotify and client is not None and self.mapped is None and \
                    not ev.override:
                # The window manager maps its frame last, once the window is in it: from then on
                # the window can be seen.
                if frame is None:
                    frame = self.x.frame_of(client)
                if ev.window.id == frame.id:
                    self.mapped = at
            elif ev.type == self.x.d.extension_event.DamageNotify and client is not None and \
                    ev.drawable.id == client.id and self.painted is None:
                self.painted = at
            if self.mapped is not None and self.painted is not None:
                return

    def pss_kb(self):
        with open("/proc/%d/smaps_rollup" % self.proc.pid) as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
        raise Broken("no Pss in smaps_rollup")

    def box_after(self, key):
        """Presses `key` and returns the seconds until a new managed window (a box) is mapped."""
        self.x.drain()
        pressed = now()
        self.x.key(key)
        for at, ev in self.x.events(pressed + TIMEOUT):
            if ev.type == X.MapNotify and not ev.override:
                self.box = ev.window
                return at - pressed
        raise Broken("no box")

    def close_box(self):
        self.x.drain()
        self.x.key("\r")
        for _at, ev in self.x.events(now() + TIMEOUT):
            if ev.type == X.UnmapNotify and ev.window.id == self.box.id:
                return
        raise Broken("the box did not close")

    def terminate(self):
        """Sends SIGTERM and returns the seconds until the process has ended."""
        sent = now()
        os.kill(self.proc.pid, signal.SIGTERM)
        ready, _, _ = select.select([self.pidfd], [], [], TIMEOUT)
        ended = now()
        os.close(self.pidfd)
        if not ready:
            self.desktop.end(self.proc)
            raise Broken("did not end on SIGTERM")
        self.proc.wait()
        self.desktop.end(self.proc)  # anything the program left in its group
        shutil.rmtree(self.cwd, ignore_errors=True)
        return ended - sent

    def kill(self):
        try:
            os.close(self.pidfd)
        except OSError:
            pass
        self.desktop.end(self.proc)
        shutil.rmtree(self.cwd, ignore_errors=True)


# ---------------------------------------------------------------------------------------------
# The measurements


class Samples:
    def __init__(self):
        self.values = {}

    def add_all(self, name, figures):
        for key, value in figures.items():
            self.values.setdefault((name,) + key, []).append(value)

    def get(self, key):
        return self.values.get(key, [])


def start_up(desktop, binary):
    """exec -> mapped and -> first paint, PSS 1 s after the map, SIGTERM -> exit."""
    run = Run(desktop, binary)
    try:
        if run.mapped is None or run.painted is None:
            raise Broken("no map or no paint")
        figures = {("map",): (run.mapped - run.started) * 1000,
                   ("paint",): (run.painted - run.started) * 1000}
        time.sleep(max(0.0, run.mapped + 1.0 - now()))
        figures[("pss",)] = run.pss_kb() / 1024
        figures[("exit",)] = run.terminate() * 1000
        return figures
    except BaseException:
        run.kill()
        raise


# What is typed for each case: the series letters (lower case, as the keyboard gives them) and
# the digits. "ав476" is on no line; "аб5329119" is the first line of the list.
CASES = {"absent": ("ав", "476"), "line1": ("аб", "5329119")}


def checks(desktop, binary, case, is_program):
    """Enter -> box mapped, for the first check of a run and for the second; PSS once the second
    box is closed, which is what the program holds while a cashier keeps it open between notes."""
    letters, digits = CASES[case]
    run = Run(desktop, binary)
    try:
        figures = {}
        desktop.x.park_pointer()
        time.sleep(SETTLE)
        desktop.x.type(letters + digits)
        time.sleep(SETTLE)
        figures[(case, "first")] = run.box_after("\r") * 1000
        time.sleep(SETTLE)
        run.close_box()
        time.sleep(SETTLE)
        if is_program:
            # The focus is on Clear: Enter clears the entry and puts the focus in the series field.
            desktop.x.key("\r")
            time.sleep(SETTLE)
            desktop.x.type(letters + digits)
            time.sleep(SETTLE)
        figures[(case, "second")] = run.box_after("\r") * 1000
        time.sleep(SETTLE)
        run.close_box()
        time.sleep(HELD)
        figures[(case, "pss")] = run.pss_kb() / 1024
        run.terminate()
        return figures
    except BaseException:
        run.kill()
        raise


def scan_figures(build, rounds):
    """The scan and its floor from the Google Benchmark, repeated and interleaved."""
    out = os.path.join(tempfile.mkdtemp(prefix="bankolt-bench-"), "scan.json")
    subprocess.run([os.path.join(build, "bench", "bankolt_bench"),
                    "--benchmark_filter=^(NotFoundCheck|ScanFloor)$",
                    "--benchmark_repetitions=%d" % max(rounds, 15),
                    "--benchmark_enable_random_interleaving=true",
                    "--benchmark_display_aggregates_only=true",
                    "--benchmark_out=" + out, "--benchmark_out_format=json"], check=True,
                   stdout=subprocess.DEVNULL)
    with open(out) as f:
        data = json.load(f)
    shutil.rmtree(os.path.dirname(out), ignore_errors=True)
    runs = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "iteration":
            # Processor time: on a loaded machine the wall-clock time of a 10 µs scan is mostly
            # time spent waiting for a processor.
            runs.setdefault(b["run_name"], []).append(b["cpu_time"] / 1000)  # ns -> µs
    return runs


# ---------------------------------------------------------------------------------------------
# The table


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0]
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], q[2]


def row(label, program, floor, goal, unit):
    """One line: medians with their interquartile ranges, the ratio of medians, the goal."""
    if not program or not floor:
        return "%-52s (no figures)" % label
    pm, fm = statistics.median(program), statistics.median(floor)
    plo, phi = quartiles(program)
    flo, fhi = quartiles(floor)
    ratio = pm / fm
    # The ratio's spread: the same quartiles taken over round-by-round ratios.
    rlo, rhi = quartiles([p / f for p, f in zip(program, floor)])
    goal_text = "<= %.2fx %s" % (goal, "ok" if ratio <= goal else "OVER") if goal else ""
    cell = "%7.1f %s [%.1f-%.1f]"
    return "%-52s %-26s %-26s %5.2fx [%.2f-%.2f]  %s" % (
        label, cell % (pm, unit, plo, phi), cell % (fm, unit, flo, fhi), ratio, rlo, rhi, goal_text)


def header():
    return "%-52s %-26s %-26s %-20s %s" % ("figure", "bankolt", "floor", "ratio", "goal")


def measured(samples, name, measure):
    """Runs one measurement and keeps its figures. A run that broke (a lost event, a program
    that hung) is tried again, up to three times, so that one hiccup of a loaded machine does
    not end the whole benchmark; the figures of a broken run are never kept."""
    for attempt in range(3):
        try:
            samples.add_all(name, measure())
            return
        except Broken as e:
            print("%s: %s (attempt %d of 3)" % (name, e, attempt + 1), file=sys.stderr)
    raise Broken("%s broke three times" % name)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build-bench", help="the build folder (bench preset)")
    parser.add_argument("--rounds", type=int, default=15, help="rounds of each program, at least 15")
    parser.add_argument("--only", choices=["start", "check", "scan"], action="append",
                        help="run only these parts (all by default)")
    args = parser.parse_args()
    parts = args.only or ["start", "check", "scan"]
    build = os.path.abspath(args.build)
    program = os.path.join(build, "bankolt")
    floor = {name: os.path.join(build, "bench", "bankolt_floor_" + name)
             for name in ("window", "line_edit", "message_box")}
    for binary in [program] + list(floor.values()):
        if not os.access(binary, os.X_OK):
            sys.exit("missing %s: build the bench preset first (make bench)" % binary)

    samples = Samples()
    desktop = Desktop().start()
    try:
        if "start" in parts:
            order = [("bankolt", program), ("window", floor["window"]),
                     ("line_edit", floor["line_edit"])]
            for name, binary in order:  # warm-up: fills the caches, not counted
                measured(Samples(), name, lambda: start_up(desktop, binary))
            for r in range(args.rounds):
                # The order turns each round, so no one program always follows the same other.
                for name, binary in (order if r % 2 == 0 else order[::-1]):
                    measured(samples, name, lambda: start_up(desktop, binary))
                print("start-up: round %d of %d" % (r + 1, args.rounds), file=sys.stderr)
        if "check" in parts:
            order = [("bankolt", program, True), ("message_box", floor["message_box"], False)]
            for case in CASES:
                for name, binary, is_program in order:
                    measured(Samples(), name, lambda: checks(desktop, binary, case, is_program))
                for r in range(args.rounds):
                    for name, binary, is_program in (order if r % 2 == 0 else order[::-1]):
                        measured(samples, name, lambda: checks(desktop, binary, case, is_program))
                    print("checks (%s): round %d of %d" % (case, r + 1, args.rounds),
                          file=sys.stderr)
    finally:
        desktop.stop()
    scan = scan_figures(build, args.rounds) if "scan" in parts else {}

    s = samples.get
    print()
    print("bankolt against bare Qt programs built with the same flags, on Xvfb + openbox with a "
          "session bus.")
    print("Medians [interquartile range] of %d alternating rounds; ratio of medians [quartiles of "
          "the round-by-round ratios]." % args.rounds)
    print(header())
    if "check" in parts:
        for case, what in (("absent", "number not on the list"), ("line1", "match on line 1")):
            for which in ("first", "second"):
                print(row("Enter -> box mapped, %s, %s" % (what, which), s(("bankolt", case, which)),
                          s(("message_box", case, which)), 1.15, "ms"))
        # The memory that counts: held after two checks and their boxes, against the bare
        # window with a line edit after the same two boxes.
        for case, what in (("absent", "not on the list"), ("line1", "match on line 1")):
            print(row("PSS after two checks and boxes, %s" % what, s(("bankolt", case, "pss")),
                      s(("message_box", case, "pss")), 1.15, "MB"))
    if "start" in parts:
        for key, what, goal, unit in (("map", "exec -> main window mapped", 1.15, "ms"),
                                      ("paint", "exec -> first paint", 1.15, "ms"),
                                      # Beside the held figure above, not a goal: the boxes
                                      # and their fonts are not loaded yet.
                                      ("pss", "PSS 1 s after map", None, "MB"),
                                      ("exit", "SIGTERM -> exit", None, "ms")):
            print(row(what + ", vs bare window", s(("bankolt", key)), s(("window", key)), None, unit))
            print(row(what + ", vs window + line edit", s(("bankolt", key)), s(("line_edit", key)),
                      goal, unit))
    if scan:
        print(row("the scan (processor time), vs open+read+memmem", scan.get("NotFoundCheck", []),
                  scan.get("ScanFloor", []), 1.15, "us"))
    print()
    print("The floors end on SIGTERM at once; bankolt runs its exit sequence (the working file is "
          "deleted).")
    print("Load average at the end: %s" % " ".join(open("/proc/loadavg").read().split()[:3]))


if __name__ == "__main__":
    main()
