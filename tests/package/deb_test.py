#!/usr/bin/python3
"""The built .deb as Debian's tools and a careful packager judge it: lintian without a word,
computed dependencies, stripped and hardened program, reproducible dates, the version of the
project.

    tests/package/deb_test.py --deb build/package/bankolt_2.0.0-1_amd64.deb --version 2.0.0
"""

import email.utils
import gzip
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import unittest

import checks

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", ".."))

ARGS = None


def run(*argv, **kw):
    return subprocess.run(list(argv), capture_output=True, text=True, **kw)


class Deb(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="bankolt-deb-")
        cls.tree = os.path.join(cls.tmp.name, "tree")
        subprocess.run(["dpkg-deb", "-x", ARGS.deb, cls.tree], check=True)
        cls.control = os.path.join(cls.tmp.name, "control")
        subprocess.run(["dpkg-deb", "-e", ARGS.deb, cls.control], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def field(self, name):
        return run("dpkg-deb", "-f", ARGS.deb, name).stdout.strip()

    def test_lintian_has_nothing_to_say(self):
        # Errors and warnings are printed; anything printed at all fails, so a new warning is
        # seen even where lintian's exit code would let it pass.
        # Lintian leaves one of its database files in the temporary folder now and then: it
        # writes them in ours, which goes at the end.
        out = run("lintian", "--fail-on", "error,warning", ARGS.deb,
                  env=dict(os.environ, TMPDIR=self.tmp.name))
        said = [line for line in (out.stdout + out.stderr).splitlines()
                if line != "running with root privileges is not recommended!"]  # CI is root
        self.assertEqual((out.returncode, said), (0, []))

    def test_version_is_the_projects(self):
        self.assertEqual(self.field("Version").split("-")[0], ARGS.version)
        self.assertEqual(os.path.basename(ARGS.deb).split("_")[1].split("-")[0], ARGS.version)

    def test_depends_are_computed_from_the_libraries(self):
        depends = [d.strip() for d in self.field("Depends").split(",")]
        names = {re.split(r"[ (]", d)[0] for d in depends}
        # The libraries the program links, libjpeg among them, each with the lowest version the
        # program needs where that is known.
        for library, versioned in [("libc6", True), ("libqt6core6", True), ("libqt6gui6", True),
                                   ("libqt6widgets6", True), ("libjpeg62-turbo", True),
                                   ("libxcb1", False)]:
            with self.subTest(library=library):
                self.assertIn(library, names)
                if versioned:
                    self.assertTrue(any(d.startswith(library + " (>= ") for d in depends),
                                    "%s without a version in %r" % (library, depends))
        needed = run("objdump", "-p", os.path.join(self.tree, "usr/lib/bankolt/bankolt")).stdout
        self.assertTrue(re.search(r"NEEDED\s+libQt6Widgets\.so\.6", needed))
        # libjpeg linked like any other library, so that the package's dependency on it comes
        # from the library scan rather than from a name written by hand.
        self.assertTrue(re.search(r"NEEDED\s+libjpeg\.so\.", needed))

    def test_program_is_stripped_and_hardened(self):
        program = os.path.join(self.tree, "usr/lib/bankolt/bankolt")
        headers = run("readelf", "-W", "-S", "-l", "-d", program).stdout
        self.assertNotIn(".debug_info", headers, "debug information left in the program")
        self.assertNotIn(".symtab", headers, "symbol table left in the program")
        self.assertIn("DYN (Position-Independent Executable file)", headers)
        self.assertIn("GNU_RELRO", headers)
        self.assertRegex(headers, r"\(FLAGS\)\s+BIND_NOW")
        symbols = run("readelf", "-W", "--dyn-syms", program).stdout
        self.assertIn("__stack_chk_fail", symbols)

    def test_changelog_and_checksums_are_there(self):
        changelog = os.path.join(self.tree, "usr/share/doc/bankolt/changelog.Debian.gz")
        with gzip.open(changelog, "rt") as f:
            self.assertTrue(f.readline().startswith("bankolt (%s-" % ARGS.version))
        with open(os.path.join(self.control, "md5sums")) as f:
            listed = {line.split(None, 1)[1].strip() for line in f}
        files = {os.path.relpath(os.path.join(top, n), self.tree)
                 for top, _d, names in os.walk(self.tree) for n in names
                 if not os.path.islink(os.path.join(top, n))}
        self.assertEqual(listed, files)

    def test_file_dates_are_the_changelogs(self):
        # Two builds of one source give the same archive only if no build time leaks in.
        stamp = run("dpkg-parsechangelog", "-l", os.path.join(REPO, "debian/changelog"),
                    "-S", "Date").stdout.strip()
        epoch = int(email.utils.parsedate_to_datetime(stamp).timestamp())
        # Only an entry older than the build shows that the build's own time was kept out.
        self.assertLess(epoch, os.path.getmtime(ARGS.deb))
        path = os.path.join(self.tmp.name, "data.tar")
        with open(path, "wb") as f:
            subprocess.run(["dpkg-deb", "--fsys-tarfile", ARGS.deb], stdout=f, check=True)
        with tarfile.open(path) as archive:
            dates = {m.name: m.mtime for m in archive.getmembers()}
        self.assertEqual([name for name, mtime in dates.items() if mtime > epoch], [],
                         "files dated after the changelog entry")
        # The program was built now, so clamping to the entry's date must have happened.
        self.assertEqual(dates["./usr/lib/bankolt/bankolt"], epoch)


if __name__ == "__main__":
    ARGS = checks.arguments(__doc__, ("--deb", "the built package"),
                            ("--version", "the project's version"))
    sys.exit(checks.run(Deb, ARGS.verbosity))
