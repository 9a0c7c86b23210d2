#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A screen reader's client works the window case after case, error boxes
among the answers, and the window lives through all of it.

Usage (on an X display, inside a D-Bus session of its own):
    screen_reader_meets_error_boxes.py KVUR [CASES]

For each case, as a screen reader would, it walks the program's tree, types
a, b and c through the boxes' editable-text interfaces (deleting what is
there, inserting the new text, reading it back), presses "Дискриминант" and
then "Корень" by their press actions and reads each answer once the press
has taken: the result through the label's text interface, or the error
box's message through its text interface, after which it presses the
button again beneath the box (it must do nothing), presses the box's OK by
its action and walks the tree again until no box is showing. The cases go round valid triples, overflows,
texts that are no numbers and empty boxes; CASES of them (60 unless given)
must all be answered, each as it should be, and the program must still be
running at the end. Expects the C locale's decimal point.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

from at_spi import TIMEOUT, application_of, boxes, find, message_label, press, start, type_into, walk

# (a, b, c, what «Дискриминант» answers, what «Корень» answers): a label's
# text, or the message of an error box.
OVERFLOW = "Floating point overflow."
EMPTY = "'' is not a valid floating point value."
CASES = [
    ("1", "5", "6", "D=5*5-4*1*6=1", "Уравнение имеет два корня"),
    ("1e300", "1e300", "1e300", OVERFLOW, OVERFLOW),
    ("1", "2", "1", "D=2*2-4*1*1=0", "Уравнение имеет один корень"),
    ("x", "1", "1", "'x' is not a valid floating point value.", "'x' is not a valid floating point value."),
    ("1", "1", "1", "D=1*1-4*1*1=-3", "Уравнение не имеет  корней"),
    ("", "5", "6", EMPTY, EMPTY),
    ("2", "7", "3", "D=7*7-4*2*3=25", "Уравнение имеет два корня"),
    ("1", "1e200", "1", OVERFLOW, OVERFLOW),
    ("0.5", "1", "0.5", "D=1*1-4*0.5*0.5=0", "Уравнение имеет один корень"),
    ("1", "2", "zz", "'zz' is not a valid floating point value.", "'zz' is not a valid floating point value."),
    ("3", "-4", "2", "D=-4*-4-4*3*2=-8", "Уравнение не имеет  корней"),
    ("1", "", "", EMPTY, EMPTY),
    ("1", "-4", "4", "D=-4*-4-4*1*4=0", "Уравнение имеет один корень"),
    ("1e4933", "1", "1", "'1e4933' is not a valid floating point value.",
     "'1e4933' is not a valid floating point value."),
]


def message_of(box):
    """The box's message, read through the text interface of its one named
    label."""
    label = message_label(box)
    if isinstance(label, str):
        return label
    return label.queryText().getText(0, -1)


def close(application, box):
    """Presses the box's OK; whether it has gone."""
    press(find(box, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    gone = wait(lambda: not boxes(application) or None)
    walk(application)
    return gone is not None


def wait(answered):
    """answered()'s first value that is not None, or None after TIMEOUT."""
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        found = answered()
        if found is not None:
            return found
        time.sleep(0.02)
    return None


def answer(application, button, label, expected):
    """What pressing button answers, once it has been pressed: the label's
    text once it is the one expected, or the message of the box that came
    up, which is then closed."""
    press(button)

    def arrived():
        shown = boxes(application)
        if shown:
            return shown[0]
        if button.getState().contains(pyatspi.STATE_PRESSED):
            return None
        text = label.queryText().getText(0, -1)
        return text if text == expected else None

    found = wait(arrived)
    if found is None or isinstance(found, str):
        return found
    message = message_of(found)
    # Pressed again beneath the box, the button does nothing.
    press(button)
    wait(lambda: not button.getState().contains(pyatspi.STATE_PRESSED) or None)
    if len(boxes(application)) != 1:
        return f"a second box over {message!r}"
    return message if close(application, found) else f"a box that stayed: {message!r}"


def drive(application, count):
    """Works count cases; the faults seen."""
    for number in range(count):
        a, b, c, *expected = CASES[number % len(CASES)]
        walk(application)
        for name, text in (("a", a), ("b", b), ("c", c)):
            held = type_into(find(application, pyatspi.ROLE_TEXT, name), text)
            if held != text:
                return [f"case {number}: the box {name} holds {held!r}, not {text!r}"]
        report, verdict = [o for o in walk(application) if o.getRole() == pyatspi.ROLE_NOTIFICATION]
        for caption, label, wanted in (("Дискриминант", report, expected[0]),
                                       ("Корень", verdict, expected[1])):
            given = answer(application, find(application, pyatspi.ROLE_PUSH_BUTTON, caption), label, wanted)
            if given != wanted:
                return [f"case {number} {(a, b, c)}: «{caption}» answered {given!r}, not {wanted!r}"]
    return []


def main(program, count):
    process = start(program)
    try:
        application = application_of(process)
        try:
            faults = drive(application, count)
        except Exception as failure:  # a dead program fails the next call
            faults = [f"the bus failed: {failure}"]
        if process.poll() is not None:
            faults = [f"the program ended with {process.returncode}"] + faults
    finally:
        process.terminate()
        process.wait()
    for fault in faults:
        print("FAIL:", fault, file=sys.stderr)
    if not faults:
        print(f"{count} cases, {2 * count} answers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 60))
