"""What the package checks share: their command line and how one check class is run."""

import argparse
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
