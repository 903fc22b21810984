"""What the package checks share: their command line and how one check class is run."""

import argparse
import os
import subprocess
import sys
import unittest


def arguments(doc, *options):
    """Parses the command line: each option a (flag, help) pair, all required, plus -v."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    for flag, text in options:
        parser.add_argument(flag, required=True, help=text)
    parser.add_argument("-v", dest="verbosity", action="store_const", const=2, default=1)
    return parser.parse_args()


def run(case, verbosity, failfast=False):
    """Runs one check class; the exit code for the test command."""
    suite = unittest.TestLoader().loadTestsFromTestCase(case)
    result = unittest.TextTestRunner(verbosity=verbosity, failfast=failfast).run(suite)
    return 0 if result.wasSuccessful() else 1


def rerun_in_own_mount_namespace(mark):
    """Every mount of a run lives in a mount namespace of its own, gone with the run: outside
    one, runs this script again inside a new one and returns its exit code; inside, None. `mark`
    is the environment variable that tells the two apart."""
    if os.environ.get(mark) == "1":
        return None
    env = dict(os.environ, **{mark: "1"})
    return subprocess.run(["unshare", "--mount", "--propagation", "private",
                           sys.executable] + sys.argv, env=env).returncode
