#!/usr/bin/env python3
"""The Windows program as a Windows user meets it, under Wine on Xvfb: the installer run
silently, the program started from its Start-menu shortcut, numbers typed with the keyboard,
the boxes, the clipboard read from the X side, the working file's attributes while the program
runs, its removal at the exit, and an uninstaller that leaves nothing behind.

Wine's own messages are not failures: only what this program does is checked.
Usage: tests/windows/run_e2e_wine.py --build build-windows
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

# The end-to-end suite's polling, with its time factor for a busy machine.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from util import wait_for  # noqa: E402

CAPTION_RESULT = "Результат...."
RESULT_BOX = "^" + CAPTION_RESULT.replace(".", "\\.") + "$"
LISTED = ("аб", "5329119")
NOT_LISTED = ("яя", "12345678")
# FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, which Wine keeps in user.DOSATTRIB; read-only
# is the mode's missing write bits.
HIDDEN_SYSTEM = 0x6

ARGS = None


class Session:
    """An Xvfb display and a Wine prefix of their own, made fresh and removed at the end."""

    def __init__(self, root):
        self.root = root
        self.env = dict(os.environ)
        # No Mono or Gecko downloads, and Wine's menu entries for the shortcut stay out of the
        # host's desktop: the home folder is the session's own too, and so is the temporary
        # folder, where Wine's server keeps its socket folder after it ends.
        self.env.update(WINEPREFIX=os.path.join(root, "prefix"), HOME=root, TMPDIR=root, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
                        LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.env.pop("WAYLAND_DISPLAY", None)
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                                      "-nolisten", "tcp"], pass_fds=[write],
                                     stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.env["DISPLAY"] = ":" + f.readline().strip()
        self.wine = shutil.which("wine64") or "/usr/lib/wine/wine64"
        self.run([self.wine, "wineboot", "--init"], check=False)
        self.wineserver(["-w"])

    def run(self, argv, check=True, **kw):
        return subprocess.run(argv, env=self.env, check=check, capture_output=True, text=True, **kw)

    def wineserver(self, argv):
        server = shutil.which("wineserver") or os.path.join(os.path.dirname(self.wine), "wineserver")
        self.run([server] + argv, check=False)

    def close(self):
        self.wineserver(["-k"])
        self.xvfb.terminate()
        self.xvfb.wait()

    def user_dir(self, *parts):
        users = glob.glob(os.path.join(self.env["WINEPREFIX"], "drive_c", "users", "*", "AppData"))
        users = [u for u in users if "/Public/" not in u]
        assert users, "Wine made no user profile"
        return os.path.join(users[0], *parts)

    def windows(self, name):
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", name], check=False).stdout
        return out.split()

    def window_name(self, wid):
        return self.run(["xdotool", "getwindowname", wid], check=False).stdout.rstrip("\n")

    def keys(self, *names):
        for name in names:
            self.run(["xdotool", "key", "--delay", "60", name])

    def type_text(self, text):
        # Through Windows' own input (see tests/windows/CMakeLists.txt): X key events of
        # Cyrillic letters reach a Qt program under Wine as the first letter typed.
        self.run([self.wine, os.path.join(ARGS.build, "send_keys.exe"), text])

    def clipboard(self):
        result = self.run(["xclip", "-selection", "clipboard", "-o"], check=False, timeout=10)
        return result.stdout if result.returncode == 0 else None

    def offer_clipboard(self, text):
        # xclip stays in the background as the owner until another program takes it.
        subprocess.Popen(["xclip", "-selection", "clipboard", "-i"], env=self.env, stdin=subprocess.PIPE,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).communicate(text.encode())


class InstalledProgram(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        setups = glob.glob(os.path.join(ARGS.build, "package", "bankolt-*-setup.exe"))
        assert len(setups) == 1, "no installer in %s/package (make windows-package)" % ARGS.build
        cls.tmp = tempfile.mkdtemp(prefix="bankolt-wine-")
        cls.s = Session(cls.tmp)
        result = cls.s.run([cls.s.wine, setups[0], "/S"], check=False, timeout=300)
        cls.s.wineserver(["-w"])
        cls.install_code = result.returncode
        cls.folder = cls.s.user_dir("Local", "Programs", "Bankolt")
        cls.shortcut = cls.s.user_dir("Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                                      "Bankolt.lnk")
        cls.working_file = os.path.join(cls.folder, "1000.bas")

    @classmethod
    def tearDownClass(cls):
        cls.s.close()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def start_shortcut(self):
        # start.exe follows the shortcut as Explorer does: its target, in its working folder.
        windows_path = self.s.run([self.s.wine, "winepath", "-w", self.shortcut]).stdout.strip()
        # Not through run(): the program inherits start's output streams (a window program
        # writes nothing there), which would then stay open.
        subprocess.run([self.s.wine, "start", windows_path], env=self.s.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)

    def program_count(self):
        """How many copies of bankolt.exe run in the session's Wine."""
        out = self.s.run(["pgrep", "-f", r"bankolt\.exe"], check=False).stdout
        return len([pid for pid in out.split() if self.in_session(pid)])

    def in_session(self, pid):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                return ("WINEPREFIX=" + self.s.env["WINEPREFIX"]).encode() in f.read().split(b"\0")
        except OSError:
            return False

    def start_from_shortcut(self):
        self.start_shortcut()
        wid = wait_for(lambda: self.s.windows("^Bankolt"), timeout=30, what="the main window")[0]
        wait_for(lambda: os.path.exists(self.working_file), timeout=30, what="the working file")
        self.s.run(["xdotool", "windowactivate", "--sync", wid], check=False)
        return wid

    def wait_box(self):
        return wait_for(lambda: self.s.windows(RESULT_BOX), timeout=30, what="the result box")[0]

    def check_number(self, letters, digits):
        # The digits field takes the focus with the second letter, before the next key is read.
        self.s.type_text(letters + digits)
        self.s.keys("Return")
        box = self.wait_box()
        geometry = self.s.run(["xdotool", "getwindowgeometry", box]).stdout
        self.s.keys("Return")  # the box's OK
        wait_for(lambda: not self.s.windows(RESULT_BOX), timeout=30, what="the box to close")
        return geometry

    def test_install_run_and_uninstall(self):
        self.assertEqual(self.install_code, 0)
        for name in ("bankolt.exe", "bankolt-check.exe", "help.htm", "uninstall.exe",
                     "Qt6Core.dll", os.path.join("platforms", "qwindows.dll")):
            self.assertTrue(os.path.exists(os.path.join(self.folder, name)), name)
        self.assertTrue(os.path.exists(self.shortcut))

        main = self.start_from_shortcut()
        with self.subTest("the working file's marks while the program runs"):
            attribute = self.s.run(["getfattr", "--only-values", "-n", "user.DOSATTRIB",
                                    self.working_file], check=False).stdout.strip("\0\n")
            self.assertTrue(attribute.startswith("0x"), attribute)
            self.assertEqual(int(attribute, 16) & HIDDEN_SYSTEM, HIDDEN_SYSTEM)
            self.assertEqual(os.stat(self.working_file).st_mode & 0o222, 0, "read-only")

        with self.subTest("a listed number"):
            self.s.offer_clipboard("untouched")
            counterfeit = self.check_number(*LISTED)
            self.assertEqual(wait_for(lambda: self.s.clipboard() == "АБ5329119" and "АБ5329119",
                                      timeout=8, what="the number on the clipboard"), "АБ5329119")

        with self.subTest("a number not on the list"):
            self.s.offer_clipboard("untouched")
            self.s.run(["xdotool", "windowactivate", "--sync", main], check=False)
            # After a check the keyboard is on Clear, which readies the fields for the next one.
            self.s.keys("space")
            not_found = self.check_number(*NOT_LISTED)
            self.assertEqual(self.s.clipboard(), "untouched")
            # Two different boxes: the texts differ, and so do their sizes.
            self.assertNotEqual(counterfeit.split("Geometry:")[1], not_found.split("Geometry:")[1])

        with self.subTest("a second start brings the running copy forward"):
            written = os.stat(self.working_file).st_mtime_ns
            self.start_shortcut()
            # The second copy ends once it has told the first; the first keeps its file.
            wait_for(lambda: self.program_count() == 1, timeout=30, what="the second copy to end")
            self.assertEqual(self.s.windows("^Bankolt v"), [main])
            self.assertEqual(os.stat(self.working_file).st_mtime_ns, written)

        with self.subTest("the exit deletes the working file"):
            self.s.run(["xdotool", "windowactivate", "--sync", main], check=False)
            self.s.keys("alt+F4")
            wait_for(lambda: not self.s.windows("^Bankolt"), timeout=30, what="the program to end")
            self.s.wineserver(["-w"])
            self.assertFalse(os.path.exists(self.working_file))

        with self.subTest("the end of the session deletes the working file"):
            self.start_from_shortcut()
            # As Windows ends a session: WM_QUERYENDSESSION, then WM_ENDSESSION to every window.
            self.s.run([self.s.wine, "wineboot", "--end-session"], check=False, timeout=120)
            wait_for(lambda: self.program_count() == 0, timeout=30,
                     what="the program to end with the session")
            self.assertFalse(os.path.exists(self.working_file))

        with self.subTest("the uninstaller leaves nothing"):
            # As the Apps list runs it: the uninstaller copies itself out of the folder, and
            # that copy removes the folder; wineserver -w waits for it.
            self.s.run([self.s.wine, os.path.join(self.folder, "uninstall.exe"), "/S"], check=False,
                       timeout=120)
            self.s.wineserver(["-w"])
            self.assertFalse(os.path.exists(self.shortcut))
            self.assertEqual(sorted(os.listdir(self.folder)) if os.path.exists(self.folder) else [], [])
            with open(os.path.join(self.s.env["WINEPREFIX"], "user.reg"), encoding="utf-8",
                      errors="replace") as f:
                registry = f.read()
            self.assertNotIn("Uninstall\\\\Bankolt", registry)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build-windows")
    ARGS, rest = parser.parse_known_args()
    ARGS.build = os.path.abspath(ARGS.build)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
