"""Reading and pressing the program's controls through AT-SPI, as a screen reader does.

pyatspi finds the accessibility bus from DISPLAY and the session bus at import, so connect()
must run once the desktop is up and before anything else touches pyatspi."""

import os

from util import wait_for

pyatspi = None
Atspi = None


def connect(desktop):
    global pyatspi, Atspi
    os.environ["DISPLAY"] = desktop.display
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = desktop.bus_address
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    # XWayland's, where a Wayland session has one (a desktop given only by its addresses
    # leaves the environment's own).
    xauthority = getattr(desktop, "base_env", {}).get("XAUTHORITY")
    if xauthority:
        os.environ["XAUTHORITY"] = xauthority
    import pyatspi as _pyatspi
    from gi.repository import Atspi as _Atspi
    pyatspi, Atspi = _pyatspi, _Atspi


def application(pid, timeout=20):
    """The program's accessible application object, found by its process id."""
    def probe():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                # The program's tree changes under our feet; never answer from a cache.
                Atspi.Accessible.set_cache_mask(app, Atspi.Cache.NONE)
                return app
        return None
    return wait_for(probe, timeout=timeout, what="the program on the accessibility bus")


def role(acc):
    return acc.getRoleName()


def name(acc):
    return (acc.name or "").strip()


def descendants(root, depth=None):
    """root and everything below it, down to `depth` levels (all when None)."""
    stack = [(root, 0)]
    while stack:
        acc, level = stack.pop()
        if acc is None:
            continue
        yield acc
        if depth is not None and level >= depth:
            continue
        try:
            children = list(acc)
        except Exception:  # noqa: BLE001 - a child may vanish while we walk
            children = []
        stack.extend((child, level + 1) for child in reversed(children))


def find_all(root, role_name=None, name_is=None, showing=None, depth=None):
    found = []
    for acc in descendants(root, depth):
        try:
            if role_name is not None and role(acc) != role_name:
                continue
            if name_is is not None and name(acc) != name_is:
                continue
            if showing is not None and has_state(acc, "showing") != showing:
                continue
        except Exception:  # noqa: BLE001
            continue
        found.append(acc)
    return found


def find(root, role_name=None, name_is=None, timeout=20, showing=None, depth=None):
    """The one accessible with that role and (stripped) name, waited for."""
    def probe():
        hits = find_all(root, role_name, name_is, showing, depth)
        return hits[0] if len(hits) == 1 else None
    return wait_for(probe, timeout=timeout,
                    what="one %s named %r" % (role_name or "object", name_is))


def has_state(acc, state_name):
    state = getattr(pyatspi, "STATE_" + state_name.upper().replace(" ", "_"))
    return acc.getState().contains(state)


def states(acc):
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def text(acc):
    """The whole text of an edit field (or a label's text when it offers one)."""
    t = acc.queryText()
    return t.getText(0, t.characterCount)


def set_text(acc, value):
    """Replaces the text through the EditableText interface (no key filter sees it)."""
    acc.queryEditableText().setTextContents(value)


def value(acc):
    return acc.queryValue().currentValue


def press(acc):
    """Runs the control's default action (a button's press) through the Action interface."""
    action = acc.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    for wanted in ("press", "click", "activate"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    raise AssertionError("%s %r offers no press action (only %s)" % (role(acc), name(acc), names))


def extents(acc):
    """(x, y, width, height) on the screen, as the program itself believes them."""
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def focus(acc):
    acc.queryComponent().grabFocus()


def focused(root):
    """The object that holds the keyboard focus, or None."""
    for acc in descendants(root):
        try:
            if has_state(acc, "focused"):
                return acc
        except Exception:  # noqa: BLE001
            continue
    return None


def boxes(app):
    """The message boxes the program shows now: top-level alerts and dialogs."""
    out = []
    for child in app:
        try:
            if child is not None and role(child) in ("alert", "dialog") and \
                    has_state(child, "showing"):
                out.append(child)
        except Exception:  # noqa: BLE001
            continue
    return out


class Box:
    """A message box read over AT-SPI: caption, text lines and buttons."""

    def __init__(self, acc):
        self.acc = acc
        self.caption = acc.name or ""
        labels = [a for a in descendants(acc) if role(a) == "label" and a.name]
        self.text = "\n".join(a.name for a in labels)
        self.buttons = {name(b): b for b in find_all(acc, "push button")}

    def press(self, button):
        if button not in self.buttons:
            raise AssertionError("the box %r has no button %r (only %s)"
                                 % (self.caption, button, sorted(self.buttons)))
        press(self.buttons[button])


def wait_box(app, timeout=20):
    found = wait_for(lambda: boxes(app), timeout=timeout, what="a message box of the program")
    return Box(found[0])
