"""bankolt-check as a script or a person uses it: the real binary, real pipes, real files.

Usage: pipe_test.py --binary build/bankolt-check --list assets/1000.bas --version X.Y.Z
"""

import argparse
import json
import os
import re
import select
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sample  # noqa: E402

ARGS = None
TIMEOUT = 60  # generous: the sanitizer build is slow; a hang still ends the test
# The Windows program under Wine (see tests/windows/wine-program.sh): Windows allows no control
# characters in file names.
WINDOWS = "BANKOLT_WINE_PROGRAM" in os.environ


def run(args, stdin=b"", env=None, **kwargs):
    return subprocess.run([ARGS.binary, *args], input=stdin, capture_output=True, timeout=TIMEOUT, env=env,
                          **kwargs)


def lines(output):
    return output.decode("utf-8").splitlines()


class ExitStatus(unittest.TestCase):
    CASES = [
        # arguments, standard input, status, standard output
        (["АБ5329119"], "", 1, ["АБ5329119\tcounterfeit\t1"]),
        (["аб 5329119", "АВ476"], "", 1, ["АБ5329119\tcounterfeit\t1", "АВ476\tnot-found\t"]),
        (["АВ476"], "", 0, ["АВ476\tnot-found\t"]),
        ([], "АВ476\nЖЖ1\n", 0, ["АВ476\tnot-found\t", "ЖЖ1\tnot-found\t"]),
        ([], "", 0, []),
        ([], "\n  \n", 0, []),  # blank lines are not numbers
        ([], "ЯЗ86491\r\nБЗ\r\n", 2, ["ЯЗ86491\tcounterfeit\t284", "БЗ\tinvalid\t"]),  # invalid wins
        (["АВ476", "xyz"], "", 2, ["АВ476\tnot-found\t", "xyz\tinvalid\t"]),
        ([""], "", 2, ["\tinvalid\t"]),
        (["-q", "АВ4766", "АВ476", "ЯЗ86491"], "", 1, ["АВ4766", "ЯЗ86491"]),
        (["--", "АВ4766"], "", 1, ["АВ4766\tcounterfeit\t2"]),
        (["--bogus"], "", 2, []),
        (["-f"], "", 2, []),
        (["--encoding", "koi8-r", "АВ476"], "", 2, []),
        (["--list-encoding=latin1", "АВ476"], "", 2, []),
        (["-f", "/nonexistent/numbers", "АВ476"], "", 2, ["АВ476\tnot-found\t"]),
        (["-f", "/", "АВ476"], "", 2, ["АВ476\tnot-found\t"]),  # a directory cannot be read
        (["--list", "/nonexistent/list", "АВ4766"], "", 2, []),
        (["--list-encoding=utf-8", "АВ4766"], "", 1, ["АВ4766\tcounterfeit\t2"]),  # for --list only
    ]

    def test_status_and_answers(self):
        for args, stdin, status, expected in self.CASES:
            with self.subTest(args=args, stdin=stdin):
                result = run(args, stdin.encode())
                self.assertEqual(result.returncode, status, result.stderr.decode())
                self.assertEqual(lines(result.stdout), expected)
                # Something went wrong exactly when the status says so, and the user is told why.
                self.assertEqual(result.stderr != b"", status == 2, result.stderr.decode())

    def test_help_and_version(self):
        help_text = run(["--help"])
        self.assertEqual(help_text.returncode, 0)
        for status in ("0 ", "1 ", "2 "):
            self.assertIn(status, help_text.stdout.decode())
        version = run(["--version"])
        self.assertEqual((version.returncode, version.stdout.decode()),
                         (0, f"bankolt-check {ARGS.version}\n"))


class InvalidLines(unittest.TestCase):
    def test_each_line_answered_in_order_with_its_reason(self):
        data = "АБ5329119\nxyz\n".encode() + b"\xff\n" + "АВ4766\nАБ12345678901\n".encode()
        data += b"7" * 100000 + b"\nHP9039\n"  # a line far too long, then a number again
        result = run([], data)
        self.assertEqual(result.returncode, 2)
        answers = lines(result.stdout)
        self.assertEqual([a.split("\t")[1] for a in answers],
                         ["counterfeit", "invalid", "invalid", "counterfeit", "invalid", "invalid",
                          "counterfeit"])
        self.assertEqual(answers[2], "\ufffd\tinvalid\t")
        self.assertEqual(answers[6], "НР9039\tcounterfeit\t175")
        errors = lines(result.stderr)
        self.assertEqual(len(errors), 4)
        for line_number, error in zip((2, 3, 5, 6), errors):
            self.assertIn(f":{line_number}:", error)

    def test_json_lines(self):
        result = run(["--json", "аб5329119", "АВ476", "x\"y"])
        records = [json.loads(line) for line in lines(result.stdout)]
        self.assertEqual(records[0], {"number": "АБ5329119", "verdict": "counterfeit", "line": 1})
        self.assertEqual(records[1], {"number": "АВ476", "verdict": "not-found", "line": None})
        self.assertEqual(records[2]["number"], "x\"y")
        self.assertEqual(records[2]["verdict"], "invalid")
        self.assertTrue(records[2]["reason"])
        quiet = run(["--json", "-q", "аб5329119", "АВ476"])
        self.assertEqual([json.loads(line)["number"] for line in lines(quiet.stdout)], ["АБ5329119"])


class Files(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, data):
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_files_and_arguments_in_command_line_order(self):
        first = self.write("first", "ЖЖ1\nАВ4766\n".encode())
        legacy = self.write("legacy", "ав 4766\r\nЖЖ2".encode("cp1251"))
        result = run(["ЖЖ0", "-f", first, "ЖЖ3", "-f", "-"], "ЖЖ4\n".encode())
        self.assertEqual([a.split("\t")[0] for a in lines(result.stdout)],
                         ["ЖЖ0", "ЖЖ1", "АВ4766", "ЖЖ3", "ЖЖ4"])
        result = run(["--encoding", "cp1251", "-f", legacy])
        self.assertEqual(lines(result.stdout), ["АВ4766\tcounterfeit\t2", "ЖЖ2\tnot-found\t"])
        # The same bytes read as UTF-8 are not numbers.
        self.assertEqual(run(["-f", legacy]).returncode, 2)

    def test_another_list(self):
        # Latin look-alikes (as in the built-in list), a trailing TAB, trailing blanks, a line
        # that repeats an earlier one, no line end after the last.
        list_text = "ЖЖ1234\r\nАБ5329119\t\r\nMB4567  \r\nЖЖ1234"
        numbers = ["ЖЖ12345", "АБ53291190", "МВ45678", "АВ4766"]
        expected = ["ЖЖ12345\tcounterfeit\t1", "АБ53291190\tcounterfeit\t2", "МВ45678\tcounterfeit\t3",
                    "АВ4766\tnot-found\t"]  # listed in the built-in list only
        for name, data, option in (
                ("cp1251", list_text.encode("cp1251"), []),
                ("cp1251 given", list_text.encode("cp1251"), ["--list-encoding", "cp1251"]),
                ("utf-8 given", list_text.encode(), ["--list-encoding", "utf-8"]),
                ("utf-8 found", list_text.encode(), []),
                ("utf-8 with a byte-order mark", b"\xef\xbb\xbf" + list_text.encode(), []),
                ("utf-8 with a byte-order mark, given", b"\xef\xbb\xbf" + list_text.encode(),
                 ["--list-encoding=utf-8"])):
            with self.subTest(list=name):
                path = self.write("list", data)
                result = run(["--list", path, *option, *numbers])
                self.assertEqual(lines(result.stdout), expected)
                self.assertEqual(result.returncode, 1, result.stderr.decode())

    def test_built_in_list_from_a_file_in_either_encoding(self):
        with open(ARGS.list, "rb") as f:
            data = f.read()
        numbers = ["АБ5329119", "ЯЗ86491", "ВЕ9875041", "НР9039", "АВ476", "ГС45100170"]
        built_in = run(numbers)
        self.assertEqual(built_in.returncode, 1, built_in.stderr.decode())
        for encoding in ("cp1251", "utf-8"):
            with self.subTest(encoding=encoding):
                path = self.write("list", data.decode("cp1251").encode(encoding))
                result = run(["--list", path, *numbers])
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (1, built_in.stdout, b""))

    def test_same_counterfeits_as_grep(self):
        """On a seeded sample: the counterfeit numbers are the lines grep -F -f finds with the
        list lines as fixed patterns."""
        with open(ARGS.list, "rb") as f:
            patterns = sample.list_patterns(f.read())
        numbers = sample.numbers(20261213, 50000, patterns)
        numbers_path = self.write("numbers", ("\n".join(numbers) + "\n").encode())
        patterns_path = self.write("patterns", ("\n".join(patterns) + "\n").encode())
        ours = run(["-q", "-f", numbers_path])
        grep = subprocess.run(["grep", "-F", "-f", patterns_path, numbers_path], capture_output=True,
                              timeout=TIMEOUT, env={**os.environ, "LC_ALL": "C"})
        self.assertEqual(grep.returncode, 0, grep.stderr.decode())
        self.assertGreater(len(lines(grep.stdout)), 500)
        self.assertEqual(lines(ours.stdout), lines(grep.stdout))
        self.assertEqual(ours.returncode, 1)


class ListRefused(unittest.TestCase):
    """A list that cannot have been read right would answer "not-found", or "counterfeit", for
    everything: it is refused instead, naming the file and the first wrong line."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        with open(ARGS.list, "rb") as f:
            self.built_in = f.read()

    def write(self, data):
        # A name to be shown escaped, where the system allows one.
        path = os.path.join(self.dir.name, "new list.bas" if WINDOWS else "new\x1b[2Jlist.bas")
        with open(path, "wb") as f:
            f.write(data)
        return path

    def refused(self, data, options=(), **kwargs):
        path = self.write(data)
        result = run(["--list", path, *options, "АБ5329119", "ЖЖ1234"], **kwargs)
        self.assertEqual((result.returncode, result.stdout), (2, b""), result.stderr.decode())
        message = result.stderr.decode()
        self.assertEqual(len(message.splitlines()), 1, message)
        self.assertIn("«%s»" % path.replace("\x1b", "\\x1b"), message)
        return message

    def test_lists_that_cannot_be_read_right(self):
        utf8 = self.built_in.decode("cp1251").encode()
        cases = [
            # name, list, options, the line named (None: the list as a whole)
            ("empty", b"", [], None),
            ("line ends only", b"\r\n" * 3, [], 1),
            ("utf-8 declared windows-1251", utf8, ["--list-encoding", "cp1251"], 1),
            ("windows-1251 declared utf-8", self.built_in, ["--list-encoding=utf-8"], 1),
            ("utf-8 with a byte-order mark declared windows-1251", b"\xef\xbb\xbf" + utf8,
             ["--list-encoding=windows-1251"], 1),
            ("binary", b"\x7fELF\x02\x01\x01\x00" + bytes(range(256)) * 40, [], 1),
            ("utf-16", "\ufeffАБ5329119\r\n".encode("utf-16-le"), [], 1),
            ("a stray one-character line", self.built_in + b"\r\n7", [], 285),
            ("a blank line among the numbers", self.built_in.replace(b"\r\n", b"\r\n\r\n", 1), [], 2),
            ("windows-1251 after utf-8", utf8 + "\r\nЖЖ1234".encode("cp1251"), [], 285),
            ("small letters", "АБ5329119\r\nаб1234".encode("cp1251"), [], 2),
            ("three digits", "АБ5329119\r\nАБ123".encode("cp1251"), [], 2),
            ("ten digits", "АБ1234567890".encode("cp1251"), [], 1),
            ("a Latin letter with no Cyrillic twin", "АБ5329119\r\nAD1234".encode("cp1251"), [], 2),
            ("a blank inside", "АБ 5329119".encode("cp1251"), [], 1),
            ("a comment", "# новый список\r\nАБ5329119".encode("cp1251"), [], 1),
        ]
        for name, data, options, line in cases:
            with self.subTest(list=name):
                message = self.refused(data, options)
                if line is None:
                    self.assertNotIn("строка", message)
                else:
                    self.assertIn(", строка %d: " % line, message)

    def test_many_blank_lines_cost_no_memory(self):
        """50 MB of line ends used to be read into 2 GB of empty lines. The peak is measured
        rather than limited: a sanitizer build cannot run under an address-space limit."""
        path = self.write(b"\r\n" * (25 << 20))
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            process = subprocess.Popen([ARGS.binary, "--list", path, "АБ5329119"], stdin=subprocess.DEVNULL,
                                       stdout=out, stderr=err)
            _, status, usage = os.wait4(process.pid, 0)
            process.returncode = os.waitstatus_to_exitcode(status)
            out.seek(0)
            err.seek(0)
            self.assertEqual((process.returncode, out.read()), (2, b""))
            self.assertIn(", строка 1: ", err.read().decode())
        self.assertLess(usage.ru_maxrss, 128 << 10, "peak memory in KiB")

    def test_the_line_is_shown_as_text(self):
        message = self.refused("АБ5329119\r\nАБ12\x1b[2J34\x00\r\n".encode("cp1251"))
        self.assertIn("строка 2: «АБ12\\x1b[2J34\\x00»: ", message)  # whole, past the NUL


class ControlCharacters(unittest.TestCase):
    """Escape sequences in the input must not reach the user's terminal, in the answers or in
    the messages: they could retitle, clear or reprogram it."""

    ATTACK = "АБ\x1b]0;PWNED\x07\x1b[2J1"
    SHOWN = "АБ\\x1b]0;PWNED\\x07\\x1b[2J1"

    def assert_printable(self, output):
        text = output.decode()
        self.assertIsNone(re.search("[\x00-\x08\x0b-\x1f\x7f-\x9f]", text), text)

    def test_answers_and_messages_show_control_characters_escaped(self):
        cases = [
            # arguments, standard input, answer, in the message
            ([], self.ATTACK + "\n", self.SHOWN + "\tinvalid\t", "стандартный ввод:1: «%s»" % self.SHOWN),
            ([self.ATTACK], "", self.SHOWN + "\tinvalid\t", "аргумент 1: «%s»" % self.SHOWN),
            # A NUL does not end the message, nor a C1 control character (U+009B starts an
            # escape sequence on some terminals); a backslash is doubled so that none is taken
            # for an escape.
            ([], "a\x00b\n", "a\\x00b\tinvalid\t", "«a\\x00b»: номер должен"),
            ([], "АБ\u009b2J1\n", "АБ\\u009b2J1\tinvalid\t", "«АБ\\u009b2J1»: после"),
            ([], "АБ\\x1b\n", "АБ\\\\x1b\tinvalid\t", "«АБ\\\\x1b»: после"),
        ]
        for args, stdin, answer, message in cases:
            with self.subTest(args=args, stdin=stdin):
                result = run(args, stdin.encode())
                self.assertEqual(result.returncode, 2)
                self.assertEqual(lines(result.stdout), [answer])
                self.assertIn(message, result.stderr.decode())
                self.assert_printable(result.stdout)
                self.assert_printable(result.stderr)

    def test_file_and_option_names_are_escaped(self):
        for args in (["-f", "/nonexistent/\x1b[2J"], ["--\x1b[2J"], ["--encoding", "\x1b[2J"]):
            with self.subTest(args=args):
                result = run(args)
                self.assertEqual(result.returncode, 2)
                self.assertIn("\\x1b[2J", result.stderr.decode())
                self.assert_printable(result.stderr)

    def test_json_keeps_its_own_escaping(self):
        result = run(["--json", self.ATTACK])
        self.assertEqual(json.loads(result.stdout)["number"], self.ATTACK)
        self.assert_printable(result.stdout)

    def test_byte_order_mark_before_the_first_number(self):
        for stdin, expected in ((b"\xef\xbb\xbf\xd0\x90\xd0\x91" + "5329119\nАВ476\n".encode(),
                                 ["АБ5329119\tcounterfeit\t1", "АВ476\tnot-found\t"]),
                                (b"\xef\xbb\xbf\n" + "АВ476\n".encode(), ["АВ476\tnot-found\t"])):
            with self.subTest(stdin=stdin):
                result = run([], stdin)
                self.assertEqual(lines(result.stdout), expected, result.stderr.decode())
                self.assertEqual(result.stderr, b"")
        # Only at the very start: anywhere else it is part of a line that is not a number.
        result = run([], "АВ476\n\ufeffАБ5329119\n".encode())
        self.assertEqual(result.returncode, 2)


class Options(unittest.TestCase):
    def test_each_wrong_option_says_what_is_wrong(self):
        cases = [
            (["--li", "x"], "двусмысленный параметр «--li»; возможные варианты: «--list» «--list-encoding»"),
            (["--quiet=yes"], "для параметра «--quiet» нельзя использовать аргумент"),
            (["--js=1", "АБ5329119"], "для параметра «--json» нельзя использовать аргумент"),
            (["--bogus"], "неизвестный параметр «--bogus»"),
            (["--bogus=1"], "неизвестный параметр «--bogus»"),
            (["-xq"], "неизвестный параметр «-x»"),
            (["--json", "-qx"], "неизвестный параметр «-x»"),
            (["-q", "-f"], "параметру «-f» нужно значение"),
            (["--list"], "параметру «--list» нужно значение"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = run(args)
                self.assertEqual((result.returncode, result.stdout), (2, b""))
                self.assertEqual(result.stderr.decode().splitlines(),
                                 ["bankolt-check: " + message, "Подробнее: bankolt-check --help"])


class WriteErrors(unittest.TestCase):
    def test_every_write_failure_is_reported(self):
        for args in (["--help"], ["--version"], ["АБ5329119"], ["--json", "АВ476"]):
            for name, open_output in (("full", lambda: open("/dev/full", "wb")),
                                      ("closed", lambda: None)):
                with self.subTest(args=args, output=name):
                    output = open_output()
                    try:
                        result = subprocess.run([ARGS.binary, *args], stdin=subprocess.DEVNULL,
                                                stdout=output if output else subprocess.DEVNULL,
                                                stderr=subprocess.PIPE, timeout=TIMEOUT,
                                                preexec_fn=None if output else lambda: os.close(1))
                    finally:
                        if output:
                            output.close()
                    self.assertEqual(result.returncode, 2)
                    self.assertEqual(len(result.stderr.decode().splitlines()), 1, result.stderr.decode())
                    self.assertIn("bankolt-check: ошибка записи: ", result.stderr.decode())


class Locale(unittest.TestCase):
    """The user's whole locale is taken, so that system errors read right in it, while nothing
    the program reads depends on it."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        # The machine need not have them generated: localedef builds them from the sources of
        # Debian's "locales" package into a folder that LOCPATH points to.
        for source, charmap in (("ru_RU", "UTF-8"), ("ru_RU", "KOI8-R"), ("tr_TR", "ISO-8859-9")):
            name = source + "." + charmap
            built = subprocess.run(["localedef", "-i", source, "-f", charmap,
                                    os.path.join(cls.dir.name, name)],
                                   capture_output=True, text=True, timeout=TIMEOUT)
            if built.returncode != 0:
                raise RuntimeError("localedef could not build %s: %s" % (name, built.stderr))

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def env(self, locale):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("LC_") and k not in ("LANG", "LANGUAGE")}
        return dict(env, LOCPATH=self.dir.name, LC_ALL=locale)

    @unittest.skipIf(WINDOWS, "the Windows C runtime has its error texts in English alone")
    def test_system_errors_in_the_users_language(self):
        # In UTF-8, as everything the program writes, whatever the locale's character set.
        for locale in ("ru_RU.UTF-8", "ru_RU.KOI8-R"):
            with self.subTest(locale=locale):
                result = run(["-f", "/nonexistent/numbers"], env=self.env(locale))
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr.decode(),
                                 "bankolt-check: /nonexistent/numbers: Нет такого файла или каталога\n")

    def test_reading_does_not_depend_on_the_locale(self):
        legacy = "ав 4766\r\nЖЖ2".encode("cp1251")
        numbers = "АБ5329119\nаб 5329119\nMB4657\nАВ476\n".encode()
        for locale in ("C", "ru_RU.UTF-8", "tr_TR.ISO-8859-9"):
            with self.subTest(locale=locale):
                env = self.env(locale)
                # In Turkish the capital of "i" is not "I": the names are compared in ASCII.
                result = run(["--encoding", "WINDOWS-1251"], legacy, env=env)
                self.assertEqual(lines(result.stdout), ["АВ4766\tcounterfeit\t2", "ЖЖ2\tnot-found\t"])
                result = run(["--json"], numbers, env=env)
                self.assertEqual([json.loads(line)["line"] for line in lines(result.stdout)],
                                 [1, 1, 162, None])


class Streaming(unittest.TestCase):
    def read_line(self, stream):
        ready, _, _ = select.select([stream], [], [], TIMEOUT)
        self.assertTrue(ready, "no answer while the input is still open")
        return stream.readline().decode()

    def test_each_answer_comes_before_the_input_ends(self):
        process = subprocess.Popen([ARGS.binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        try:
            for number, answer in (("АБ5329119", "АБ5329119\tcounterfeit\t1\n"),
                                   ("АВ476", "АВ476\tnot-found\t\n"), ("БЗ", "БЗ\tinvalid\t\n")):
                process.stdin.write(number.encode() + b"\n")
                process.stdin.flush()
                self.assertEqual(self.read_line(process.stdout), answer)
            process.stdin.close()
            self.assertEqual(process.wait(TIMEOUT), 2)
        finally:
            process.kill()
            process.wait()
            process.stdout.close()
            process.stderr.close()

    def test_closed_output_ends_the_program(self):
        """The reader goes away (`| head -1`) while much input is left: no crash, no hang."""
        big = tempfile.NamedTemporaryFile()
        big.write("АБ5329119\n".encode() * 500000)
        big.flush()
        for json_output in (False, True):
            with self.subTest(json=json_output):
                process = subprocess.Popen([ARGS.binary, "-f", big.name]
                                           + (["--json"] if json_output else []),
                                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                self.assertTrue(process.stdout.readline())
                process.stdout.close()
                self.assertEqual(process.wait(TIMEOUT), 2)
                self.assertEqual(process.stderr.read(), b"")
                process.stderr.close()
        big.close()


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--list", required=True)
    parser.add_argument("--version", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
