#!/usr/bin/python3
"""The README's two set-up commands as a new user meets them: a clone of the tree in a clean
Debian root that has nothing but debootstrap's minbase and make, where `make run` must get as
far as the program's main window on a display, and the test command must install, configure
and build everything it runs.

    tests/package/clean_clone_test.py [--artifacts DIR] [--cache DIR] [--tree CHECKOUT]

The clone is made from this checkout or the one given (its committed tree, with the changes
not yet committed laid over it), into root's home folder in the root, which only its owner may
enter. The clean root is made once and kept in the cache folder, as is every package apt
downloads there, so that later runs download nothing; every run works on a fresh copy of the
root, in a mount namespace of its own."""

import argparse
import os
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
sys.path.insert(0, HERE)

import checks  # noqa: E402
import drive  # noqa: E402
from debian_root import (CACHE, InstalledProgram, clean_root, enter_own_namespace,  # noqa: E402
                         mounted_system, programs_in, scratch_root)
from desktop import Desktop  # noqa: E402
from util import wait_for  # noqa: E402

# What a new user has before the README's commands: minbase, and make to run them.
ROOT_EXTRAS = ["make"]
CLONE = "/root/bankolt"
NAMESPACE_MARK = "BANKOLT_CLEAN_CLONE_NAMESPACE"
# Generous: the first run downloads every package, and the build has two cores at most (the
# wait stretches it by the suite's time factor too).
RUN_TIMEOUT = 30 * 60
BUILD_TIMEOUT = 60 * 60

ARGS = None
MOUNTS = None
ROOT = None


def clone_into(root):
    """The tree as a new user's clone gets it, with this checkout's uncommitted changes."""
    target = os.path.join(root, CLONE.lstrip("/"))
    subprocess.run(["git", "clone", "--quiet", "--no-hardlinks", ARGS.tree, target], check=True)
    diff = subprocess.run(["git", "-C", ARGS.tree, "diff", "HEAD", "--binary"], check=True,
                          capture_output=True).stdout
    if diff:
        subprocess.run(["git", "-C", target, "apply", "--whitespace=nowarn"], input=diff,
                       check=True)
    os.chmod(os.path.join(root, "root"), 0o700)
    return target


def in_root(command, display=None):
    """A shell command run in the clone inside the root, as its root user, with the
    environment a login there gives."""
    env = {"PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
           "HOME": "/root", "LANG": "C.UTF-8", "TERM": "dumb"}
    if display:
        env["DISPLAY"] = display
    return ["chroot", ROOT, "/bin/sh", "-c", "cd %s && exec %s" % (CLONE, command)], env


def tail(path, lines=40):
    with open(path, "rb") as f:
        f.seek(0, os.SEEK_END)
        f.seek(max(0, f.tell() - 16384))
        return "\n".join(f.read().decode("utf-8", errors="replace").splitlines()[-lines:])


class CleanClone(unittest.TestCase):
    """In order: the program, then the tests' build on top of it."""

    def test_1_make_run_shows_the_window(self):
        # Stopped also when the run is interrupted, which skips a test's cleanups: the buses
        # launch helpers of their own that would outlive it.
        desktop = Desktop(ARGS.artifacts)
        try:
            self.make_run(desktop.start())
        finally:
            desktop.stop()

    def make_run(self, desktop):
        MOUNTS.bind("/tmp/.X11-unix", os.path.join(ROOT, "tmp/.X11-unix"))
        argv, env = in_root("make run", desktop.display)
        began = time.monotonic()
        make = desktop.spawn("make-run", argv, env=env)
        log = os.path.join(desktop.logs, "make-run.log")

        # Until the program runs, or make gives up.
        pids = wait_for(lambda: programs_in(ROOT, "bankolt") or make.poll() is not None,
                        timeout=RUN_TIMEOUT, interval=1.0,
                        what=lambda: "make run to start the program:\n" + tail(log))
        if pids is True:
            self.fail("make run ended (status %d) before the window showed:\n%s"
                      % (make.returncode, tail(log)))
        program = InstalledProgram(desktop, pids[0], os.path.join(ROOT, CLONE.lstrip("/")))
        window = program.main_window(timeout=60)
        print("make run: the window showed after %.0f s" % (time.monotonic() - began),
              file=sys.stderr)
        drive.screenshot(desktop, "clean-clone-make-run")
        self.assertTrue(window.is_viewable(), "the main window is on the screen")
        # Only what the program needs was built: no tests, fuzz targets or benchmarks.
        build = os.path.join(ROOT, CLONE.lstrip("/"), "build")
        for needed in ["bankolt", "help.htm"]:
            self.assertTrue(os.path.exists(os.path.join(build, needed)), needed)
        for extra in ["tests", "fuzz", "bench"]:
            self.assertFalse(os.path.exists(os.path.join(build, extra)),
                             "make run built %s/" % extra)
        desktop.end(make)

    def test_2_test_command_builds(self):
        argv, env = in_root("make test-build")
        log = os.path.join(ARGS.artifacts, "make-test-build.log")
        began = time.monotonic()
        with open(log, "wb") as out:
            done = subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, stdout=out,
                                  stderr=subprocess.STDOUT, timeout=BUILD_TIMEOUT)
        print("make test-build: %.0f s" % (time.monotonic() - began), file=sys.stderr)
        self.assertEqual(done.returncode, 0, "the test command's build failed:\n" + tail(log))
        # The test command itself runs these steps before its tests.
        steps = subprocess.run(in_root("make -n test")[0], env=env, capture_output=True,
                               text=True, check=True).stdout
        self.assertIn("scripts/install-deps.sh test", steps)


def main():
    global ARGS, MOUNTS, ROOT
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--artifacts", default=os.path.join(os.getcwd(), "clean-clone-artifacts"))
    parser.add_argument("--cache", default=CACHE,
                        help="where the clean root and the downloaded packages are kept")
    parser.add_argument("--tree", default=REPO, help="the checkout to clone")
    parser.add_argument("-v", dest="verbosity", action="store_const", const=2, default=1)
    ARGS = parser.parse_args()
    ARGS.artifacts = os.path.abspath(ARGS.artifacts)
    ARGS.tree = os.path.abspath(ARGS.tree)
    outside = enter_own_namespace(NAMESPACE_MARK)
    if outside is not None:
        return outside

    os.makedirs(ARGS.artifacts, exist_ok=True)
    os.makedirs(os.path.join(ARGS.cache, "archives", "partial"), exist_ok=True)
    with scratch_root(clean_root(ARGS.cache, ROOT_EXTRAS), "bankolt-clone-root-") as ROOT:
        clone_into(ROOT)
        with mounted_system(ROOT) as MOUNTS:
            # apt downloads straight into the cache, and finds there what it fetched before.
            MOUNTS.bind(os.path.join(ARGS.cache, "archives"),
                        os.path.join(ROOT, "var/cache/apt/archives"))
            return checks.run(CleanClone, ARGS.verbosity, failfast=True)


if __name__ == "__main__":
    sys.exit(main())
