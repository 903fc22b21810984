"""Presses one button of a running program through AT-SPI, as a screen reader's user does, from
a process of its own. For a desktop whose buses only its own user may use (sway's test user);
it runs as that user, with that desktop's environment.

    press_button.py PID NAME"""

import os
import sys

import a11y


class _Desktop:
    display = os.environ.get("DISPLAY", "")
    bus_address = os.environ["DBUS_SESSION_BUS_ADDRESS"]


def main():
    pid, name = int(sys.argv[1]), sys.argv[2]
    a11y.connect(_Desktop)
    app = a11y.application(pid)
    a11y.press(a11y.find(app, "push button", name))


if __name__ == "__main__":
    main()
