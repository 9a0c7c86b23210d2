#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What a screen reader hears of the page's error box, over AT-SPI.

Usage (on an X display, inside a D-Bus session of its own):
    error_box_over_at_spi.py chromium|firefox URL

The browser opens the page with its accessibility on; the client types
1, 5 and 6 and presses both buttons, so that the report and the verdict
are shown, types x into a and then, twice: presses «Дискриминант» by its
action, presses «Корень» under the open box by its action, types Tab,
Shift+Tab and Escape on the keyboard, and moves the focus to the box c,
which marks the end of what the closing told.

Orca speaks an alert each time it is reported inserted or shown, and the
focus each time it moves, with the dialog it enters (its name and
description), unless the object it was on has left the tree. So the
button stays in the tree while the box is open; from the press to Escape
the one thing told must be the focus on OK, in a dialog named kvur and
described by the message; from Escape to c, the focus back on
«Дискриминант» and then on c, and no text changed anywhere (a form put
back into the tree tells its texts again).
Every wait ends on an event, or fails after at_spi.TIMEOUT seconds.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../desktop"))
from at_spi import TIMEOUT, run_until  # noqa: E402  (the shared helpers)

STARTUP = 60  # seconds for the browser to show the page
MESSAGE = "'x' is not a valid floating point value."
BUTTON = "Дискриминант"


def browser_command(engine, url, profile):
    if engine == "chromium":
        # Root may not run chromium's sandbox; the page is this project's own.
        sandbox = ["--no-sandbox"] if os.getuid() == 0 else []
        return [os.environ.get("KVUR_CHROMIUM", "/usr/bin/chromium"), *sandbox,
                "--force-renderer-accessibility", "--no-first-run", "--no-default-browser-check",
                f"--user-data-dir={profile}", "--window-size=600,700", url]
    return [os.environ.get("KVUR_FIREFOX", "/usr/bin/firefox-esr"), "--no-remote",
            "--profile", profile, url]


def described(accessible):
    """An object as (role, name), or None once it is gone."""
    try:
        return (accessible.getRoleName(), accessible.name)
    except GLib.GError:
        return None


def dialog_of(accessible):
    """The dialog that holds accessible: (role, name, description), or None."""
    found = pyatspi.findAncestor(
        accessible, lambda o: o is not None and o.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT))
    return found and (found.getRoleName(), found.name, found.description)


# What stands for an object in its parent's text: a change of the text by
# these alone is an object put in or taken out (Firefox tells the box so).
EMBEDDED = "\ufffc"


class Told:
    """What the browser tells that a screen reader speaks or that shows a
    change of text: alerts inserted or shown, focus gained, text changed;
    each read as the event comes, so that one from an object gone since is
    still there."""

    def __init__(self):
        self.events = []
        self.focus = None  # the path of the object last told focused
        for kind in ("object:children-changed:add", "object:state-changed:showing",
                     "object:state-changed:focused", "object:text-changed"):
            pyatspi.Registry.registerEventListener(self._heard, kind)

    def _heard(self, event):
        try:
            if event.type.startswith("object:children-changed"):
                child = event.any_data
                if child is not None and child.getRole() == pyatspi.ROLE_ALERT:
                    self.events.append(("alert added", described(child)))
            elif event.type == "object:state-changed:showing":
                if event.detail1 and event.source.getRole() == pyatspi.ROLE_ALERT:
                    self.events.append(("alert shown", described(event.source)))
            elif event.type == "object:state-changed:focused":
                # The focus told again on the object that has it is no
                # news to a reader (Firefox does so when a press under
                # the box sends the focus straight back to OK).
                if event.detail1 and self.focus != event.source.path:
                    self.events.append(("focus", described(event.source)))
                self.focus = event.source.path if event.detail1 else None
            elif event.any_data.strip(EMBEDDED):
                self.events.append((event.type, described(event.source), event.any_data))
        except GLib.GError:
            self.events.append((event.type, None))

    def take(self):
        events, self.events = self.events, []
        return events


def find(root, role, name):
    return pyatspi.findDescendant(root, lambda o: o is not None and o.getRole() == role and o.name == name)


def focused(root, role, name):
    """The object of role and name under root once it has the focus."""
    found = find(root, role, name)
    return found if found is not None and found.getState().contains(pyatspi.STATE_FOCUSED) else None


def page_of(browser):
    """The browser's accessible application, once the page's button is in it."""
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == browser.pid:
            if find(application, pyatspi.ROLE_PUSH_BUTTON, BUTTON) is not None:
                return application
    return None


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "20", *names], check=True)


def type_into(page, name, text):
    """Types text into the box of name on the keyboard, over what it holds."""
    box = find(page, pyatspi.ROLE_ENTRY, name)
    box.queryComponent().grabFocus()
    if run_until(lambda: focused(page, pyatspi.ROLE_ENTRY, name)) is None:
        sys.exit(f"the box {name} takes no focus")
    keys("ctrl+a", "BackSpace")
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)
    if run_until(lambda: True if box.queryText().getText(0, -1) == text else None) is None:
        sys.exit(f"the box {name} does not hold {text!r}")


def press(page, role, name):
    """Presses the control by its first action, as a screen reader does."""
    find(page, role, name).queryAction().doAction(0)


def shown(page, text):
    """True once an object of the page shows text."""
    def holds(accessible):
        try:
            return "Text" in accessible.get_interfaces() and accessible.queryText().getText(0, -1) == text
        except GLib.GError:
            return False
    return True if pyatspi.findDescendant(page, lambda o: o is not None and holds(o)) else None


def hear_box(page, told, round_number):
    """The faults in what the opening and the closing of one box told."""
    where = f"box {round_number}"
    # From the button, as a keyboard user presses it.
    find(page, pyatspi.ROLE_PUSH_BUTTON, BUTTON).queryComponent().grabFocus()
    if run_until(lambda: focused(page, pyatspi.ROLE_PUSH_BUTTON, BUTTON)) is None:
        return [f"{where}: {BUTTON} takes no focus"]
    told.take()
    press(page, pyatspi.ROLE_PUSH_BUTTON, BUTTON)
    ok = run_until(lambda: focused(page, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    if ok is None:
        return [f"{where}: OK never took the focus; told {told.take()}"]
    faults = []
    # A reader whose focus was on a control the tree no longer holds moves
    # to OK without a word (Orca 43).
    if find(page, pyatspi.ROLE_PUSH_BUTTON, BUTTON) is None:
        faults.append(f"{where}: {BUTTON} left the tree as the box opened")
    if dialog_of(ok) != ("dialog", "kvur", MESSAGE):
        faults.append(f"{where}: OK is in {dialog_of(ok)}, not a dialog kvur described by the message")
    # A reader may still press a button under the box by its action: it
    # must do nothing (else its command writes the box's message again).
    if find(page, pyatspi.ROLE_PUSH_BUTTON, "Корень") is not None:
        press(page, pyatspi.ROLE_PUSH_BUTTON, "Корень")
    # The keys come in order: Tab and Shift+Tab are handled before Escape
    # closes the box, and the press above before them.
    keys("Tab", "shift+Tab", "Escape")
    if run_until(lambda: focused(page, pyatspi.ROLE_PUSH_BUTTON, BUTTON)) is None:
        return faults + [f"{where}: the focus did not come back to {BUTTON}; told {told.take()}"]
    opening = told.take()
    # What the box's closing made the browser tell is queued before the
    # focus that comes after it.
    find(page, pyatspi.ROLE_ENTRY, "c").queryComponent().grabFocus()
    if run_until(lambda: focused(page, pyatspi.ROLE_ENTRY, "c")) is None:
        return faults + [f"{where}: the box c takes no focus"]
    closing = told.take()
    expected_opening = [("focus", ("push button", "OK")), ("focus", ("push button", BUTTON))]
    if opening != expected_opening:
        faults.append(f"{where}: opening told {opening}, not only the focus on OK and then back")
    if closing != [("focus", ("entry", "c"))]:
        faults.append(f"{where}: after closing told {closing}, not only the focus on c")
    return faults


def hear_boxes(page):
    type_into(page, "a", "1")
    type_into(page, "b", "5")
    type_into(page, "c", "6")
    # A press before the page's module is loaded does nothing: the button
    # is pressed again each second until the result shows.
    for button, result in ((BUTTON, "D=5*5-4*1*6=1"), ("Корень", "Уравнение имеет два корня")):
        deadline = time.monotonic() + TIMEOUT
        while True:
            press(page, pyatspi.ROLE_PUSH_BUTTON, button)
            if run_until(lambda: shown(page, result), timeout=1) is not None:
                break
            if time.monotonic() > deadline:
                sys.exit(f"the page does not show {result!r}")
    type_into(page, "a", "x")
    told = Told()
    return [fault for round_number in (1, 2) for fault in hear_box(page, told, round_number)]


def main(engine, url):
    profile = tempfile.mkdtemp()
    environment = dict(os.environ, GNOME_ACCESSIBILITY="1")
    browser = subprocess.Popen(browser_command(engine, url, profile), env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        page = run_until(lambda: page_of(browser), timeout=STARTUP)
        if page is None:
            sys.exit(f"{engine} did not show the page on the accessibility bus")
        faults = hear_boxes(page)
    finally:
        browser.terminate()
        browser.wait()
        shutil.rmtree(profile, ignore_errors=True)
    for fault in faults:
        print("FAIL:", fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("chromium", "firefox"):
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
