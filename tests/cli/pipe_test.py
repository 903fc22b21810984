"""bankolt-check as a script or a person uses it: the real binary, real pipes, real files.

Usage: pipe_test.py --binary build/bankolt-check --list assets/1000.bas --version X.Y.Z
"""

import argparse
import json
import os
import select
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sample  # noqa: E402

ARGS = None
TIMEOUT = 60  # generous: the sanitizer build is slow; a hang still ends the test


def run(args, stdin=b"", env=None):
    return subprocess.run([ARGS.binary, *args], input=stdin, capture_output=True, timeout=TIMEOUT, env=env)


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
        self.assertEqual((version.returncode, version.stdout.decode()), (0, f"bankolt-check {ARGS.version}\n"))


class InvalidLines(unittest.TestCase):
    def test_each_line_answered_in_order_with_its_reason(self):
        data = "АБ5329119\nxyz\n".encode() + b"\xff\n" + "АВ4766\nАБ12345678901\n".encode()
        data += b"7" * 100000 + b"\nHP9039\n"  # a line far too long, then a number again
        result = run([], data)
        self.assertEqual(result.returncode, 2)
        answers = lines(result.stdout)
        self.assertEqual([a.split("\t")[1] for a in answers],
                         ["counterfeit", "invalid", "invalid", "counterfeit", "invalid", "invalid", "counterfeit"])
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
        self.assertEqual([a.split("\t")[0] for a in lines(result.stdout)], ["ЖЖ0", "ЖЖ1", "АВ4766", "ЖЖ3", "ЖЖ4"])
        result = run(["--encoding", "cp1251", "-f", legacy])
        self.assertEqual(lines(result.stdout), ["АВ4766\tcounterfeit\t2", "ЖЖ2\tnot-found\t"])
        # The same bytes read as UTF-8 are not numbers.
        self.assertEqual(run(["-f", legacy]).returncode, 2)

    def test_another_list(self):
        list_text = "ЖЖ1\r\nАБ5329119\t\r\n\r\nMB4\r\nЖЖ1"
        numbers = ["ЖЖ12", "АБ53291190", "МВ41", "АВ4766"]
        expected = ["ЖЖ12\tcounterfeit\t1", "АБ53291190\tcounterfeit\t2", "МВ41\tcounterfeit\t4",
                    "АВ4766\tnot-found\t"]  # listed in the built-in list only
        for encoding, option in (("cp1251", []), ("utf-8", ["--list-encoding", "utf-8"])):
            with self.subTest(encoding=encoding):
                path = self.write("list-" + encoding, list_text.encode(encoding))
                result = run(["--list", path, *option, *numbers])
                self.assertEqual(lines(result.stdout), expected)
                self.assertEqual(result.returncode, 1)
        empty = self.write("empty", b"")
        self.assertEqual(run(["--list", empty, "АБ5329119"]).returncode, 0)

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


class Streaming(unittest.TestCase):
    def read_line(self, stream):
        ready, _, _ = select.select([stream], [], [], TIMEOUT)
        self.assertTrue(ready, "no answer while the input is still open")
        return stream.readline().decode()

    def test_each_answer_comes_before_the_input_ends(self):
        process = subprocess.Popen([ARGS.binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        try:
            for number, answer in (("АБ5329119", "АБ5329119\tcounterfeit\t1\n"), ("АВ476", "АВ476\tnot-found\t\n"),
                                   ("БЗ", "БЗ\tinvalid\t\n")):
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
                process = subprocess.Popen([ARGS.binary, "-f", big.name] + (["--json"] if json_output else []),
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
