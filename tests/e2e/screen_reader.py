"""The Orca screen reader on the private desktop, with what it says written to a file.

Speech goes the way it goes for a blind user, Orca -> speech-dispatcher -> an output module,
except that the output module is speech-dispatcher's generic one, set up to append every piece
of text it is asked to say to a file instead of playing it. Orca's own debug log (its
"SPEECH OUTPUT" lines) is kept as a second record for reading after a failure.

Orca refuses to start while another Orca of the same user runs, and its --replace option would
end every Orca of the user: so it is never used, and a clash is reported as such."""

import json
import os
import re
import subprocess
import time

from util import wait_for

# The generic module runs this for every piece of speech, with $DATA replaced by the text in
# shell quoting. Each piece ends with the ASCII record separator and a line end, so pieces that
# hold line ends of their own stay whole.
SEPARATOR = "\036\n"
MODULE = """\
GenericExecuteSynth "printf '%%s\\\\036\\\\n' '$DATA' >> %(said)s"
GenericLanguage "ru" "ru" "utf-8"
AddVoice "ru" "MALE1" "capture"
DefaultVoice "capture"
"""
SPEECHD = """\
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule capture
DefaultLanguage "ru"
# Nothing is played, but a module must be able to open some audio output to start.
AudioOutputMethod "alsa"
AudioALSADevice "null"
LogLevel 3
"""


class ScreenReader:
    """speech-dispatcher, the settings service and Orca, started on a running Desktop and ended
    by stop(), only what was started here."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.dir = os.path.join(desktop.root, "screen-reader")
        self.said_file = os.path.join(self.dir, "said.txt")
        self.socket = os.path.join(self.dir, "speechd.sock")
        self.debug_file = os.path.join(desktop.logs, "orca-debug.log")
        self.procs = []
        config = os.path.join(self.dir, "config")
        self.env = desktop.env(
            XDG_CONFIG_HOME=config,
            XDG_DATA_HOME=os.path.join(self.dir, "data"),
            SPEECHD_ADDRESS="unix_socket:" + self.socket,
            # A Russian desktop: Orca's messages, the role names it reads from the
            # accessibility library and its speech language all follow the locale, which is
            # built for this run alone (see _build_locale).
            LOCPATH=os.path.join(self.dir, "locale"), LANG="ru_RU.UTF-8", LANGUAGE="ru",
            GSETTINGS_BACKEND="dconf",
            # Orca's own Python, not a virtual environment the tests may run from.
            PATH="/usr/bin:/bin")

    def start(self):
        for d in ("config", "data", "locale", os.path.join("speechd", "modules")):
            os.makedirs(os.path.join(self.dir, d), exist_ok=True)
        try:
            self._build_locale()
            self._start_speech()
            self._start_settings_service()
            self._start_orca()
        except BaseException:
            self.stop()
            raise
        return self

    def stop(self):
        for proc in reversed(self.procs):
            self.desktop.end(proc)
        self.procs = []

    def _spawn(self, name, argv, **env):
        proc = self.desktop.spawn(name, argv, env=dict(self.env, **env))
        self.procs.append(proc)
        return proc

    def _build_locale(self):
        # The machine need not have the Russian locale generated; localedef builds it from the
        # sources of Debian's "locales" package into a folder that LOCPATH points to.
        target = os.path.join(self.env["LOCPATH"], "ru_RU.UTF-8")
        out = subprocess.run(["localedef", "-i", "ru_RU", "-f", "UTF-8", target],
                             env=self.desktop.env(), capture_output=True, text=True, timeout=120)
        if out.returncode != 0:
            raise RuntimeError("localedef could not build ru_RU.UTF-8: %s" % out.stderr)

    def _start_speech(self):
        speechd = os.path.join(self.dir, "speechd")
        with open(os.path.join(speechd, "speechd.conf"), "w") as f:
            f.write(SPEECHD)
        with open(os.path.join(speechd, "modules", "capture.conf"), "w") as f:
            f.write(MODULE % {"said": self.said_file})
        open(self.said_file, "w").close()
        proc = self._spawn("speech-dispatcher", [
            "speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", speechd,
            "--communication-method", "unix_socket", "--socket-path", self.socket,
            "--pid-file", os.path.join(self.dir, "speechd.pid"), "--log-level", "3"])
        wait_for(lambda: os.path.exists(self.socket) or proc.poll() is not None, timeout=30,
                 what="speech-dispatcher to open its socket")
        if proc.poll() is not None:
            raise RuntimeError("speech-dispatcher ended at start; see its log")

    def _start_settings_service(self):
        # GSettings writes go through dconf's service on the desktop's private D-Bus, which
        # starts no services by itself, so it is started here.
        self._spawn("dconf-service", ["/usr/libexec/dconf-service"])
        key = ["org.gnome.desktop.a11y.applications", "screen-reader-enabled"]
        wait_for(lambda: self._gsettings("set", *key, "true") is not None and
                 self._gsettings("get", *key) == "true",
                 timeout=30, what="the screen reader to be enabled in GSettings")

    def _gsettings(self, *args):
        """gsettings' output, or None when it failed."""
        out = subprocess.run(["gsettings"] + list(args), env=self.env, capture_output=True,
                             text=True, timeout=30)
        return out.stdout.strip() if out.returncode == 0 else None

    def _start_orca(self):
        # Orca's defaults, but for what a user who explores the window with the mouse turns on:
        # mouse review, and tool tips (a control's hint) spoken with what is under the pointer.
        prefs = os.path.join(self.env["XDG_DATA_HOME"], "orca")
        os.makedirs(prefs, exist_ok=True)
        profile = {"profile": ["Default", "default"], "pronunciations": {}, "keybindings": {},
                   "enableMouseReview": True, "presentToolTips": True}
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            json.dump({"general": {}, "profiles": {"default": profile}, "pronunciations": {},
                       "keybindings": {}}, f)
        proc = self._spawn("orca", ["orca", "--debug", "--debug-file", self.debug_file,
                                    "--enable", "mouse-review"])
        # Orca says its greeting once it listens to the desktop.
        try:
            self.wait_said(lambda text: True, since=0, timeout=60, what="Orca's first words")
        except AssertionError:
            if proc.poll() is not None:
                raise RuntimeError("Orca ended at start (another Orca of this user running?); "
                                   "see logs/orca.log") from None
            raise

    # -- what was said -----------------------------------------------------------------------

    def mark(self):
        """A place in the record; said(since=mark) is what was said after it."""
        return os.path.getsize(self.said_file)

    def pieces(self, since=0):
        with open(self.said_file, "rb") as f:
            f.seek(since)
            data = f.read().decode("utf-8", errors="replace")
        return [p.strip() for p in data.split(SEPARATOR) if p.strip()]

    def said(self, since=0):
        """Everything said since the mark, the pieces joined by blanks, every run of white
        space (line ends of a box's text too) made one blank."""
        return " ".join(" ".join(self.pieces(since)).split())

    def wait_said(self, match, since, timeout=30, what=None):
        """Waits until what was said since the mark satisfies match: a function of the text, a
        string that must occur in it, or a compiled pattern. Returns the text."""
        if isinstance(match, str):
            needle = match
            match = lambda text: needle in text  # noqa: E731
            what = what or repr(needle)
        elif isinstance(match, re.Pattern):
            pattern = match
            match = lambda text: pattern.search(text)  # noqa: E731
            what = what or "/%s/" % pattern.pattern
        text = wait_for(lambda: (lambda t: t if match(t) else None)(self.said(since)),
                        timeout=timeout,
                        what=lambda: "Orca to say %s (it said %r)" % (what, self.said(since)))
        return text

    def settle(self, since, quiet=1.5, timeout=30):
        """Waits until nothing new has been said for `quiet` seconds; returns all said since."""
        last, changed = self.mark(), time.monotonic()
        deadline = changed + timeout
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = self.mark()
            if now != last:
                last, changed = now, time.monotonic()
            elif time.monotonic() - changed >= quiet:
                break
        return self.said(since)
