#!/usr/bin/python3
"""Takes the README's picture of the program: the real main window on a private X desktop (the
end-to-end suite's), with a number typed as a cashier types it, cut to the window and reduced
to a small palette.

    scripts/screenshot.py [--binary build/bankolt] [--output docs/screenshot.png]

Needs the test list of scripts/install-deps.sh (Xvfb, openbox, xdotool, AT-SPI, ImageMagick)."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))

import a11y  # noqa: E402
import base  # noqa: E402
import drive  # noqa: E402
from desktop import Desktop  # noqa: E402
from util import wait_for  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(REPO, "build", "bankolt"))
    parser.add_argument("--output", default=os.path.join(REPO, "docs", "screenshot.png"))
    parser.add_argument("--series", default="аб")
    parser.add_argument("--digits", default="5329119")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="bankolt-screenshot-")
    desktop = Desktop(os.path.join(work, "artifacts"))
    try:
        desktop.start()
        a11y.connect(desktop)
        program = drive.Program(desktop, os.path.abspath(args.binary)).start()
        window = program.main_window(timeout=30)
        run = base.Run(program, window, a11y.application(program.pid, timeout=30))
        wait_for(lambda: a11y.has_state(run.series, "focused"),
                 what="the series field to hold the focus at start")
        run.type_number(args.series, args.digits)
        # The picture once the typed digits are drawn: the OK button turns on with them.
        wait_for(lambda: a11y.has_state(run.ok, "enabled"), what="OK to turn on")
        raw = os.path.join(work, "window.png")
        desktop.run(["import", "-window", window.id, raw], timeout=60)
        os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
        # The skin's few flat colours and the pictures keep well in a palette of 128.
        subprocess.run(["convert", raw, "-strip", "-colors", "128", "PNG8:" + args.output],
                       check=True)
        program.kill()
    finally:
        desktop.stop()
        shutil.rmtree(work, ignore_errors=True)
    print(args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
