#!/usr/bin/python3
"""The package as a user gets it: installed by apt into a clean Debian root, started from its
menu entry on a private desktop, used, and purged again.

    tests/package/installed_test.py --deb build/package/bankolt_2.0.0-1_amd64.deb \
        [--artifacts DIR] [--cache DIR]

The clean root (debootstrap's minbase, plus gtk-launch) is made once and kept in the cache
folder; every run works on a fresh copy of it. The program inside reaches the test desktop's X
display and buses through bind mounts made in a mount namespace of this run's own, so nothing
stays mounted when the run ends, however it ends."""

import argparse
import glob
import os
import re
import shutil
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))

import a11y  # noqa: E402
import checks  # noqa: E402
import base  # noqa: E402
import drive  # noqa: E402
from debian_root import (CACHE, InstalledProgram, apt, chroot, clean_root, enter_own_namespace,  # noqa: E402
                         keep_downloads, mounted_system, programs_in, scratch_root)
from desktop import Desktop  # noqa: E402
from util import wait_for  # noqa: E402

APP_ID = "org.example.Bankolt"
# What the clean root gets beyond minbase: the launcher a desktop uses for a menu entry.
ROOT_EXTRAS = ["libgtk-3-bin"]
# apt's lists in the cached root are refreshed when older than this.
LISTS_MAX_AGE = 12 * 3600
NAMESPACE_MARK = "BANKOLT_PACKAGE_TEST_NAMESPACE"

ARGS = None
MOUNTS = None        # the mounts inside ROOT
ROOT = None          # the fresh copy of the clean root this run installs into
INSTALLED = []       # the package's paths, as dpkg listed them after the install


# ---------------------------------------------------------------------------------------------
# What the desktop reads of the entry and the window


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, sep, value = line.rstrip("\n").partition("=")
            if sep:
                entry[key] = value
    return entry


def wm_class(window):
    """(instance, class) of a window's WM_CLASS."""
    return tuple(re.findall(r'"([^"]*)"', window.prop("WM_CLASS") or ""))


# ---------------------------------------------------------------------------------------------
# The scenarios, in order: install, use, purge


class InstalledPackage(unittest.TestCase):
    desktop = None

    @classmethod
    def setUpClass(cls):
        deb = os.path.basename(ARGS.deb)
        shutil.copy(ARGS.deb, os.path.join(ROOT, "tmp", deb))
        lists = glob.glob(os.path.join(ROOT, "var/lib/apt/lists/*_Packages"))
        if not lists or time.time() - min(os.path.getmtime(p) for p in lists) > LISTS_MAX_AGE:
            apt(ROOT, "update")
        # As a user installs it, but without the recommended packages: what the program needs
        # to start must be in its Depends.
        apt(ROOT, "install", "--no-install-recommends", "/tmp/" + deb)
        keep_downloads(ROOT, ARGS.cache)
        INSTALLED[:] = chroot(ROOT, "dpkg", "-L", "bankolt", capture=True).stdout.split("\n")
        INSTALLED[:] = [p for p in INSTALLED if p.startswith("/") and p != "/."]

        cls.desktop = Desktop(ARGS.artifacts).start()
        # The desktop's buses, home and recording URL opener live under its own folder; the
        # program inside the root reaches them there, and the X display by its socket.
        MOUNTS.bind(cls.desktop.root, os.path.join(ROOT, cls.desktop.root.lstrip("/")))
        MOUNTS.bind("/tmp/.X11-unix", os.path.join(ROOT, "tmp/.X11-unix"))
        a11y.connect(cls.desktop)

    @classmethod
    def tearDownClass(cls):
        if cls.desktop is not None:
            cls.desktop.stop()

    def launch_from_menu(self, workdir):
        """What a menu does with the entry: gtk-launch by its id, in the user's folder."""
        # The root's own PATH, after the desktop's recording xdg-open.
        env = self.desktop.env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                               PATH=self.desktop.bin_dir + ":/usr/local/sbin:/usr/local/bin:"
                               "/usr/sbin:/usr/bin:/sbin:/bin")
        self.desktop.spawn("gtk-launch", ["/usr/sbin/chroot", ROOT, "/bin/sh", "-c",
                                          "cd %s && exec gtk-launch %s" % (workdir, APP_ID)],
                           env=env)
        pids = wait_for(lambda: programs_in(ROOT, "bankolt"), timeout=30,
                        what="the menu entry to start the installed program")
        self.assertEqual(len(pids), 1, "one program started, not %r" % pids)
        program = InstalledProgram(self.desktop, pids[0], os.path.join(ROOT, workdir.lstrip("/")))
        self.addCleanup(program.kill)
        window = program.main_window(timeout=30)
        run = base.Run(program, window, a11y.application(program.pid, timeout=30))
        wait_for(lambda: a11y.has_state(run.series, "focused"),
                 what="the series field to hold the focus at start")
        return run

    def test_1_installed_with_its_dependencies(self):
        for path in ["/usr/bin/bankolt", "/usr/lib/bankolt/bankolt", "/usr/lib/bankolt/help.htm",
                     "/usr/share/applications/%s.desktop" % APP_ID,
                     "/usr/share/metainfo/%s.metainfo.xml" % APP_ID,
                     "/usr/share/icons/hicolor/64x64/apps/%s.png" % APP_ID,
                     "/usr/share/man/man1/bankolt.1.gz",
                     "/usr/bin/bankolt-check", "/usr/share/man/man1/bankolt-check.1.gz",
                     "/usr/share/man/ru/man1/bankolt-check.1.gz",
                     "/usr/share/doc/bankolt/copyright"]:
            with self.subTest(path=path):
                self.assertIn(path, INSTALLED)
        # Every library the program loads was brought by apt.
        ldd = chroot(ROOT, "ldd", "/usr/lib/bankolt/bankolt", capture=True).stdout
        self.assertNotIn("not found", ldd)

    def test_2_menu_entry_starts_it_and_it_works(self):
        workdir = "/root/scratch"
        os.makedirs(os.path.join(ROOT, workdir.lstrip("/")), exist_ok=True)
        run = self.launch_from_menu(workdir)
        drive.screenshot(self.desktop, "installed-started")

        # Desktops tie the window to its menu entry (name, icon) by the window's class.
        entry = desktop_entry(os.path.join(ROOT, "usr/share/applications/%s.desktop" % APP_ID))
        self.assertEqual(wm_class(run.window)[1:], (entry["StartupWMClass"],),
                         "the window's WM_CLASS and the menu entry's StartupWMClass differ")

        working = run.program.working_file
        self.assertTrue(os.path.isfile(working), "the working file is written at start")

        run.type_number("аб", "5329119")
        drive.keys(self.desktop, "Return")
        box = run.wait_box(base.CAPTION_RESULT)
        self.assertEqual(base.lines(box.text), base.COUNTERFEIT_TEXT)
        drive.screenshot(self.desktop, "installed-counterfeit")
        box.press("OK")
        run.no_box_left()
        wait_for(lambda: drive.clipboard(self.desktop) == "АБ5329119",
                 what="the clipboard to hold the checked number")

        run.click_side_button("Справка")
        opened = wait_for(self.desktop.opened, what="the help command to open a page")
        self.assertEqual(opened, ["file:///usr/lib/bankolt/help.htm"])
        # The page beside the program is the installed help page, reached inside the root.
        with open(os.path.join(ROOT, "usr/lib/bankolt/help.htm"), "rb") as shown, \
                open(os.path.join(REPO, "assets", "help.htm"), "rb") as source:
            self.assertEqual(shown.read(), source.read())

        run.click_side_button("Выход")
        run.program.wait_exit()
        self.assertFalse(os.path.lexists(working), "the working file is deleted at the end")

    def test_3_purge_leaves_nothing_behind(self):
        apt(ROOT, "purge", "bankolt")
        left = []
        for path in INSTALLED:
            inside = os.path.join(ROOT, path.lstrip("/"))
            if os.path.isdir(inside) and not os.path.islink(inside):
                if path.startswith(("/usr/lib/bankolt", "/usr/share/bankolt",
                                    "/usr/share/doc/bankolt")):
                    left.append(path)  # the package's own folders
            elif os.path.lexists(inside):
                left.append(path)
        self.assertEqual(left, [])
        status = chroot(ROOT, "dpkg-query", "-W", "-f", "${Status}", "bankolt",
                        check=False, capture=True).stdout
        self.assertNotIn("installed", status.replace("not-installed", ""))


def main():
    global ARGS, MOUNTS, ROOT
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--deb", required=True, help="the built package")
    parser.add_argument("--artifacts", default=os.path.join(os.getcwd(), "package-artifacts"))
    parser.add_argument("--cache", default=CACHE,
                        help="where the clean root and the downloaded packages are kept")
    parser.add_argument("-v", dest="verbosity", action="store_const", const=2, default=1)
    ARGS = parser.parse_args()
    ARGS.deb = os.path.abspath(ARGS.deb)
    ARGS.artifacts = os.path.abspath(ARGS.artifacts)
    outside = enter_own_namespace(NAMESPACE_MARK)
    if outside is not None:
        return outside

    os.makedirs(ARGS.artifacts, exist_ok=True)
    with scratch_root(clean_root(ARGS.cache, ROOT_EXTRAS), "bankolt-root-") as ROOT:
        # What apt fetched before, so that it downloads nothing again.
        for deb in glob.glob(os.path.join(ARGS.cache, "archives", "*.deb")):
            shutil.copy(deb, os.path.join(ROOT, "var/cache/apt/archives"))
        with mounted_system(ROOT) as MOUNTS:
            return checks.run(InstalledPackage, ARGS.verbosity, failfast=True)


if __name__ == "__main__":
    sys.exit(main())
