# SPDX-License-Identifier: MIT
"""What the screen-reader tests share: starting the window with its
accessibility on, finding it and its controls on the accessibility bus, and
pressing a button as a screen reader does."""
import os
import subprocess
import sys
import time

import pyatspi

TIMEOUT = 20  # seconds for the window to appear, and for each wait


def start(program):
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    return subprocess.Popen([program], env=environment)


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
