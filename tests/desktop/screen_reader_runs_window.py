#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A screen reader's client works the running window over AT-SPI.

Usage (on an X display, inside a D-Bus session of its own):
    screen_reader_runs_window.py KVUR

The window is a frame named by its caption. The client finds the three
boxes by their names "a", "b" and "c", types 1, 5 and 6 through their
editable-text interfaces, presses "Дискриминант" and then
"Корень" through their press actions, and hears each result announced the
way Orca takes it: the result showing as a notification that carries the
text, which its text interface gives whole. The focus, given to the window
as a window manager would, stays where the window put it, in the box a.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from at_spi import TIMEOUT, find, press, run

CAPTION = "Программа определения кол-ва корней КВУР"


def focused(application):
    return pyatspi.findDescendant(
        application, lambda o: o is not None and o.getState().contains(pyatspi.STATE_FOCUSED))


def give_focus(process, application):
    """Focuses the window (there is no window manager) and waits for a box to have it."""
    windows = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                              str(process.pid)], check=True, timeout=TIMEOUT,
                             capture_output=True, text=True).stdout.split()
    subprocess.run(["xdotool", "windowfocus", "--sync", windows[0]], check=True, timeout=TIMEOUT)
    deadline = time.monotonic() + TIMEOUT
    while focused(application) is None and time.monotonic() < deadline:
        time.sleep(0.1)


class Announcements:
    """Texts announced as notifications that become showing."""

    def __init__(self):
        self.texts = []
        pyatspi.Registry.registerEventListener(self._heard, "object:state-changed:showing")

    def _heard(self, event):
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            self.texts.append(event.source.name)

    def wait_for(self, text):
        """Runs the event loop until text is announced or the time is up."""
        loop = GLib.MainLoop()
        started = time.monotonic()

        def check():
            if text in self.texts or time.monotonic() - started > TIMEOUT:
                loop.quit()
                return False
            return True

        GLib.timeout_add(50, check)
        loop.run()
        return text in self.texts


def work_window(process, application):
    give_focus(process, application)
    announcements = Announcements()
    for name, text in (("a", "1"), ("b", "5"), ("c", "6")):
        find(application, pyatspi.ROLE_TEXT, name).queryEditableText().setTextContents(text)

    faults = []
    windows = [(w.getRole(), w.name) for w in application]
    if windows != [(pyatspi.ROLE_FRAME, CAPTION)]:
        faults.append(f"the windows are {windows}, not the frame «{CAPTION}»")
    for caption, result in (("Дискриминант", "D=5*5-4*1*6=1"),
                            ("Корень", "Уравнение имеет два корня")):
        press(find(application, pyatspi.ROLE_PUSH_BUTTON, caption))
        if not announcements.wait_for(result):
            faults.append(f"«{caption}» announced {announcements.texts}, not «{result}»")
            continue
        text = find(application, pyatspi.ROLE_NOTIFICATION, result).queryText()
        if text.getText(0, -1) != result:
            faults.append(f"«{caption}»: the text interface gives «{text.getText(0, -1)}»")

    focus = focused(application)
    if focus is None or focus.name != "a":
        faults.append(f"the focus is on {focus}, not in the box a")
    return faults


if __name__ == "__main__":
    sys.exit(run(sys.argv[1], work_window))
