#!/usr/bin/python3
"""The window program asked from a terminal: --help and --version answer and end, a wrong
option or an argument is an error that opens no window, and without a display one plain line
says so. None of these needs a display, so none is given."""
import argparse
import os
import subprocess
import sys
import tempfile
import unittest

BINARY = None


def run(*args, **env):
    clean = {k: v for k, v in os.environ.items()
             if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR")}
    clean.update(LANG="C.UTF-8")
    clean.update(env)
    with tempfile.TemporaryDirectory() as folder:
        result = subprocess.run([BINARY, *args], env=clean, cwd=folder, capture_output=True,
                                timeout=60)
        # Nothing of the window's start-up ran: no working file, no temporary.
        assert os.listdir(folder) == [], os.listdir(folder)
    return result.returncode, result.stdout.decode(), result.stderr.decode()


class CommandLine(unittest.TestCase):
    def test_help_is_russian_and_ends_the_program(self):
        for option in ("--help", "-h"):
            with self.subTest(option):
                code, out, err = run(option)
                self.assertEqual((code, err), (0, ""))
                self.assertTrue(out.startswith("Использование: "), out)
                self.assertIn("Проверяет номер купюры", out)
                self.assertIn("--version", out)

    def test_version_names_the_program_and_its_version(self):
        code, out, err = run("--version")
        self.assertEqual((code, out, err), (0, "bankolt 2.0.0\n", ""))

    def test_wrong_options_and_arguments_are_errors(self):
        for args in (["--bogus"], ["-x"], ["notes.txt"]):
            with self.subTest(args):
                code, out, err = run(*args)
                self.assertEqual((code, out), (2, ""))
                self.assertTrue(err.startswith("bankolt: "), err)
                self.assertEqual(err.count("\n"), 1, err)

    def test_without_a_display_one_line_says_so(self):
        for env in ({}, {"DISPLAY": ":999"},
                    {"WAYLAND_DISPLAY": "wayland-77", "XDG_RUNTIME_DIR": "/nonexistent"}):
            with self.subTest(env):
                code, out, err = run(**env)
                self.assertEqual((code, out), (1, ""))
                self.assertEqual(err, "bankolt: не найден дисплей: "
                                      "программе нужен рабочий стол (X11 или Wayland).\n")

    def test_help_to_a_full_disk_is_a_write_error(self):
        with open("/dev/full", "w") as full:
            result = subprocess.run([BINARY, "--help"], stdout=full, stderr=subprocess.PIPE, timeout=60)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.decode(), "bankolt: ошибка записи\n")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    args, rest = parser.parse_known_args()
    BINARY = args.binary
    unittest.main(argv=[sys.argv[0]] + rest)
