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
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))

import a11y  # noqa: E402
import checks  # noqa: E402
import base  # noqa: E402
import drive  # noqa: E402
from desktop import Desktop  # noqa: E402
from util import wait_for  # noqa: E402

APP_ID = "org.example.Bankolt"
SUITE = "bookworm"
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
# The clean root


def archive_mirror():
    """The Debian archive this machine's apt uses, read from its sources, so the root comes
    from the same place as everything else here."""
    uris = []
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        with open(path, encoding="utf-8") as f:
            for stanza in re.split(r"\n\s*\n", f.read()):
                fields = dict(re.findall(r"^(\w[\w-]*):\s*(.*)$", stanza, re.M))
                if "deb" in fields.get("Types", "").split() and \
                        SUITE in fields.get("Suites", "").split() and \
                        fields.get("Enabled", "yes") != "no":
                    uris += fields.get("URIs", "").split()
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                for line in f:
                    words = re.sub(r"\[[^]]*\]", "", line.split("#", 1)[0]).split()
                    if len(words) >= 3 and words[0] == "deb" and words[2] == SUITE:
                        uris.append(words[1])
    if not uris:
        raise RuntimeError("no apt source for %s on this machine" % SUITE)
    return uris[0]


def chroot(root, *argv, check=True, capture=False):
    env = {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "LANG": "C.UTF-8",
           "DEBIAN_FRONTEND": "noninteractive"}
    return subprocess.run(["chroot", root] + list(argv), env=env, check=check, text=True,
                          capture_output=capture, stdin=subprocess.DEVNULL)


def apt(root, *args):
    return chroot(root, "apt-get", "-q", "-y", "-o", "DPkg::Lock::Timeout=900", *args)


def minbase_root(cache):
    """The cached root as debootstrap makes it, made first if there is none."""
    root = os.path.join(cache, "%s-minbase" % SUITE)
    stamp = root + ".made"
    if os.path.exists(stamp) and open(stamp).read() == "minbase":
        return root
    shutil.rmtree(root, ignore_errors=True)
    making = root + ".making"
    shutil.rmtree(making, ignore_errors=True)
    os.makedirs(cache, exist_ok=True)
    subprocess.run(["debootstrap", "--variant=minbase", SUITE, making, archive_mirror()],
                   check=True, stdin=subprocess.DEVNULL)
    keep_downloads(making, cache)
    os.rename(making, root)
    with open(stamp, "w") as f:
        f.write("minbase")
    return root


def clean_root(cache, extras=ROOT_EXTRAS):
    """The cached clean root with the given packages added to minbase, made first from the
    cached minbase if there is none."""
    base = minbase_root(cache)
    root = "%s+%s" % (base, "+".join(extras))
    recipe = "minbase + " + " ".join(extras)
    stamp = root + ".made"
    if os.path.exists(stamp) and open(stamp).read() == recipe:
        return root
    shutil.rmtree(root, ignore_errors=True)
    making = root + ".making"
    shutil.rmtree(making, ignore_errors=True)
    subprocess.run(["cp", "-a", "--reflink=auto", base, making], check=True)
    with mounted_system(making):
        apt(making, "update")
        apt(making, "install", "--no-install-recommends", *extras)
    keep_downloads(making, cache)
    os.rename(making, root)
    with open(stamp, "w") as f:
        f.write(recipe)
    return root


def keep_downloads(root, cache):
    """Moves the packages apt fetched into the cache, so the next run downloads them no more."""
    store = os.path.join(cache, "archives")
    os.makedirs(store, exist_ok=True)
    for deb in glob.glob(os.path.join(root, "var/cache/apt/archives/*.deb")):
        shutil.move(deb, os.path.join(store, os.path.basename(deb)))


def fresh_copy(clean, cache):
    root = tempfile.mkdtemp(prefix="bankolt-root-", dir=os.path.dirname(clean))
    subprocess.run(["cp", "-a", "--reflink=auto", clean + "/.", root], check=True)
    for deb in glob.glob(os.path.join(cache, "archives", "*.deb")):
        shutil.copy(deb, os.path.join(root, "var/cache/apt/archives"))
    return root


def mount_points():
    with open("/proc/self/mountinfo") as f:
        return [line.split()[4] for line in f]


class mounted_system:
    """/proc and /dev inside a root, for apt and the program, and whatever else is bound into
    it while it lasts; all unmounted on leaving."""

    def __init__(self, root):
        self.root = root
        self.points = []

    def bind(self, source, target):
        os.makedirs(target, exist_ok=True)
        subprocess.run(["mount", "--rbind", source, target], check=True)
        self.points.append(target)

    def __enter__(self):
        proc = os.path.join(self.root, "proc")
        subprocess.run(["mount", "-t", "proc", "proc", proc], check=True)
        self.points.append(proc)
        self.bind("/dev", os.path.join(self.root, "dev"))
        return self

    def __exit__(self, *exc):
        for point in reversed(self.points):
            subprocess.run(["umount", "-l", point], check=False)


# ---------------------------------------------------------------------------------------------
# The program started from the menu


class InstalledProgram(drive.Program):
    """The program that the menu entry started inside the root: not a child of ours, so it is
    found by its root and name, and watched through /proc."""

    def __init__(self, desktop, pid, cwd):
        super().__init__(desktop, None, cwd)
        self._pid = pid

    @property
    def pid(self):
        return self._pid

    def running(self):
        try:
            with open("/proc/%d/stat" % self._pid) as f:
                return f.read().rsplit(")", 1)[1].split()[0] != "Z"
        except FileNotFoundError:
            return False

    def wait_exit(self, timeout=20):
        wait_for(lambda: not self.running(), timeout=timeout, what="the program to end")

    def kill(self):
        if self.running():
            os.kill(self._pid, signal.SIGKILL)


def programs_in(root, name):
    """Processes running the given program from inside the root."""
    found = []
    real = os.path.realpath(root)
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.readlink("/proc/%s/root" % entry) != real:
                continue
            with open("/proc/%s/comm" % entry) as f:
                if f.read().strip() == name:
                    found.append(int(entry))
        except OSError:
            continue
    return found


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
    parser.add_argument("--cache", default="/var/cache/bankolt-package-test",
                        help="where the clean root and the downloaded packages are kept")
    parser.add_argument("-v", dest="verbosity", action="store_const", const=2, default=1)
    ARGS = parser.parse_args()
    ARGS.deb = os.path.abspath(ARGS.deb)
    ARGS.artifacts = os.path.abspath(ARGS.artifacts)
    if os.geteuid() != 0:
        print("installing into a root needs root", file=sys.stderr)
        return 2

    outside = checks.rerun_in_own_mount_namespace(NAMESPACE_MARK)
    if outside is not None:
        return outside

    os.makedirs(ARGS.artifacts, exist_ok=True)
    clean = clean_root(ARGS.cache)
    ROOT = fresh_copy(clean, ARGS.cache)
    try:
        with mounted_system(ROOT) as MOUNTS:
            code = checks.run(InstalledPackage, ARGS.verbosity, failfast=True)
    finally:
        # Never through a mount that stayed: the host's X sockets were bound in.
        if any(point == ROOT or point.startswith(ROOT + "/") for point in mount_points()):
            print("left %s in place: something is still mounted in it" % ROOT, file=sys.stderr)
        else:
            shutil.rmtree(ROOT, ignore_errors=True)
    return code


if __name__ == "__main__":
    sys.exit(main())
