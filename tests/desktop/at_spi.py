# SPDX-License-Identifier: MIT
"""What the screen-reader tests share: starting the window with its
accessibility on, finding it, its controls and its error boxes on the
accessibility bus, typing into a box and pressing a button as a screen
reader does."""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 20  # seconds for the window to appear, and for each wait


def start(program):
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    return subprocess.Popen([program], env=environment)


def run(program, work):
    """Starts program, hands work(process, application) the running program
    and its accessible application, and ends the program; prints each fault
    that work gives. The exit status: 1 with a fault, else 0."""
    process = start(program)
    try:
        faults = work(process, application_of(process))
    finally:
        process.terminate()
        process.wait()
    for fault in faults:
        print("FAIL:", fault, file=sys.stderr)
    return 1 if faults else 0


def application_of(process):
    """The program's accessible application, once it has registered."""
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.get_process_id() == process.pid:
                return application
        time.sleep(0.1)
    sys.exit("the program did not show up on the accessibility bus")


def find(root, role, name):
    found = pyatspi.findDescendant(
        root, lambda o: o is not None and o.getRole() == role and o.name == name)
    if found is None:
        sys.exit(f"no {role.value_nick} named {name!r}")
    return found


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def walk(root):
    """Every object under root, as a reader visits them: name, role, states.
    An object that goes while it is visited (a box closing) is left out."""
    found = []
    for child in root:
        try:
            if child is None:
                continue
            child.name, child.getRole(), child.getState()
            found.append(child)
            found.extend(walk(child))
        except GLib.GError:
            pass
    return found


def boxes(application):
    """The error boxes showing; one that goes while it is looked at is not."""
    shown = []
    for window in application:
        try:
            if (window is not None and window.getRole() == pyatspi.ROLE_ALERT
                    and window.getState().contains(pyatspi.STATE_SHOWING)):
                shown.append(window)
        except GLib.GError:
            pass
    return shown


def message_label(box):
    """The box's one named label, which holds its message, with its text
    interface; or what is wrong, as a text."""
    labels = [o for o in walk(box) if o.getRole() == pyatspi.ROLE_LABEL and o.name]
    if len(labels) != 1:
        return f"labels {[o.name for o in labels]}"
    if "Text" not in labels[0].get_interfaces():
        return f"a message without a text interface: {labels[0].name!r}"
    return labels[0]


def type_into(box, text):
    """Replaces the box's text, as a reader does; what the box then holds."""
    editable = box.queryEditableText()
    editable.deleteText(0, box.queryText().characterCount)
    if text:
        editable.insertText(0, text, len(text))
    return box.queryText().getText(0, -1)


def run_until(ready, timeout=TIMEOUT):
    """Runs the event loop until ready() gives something other than None,
    or timeout seconds have passed; then hands out the events already
    queued. What ready() gave last."""
    loop = GLib.MainLoop()
    started = time.monotonic()
    found = [None]

    def check():
        try:
            found[0] = ready()
        except GLib.GError:  # what it looked at went meanwhile
            found[0] = None
        if found[0] is not None or time.monotonic() - started > timeout:
            loop.quit()
            return False
        return True

    GLib.timeout_add(20, check)
    loop.run()
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)
    return found[0]
