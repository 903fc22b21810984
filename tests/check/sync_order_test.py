#!/usr/bin/python3
"""The working file survives a power loss: its data is synced before it takes its name, and the
folder is synced after, so the name leads to the old file or to the whole list, never to a short
one. Watched from outside with strace on a program that writes the file as the window does."""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import unittest

WRITER = None
CALLS = re.compile(r'^\d+\s+(fsync|fdatasync|rename|renameat|renameat2|link|linkat)\((.*)$')


class SyncOrder(unittest.TestCase):
    def trace(self, folder):
        log = os.path.join(folder, 'trace')
        target = os.path.join(folder, '1000.bas')
        run = subprocess.run(['strace', '-f', '-y', '-qq', '-o', log,
                              '-e', 'trace=fsync,fdatasync,rename,renameat,renameat2,link,linkat',
                              WRITER, target], capture_output=True, text=True,
                             # A sanitizer build's leak check cannot run under a tracer.
                             env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(log, encoding='utf-8', errors='replace') as f:
            return [m.groups() for m in map(CALLS.match, f) if m], target

    def test_data_then_name_then_folder(self):
        for existing in (False, True):
            with self.subTest(replacing=existing), tempfile.TemporaryDirectory() as folder:
                if existing:
                    with open(os.path.join(folder, '1000.bas'), 'w') as f:
                        f.write('an unmarked file, replaced as a whole')
                calls, target = self.trace(folder)
                names = [name for name, _ in calls]
                self.assertGreaterEqual(len(calls), 3, calls)
                # The data: a sync of the new file (strace -y names it) before anything else.
                self.assertIn(names[0], ('fsync', 'fdatasync'), calls)
                self.assertIn('1000.bas.', calls[0][1], calls)
                # Then the new file takes the name.
                self.assertTrue(names[1].startswith('rename') or names[1].startswith('link'), calls)
                self.assertIn(target, calls[1][1], calls)
                # Then the folder that holds the name.
                self.assertEqual(names[-1], 'fsync', calls)
                self.assertIn('<%s>' % os.path.realpath(folder), calls[-1][1], calls)


if __name__ == '__main__':
    parser = argparse.ArgumentParser()
    parser.add_argument('--writer', required=True)
    args, rest = parser.parse_known_args()
    WRITER = args.writer
    unittest.main(argv=[sys.argv[0]] + rest)
