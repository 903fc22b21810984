#!/usr/bin/python3
"""`cmake --install` into a staging folder, as a packager of another system does it: the layout,
the links the help command relies on, and what a software centre's indexer makes of the tree.

    tests/package/install_tree_test.py --build-dir build --prefix /usr/local
"""

import gzip
import os
import subprocess
import sys
import tempfile
import unittest

import checks
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", ".."))
APP_ID = "org.example.Bankolt"
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]

ARGS = None


class InstallTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="bankolt-install-")
        cls.destdir = os.path.join(cls.tmp.name, "stage")
        env = dict(os.environ, DESTDIR=cls.destdir)
        subprocess.run(["cmake", "--install", ARGS.build_dir, "--prefix", ARGS.prefix],
                       env=env, check=True, stdout=subprocess.DEVNULL)
        cls.prefix = os.path.join(cls.destdir, ARGS.prefix.lstrip("/"))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def test_nothing_lands_outside_the_prefix(self):
        for top, _dirs, files in os.walk(self.destdir):
            for name in files:
                full = os.path.join(top, name)
                self.assertTrue(full.startswith(self.prefix + os.sep), full)

    def test_links_are_relative_and_lead_to_the_program_and_its_page(self):
        # (link, where it must lead): relative links keep working under DESTDIR, in a chroot
        # and wherever the tree is moved.
        for link, target in [("bin/bankolt", "lib/bankolt/bankolt"),
                             ("lib/bankolt/help.htm", "share/bankolt/help.htm")]:
            with self.subTest(link=link):
                self.assertTrue(os.path.islink(self.path(link)), "%s is a link" % link)
                self.assertFalse(os.path.isabs(os.readlink(self.path(link))))
                self.assertEqual(os.path.realpath(self.path(link)),
                                 os.path.realpath(self.path(target)))
        self.assertTrue(os.access(self.path("lib/bankolt/bankolt"), os.X_OK))
        with open(self.path("share/bankolt/help.htm"), "rb") as installed, \
                open(os.path.join(REPO, "assets", "help.htm"), "rb") as source:
            self.assertEqual(installed.read(), source.read())

    def test_icons_in_every_size_of_the_theme(self):
        for size in ICON_SIZES:
            with self.subTest(size=size):
                icon = self.path("share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID))
                with open(icon, "rb") as f:
                    head = f.read(24)
                self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual((int.from_bytes(head[16:20], "big"),
                                  int.from_bytes(head[20:24], "big")), (size, size))

    def test_man_pages_are_compressed_and_read_without_warnings(self):
        # The default pages are English; bankolt-check's messages are Russian, so is its other page.
        for folder, name, heading in [("man1", "bankolt", ".SH NAME"), ("man1", "bankolt-check", ".SH NAME"),
                                      ("ru/man1", "bankolt-check", ".SH ИМЯ")]:
            with self.subTest(page=folder + "/" + name):
                page = self.path("share/man/%s/%s.1.gz" % (folder, name))
                with gzip.open(page, "rt", encoding="utf-8") as f:
                    text = f.read()
                self.assertIn(".TH %s 1" % name.upper(), text.upper())
                self.assertIn(heading, text)
                out = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z",
                                      page], capture_output=True, text=True,
                                     env=dict(os.environ, LC_ALL="C.UTF-8", MANROFFSEQ=""))
                self.assertEqual(out.returncode, 0, out.stderr)
                self.assertEqual(out.stderr, "")

    def test_command_line_checker_is_installed_and_provided(self):
        self.assertTrue(os.access(self.path("bin/bankolt-check"), os.X_OK))
        metainfo = ET.parse(self.path("share/metainfo/%s.metainfo.xml" % APP_ID)).getroot()
        self.assertEqual([b.text for b in metainfo.findall("provides/binary")],
                         ["bankolt", "bankolt-check"])

    def test_software_centre_index_finds_icon_and_entry(self):
        out_dir = os.path.join(self.tmp.name, "compose")
        run = subprocess.run(["appstreamcli", "compose", "--no-color",
                              "--prefix", "/" + ARGS.prefix.strip("/"), "--origin", "bankolt",
                              "--result-root", out_dir, self.destdir],
                             capture_output=True, text=True)
        report = run.stdout + run.stderr
        self.assertEqual(run.returncode, 0, report)
        data = [os.path.join(top, n) for top, _d, names in os.walk(out_dir)
                for n in names if n.endswith(".xml.gz")]
        self.assertEqual(len(data), 1, "one catalogue, not %r\n%s" % (data, report))
        with gzip.open(data[0]) as f:
            catalogue = ET.parse(f).getroot()
        component = catalogue.find("component[id='%s']" % APP_ID)
        self.assertIsNotNone(component, "the component is in the catalogue\n" + report)
        self.assertEqual(component.findtext("launchable"), APP_ID + ".desktop")
        cached = {int(i.get("width")) for i in component.findall("icon[@type='cached']")}
        self.assertTrue(cached and max(cached) >= 64, "cached icons %r\n%s" % (cached, report))
        # A problem the indexer meets (an icon it cannot use, a screenshot, a bad entry) is
        # reported in its output, sometimes with success all the same.
        said = [line for line in report.splitlines()
                if not line.startswith("Processing directory: ")
                and line not in ("Composing metadata...", "Success!")]
        self.assertEqual(said, [], report)


if __name__ == "__main__":
    ARGS = checks.arguments(__doc__, ("--build-dir", "the build folder to install from"),
                            ("--prefix", "the installation prefix"))
    sys.exit(checks.run(InstallTree, ARGS.verbosity))
