#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A screen reader hears each error box's message once.

Usage (on an X display, inside a D-Bus session of its own):
    screen_reader_hears_error_box_once.py KVUR

For each case the client types a, b and c, presses «Дискриминант» by its
action, and listens to what the box's message label tells over AT-SPI from
the press until the box has been closed by its OK: one change of its name
and one text inserted, the whole message as its text interface gives it
(also one longer than the box draws), and nothing deleted. A label whose
text is laid out again must not tell its unchanged text as new: a reader
would speak the message once for each. Expects the C locale's decimal
point.
"""
import sys

import pyatspi

from at_spi import boxes, find, message_label, press, run, run_until, type_into

LONG = "1" * 1500 + "x"  # its message is drawn shortened in its middle
# (a, b, c, the box's message)
CASES = [
    ("abc", "1", "1", "'abc' is not a valid floating point value."),
    ("1", "1e200", "1", "Floating point overflow."),
    (LONG, "1", "1", f"'{LONG}' is not a valid floating point value."),
]


class Heard:
    """The label events of the program, each as (source's path, kind, text);
    read from the event alone, so that one from an object gone since is
    still counted."""

    KINDS = ("object:text-changed", "object:property-change:accessible-name")

    def __init__(self):
        self.events = []
        for kind in self.KINDS:
            pyatspi.Registry.registerEventListener(self._heard, kind)

    def _heard(self, event):
        text = event.any_data if isinstance(event.any_data, str) else None
        self.events.append((event.source.path, event.type, text))

    def of(self, path):
        return [(kind, text) for source, kind, text in self.events if source == path]


def hear_box(application, heard, case):
    """The faults in what the message label of case's box told."""
    a, b, c, message = case
    for name, text in (("a", a), ("b", b), ("c", c)):
        if type_into(find(application, pyatspi.ROLE_TEXT, name), text) != text:
            return [f"the box {name} does not hold {text[:20]!r}…"]
    heard.events.clear()
    press(find(application, pyatspi.ROLE_PUSH_BUTTON, "Дискриминант"))
    box = run_until(lambda: (boxes(application) or [None])[0])
    if box is None:
        return [f"no box came up for {message[:40]!r}"]
    label = message_label(box)
    if isinstance(label, str):
        return [label]
    path = label.path
    press(find(box, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    if run_until(lambda: True if not boxes(application) else None) is None:
        return [f"the box of {message[:40]!r} stayed"]
    told = heard.of(path)
    names = [kind for kind, _ in told if kind == "object:property-change:accessible-name"]
    inserted = [text for kind, text in told if kind == "object:text-changed:insert"]
    deleted = [text for kind, text in told if kind == "object:text-changed:delete"]
    faults = []
    if len(names) != 1:
        faults.append(f"{len(names)} name changes")
    if inserted != [message]:
        faults.append(f"inserted {[t[:40] + '…' if t else t for t in inserted]}")
    if deleted:
        faults.append(f"deleted {len(deleted)} times")
    return [f"{message[:40]!r}…: {fault}" for fault in faults]


def hear_boxes(process, application):
    heard = Heard()
    return [fault for case in CASES for fault in hear_box(application, heard, case)]


if __name__ == "__main__":
    sys.exit(run(sys.argv[1], hear_boxes))
