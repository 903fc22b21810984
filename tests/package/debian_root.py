"""What the checks in a clean Debian root share: the root itself (debootstrap's minbase with a
few packages, made once and kept in a cache folder), a scratch copy of it for one run, in a
mount namespace of the run's own with /proc and /dev mounted in it, apt and chroot inside it, and
the program as it runs there, found by its root and name."""

import contextlib
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

import checks
import drive  # of tests/e2e, which the checks put on the path
from util import wait_for

SUITE = "bookworm"
CACHE = "/var/cache/bankolt-package-test"  # the default of --cache


def enter_own_namespace(mark):
    """None once this run, as root, is inside a mount namespace of its own (see
    checks.rerun_in_own_mount_namespace); otherwise the exit code to end with."""
    if os.geteuid() != 0:
        print("making and entering a Debian root needs root", file=sys.stderr)
        return 2
    return checks.rerun_in_own_mount_namespace(mark)


@contextlib.contextmanager
def scratch_root(clean, prefix):
    """A fresh copy of the clean root for one run, beside it, removed at the end unless
    something is still mounted in it."""
    root = tempfile.mkdtemp(prefix=prefix, dir=os.path.dirname(clean))
    try:
        subprocess.run(["cp", "-a", "--reflink=auto", clean + "/.", root], check=True)
        yield root
    finally:
        # Never through a mount that stayed: the host's X sockets and folders are bound in.
        if any(point == root or point.startswith(root + "/") for point in mount_points()):
            print("left %s in place: something is still mounted in it" % root, file=sys.stderr)
        else:
            shutil.rmtree(root, ignore_errors=True)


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


def clean_root(cache, extras):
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
# The program started inside a root


class InstalledProgram(drive.Program):
    """The program started inside a root (by its menu entry, by make run): not a child of
    ours, so it is found by its root and name, and watched through /proc."""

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
