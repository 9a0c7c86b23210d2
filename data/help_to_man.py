#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fills a manual page's template with what a program's --help prints, so
that the help text is the one source of the page's synopsis, description,
options and exit status.

Usage: help_to_man.py TEMPLATE OUTPUT COMMAND...
runs COMMAND --help and writes TEMPLATE to OUTPUT with each marker line
replaced by roff made from the help:

    .\\" --help: synopsis      the "Usage:" block, one line for each form
    .\\" --help: description   every other paragraph, in order
    .\\" --help: options       the block of option rows ("  -x, --long ARG  what")
    .\\" --help: exit status   the paragraph "Exit status: 0 done, 1 ..."

Every marker must be in the template, and every part of the help is used.
The help is plain text in paragraphs split by blank lines; a line indented
by two spaces is a row "TERM  DESCRIPTION" (two or more spaces between),
and a deeper indented line below it continues its description:

    "  --batch        answer JSON Lines requests"  ->  .TP / \\fB\\-\\-batch\\fR / answer ...
    "Exit status: 0 done, 2 usage error."           ->  .TP / .B 0 / done  .TP / .B 2 / usage error
"""
import re
import subprocess
import sys

MARKER = re.compile(r'\.\\" --help: (.*)')
ROW = re.compile(r"  (\S.*?)(?: {2,}(.*))?$")


def escaped(text):
    """Plain text as roff: backslashes, minus signs, and no request at a line start."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def styled(text):
    """A synopsis line or an option's term: options bold, metavariables
    (words in capitals) italic, "kvur-cli [--] A" -> \\fBkvur\\-cli\\fR [\\fB\\-\\-\\fR] \\fIA\\fR."""
    pieces, at = [], 0
    for word in re.finditer(r"(?<![\w-])(?:-[\w-]*|[A-Z][A-Z_]*\b|^[\w.-]+)", text):
        pieces.append(escaped(text[at:word.start()]))
        font = "I" if word.group()[0].isupper() else "B"
        pieces.append(f"\\f{font}{escaped(word.group())}\\fR")
        at = word.end()
    pieces.append(escaped(text[at:]))
    return "".join(pieces)


def parsed(block):
    """A paragraph as ("text", line) and ("row", term, description) items."""
    items = []
    for line in block.splitlines():
        row = ROW.match(line)
        if line.startswith("   ") and items and items[-1][0] == "row":
            items[-1][2] = f"{items[-1][2]} {line.strip()}".strip()
        elif row:
            items.append(["row", row.group(1), row.group(2) or ""])
        else:
            items.append(["text", line.strip()])
    return items


def tagged(term, description):
    return f".TP\n{term}\n{escaped(description)}"


def paragraph(items):
    """Running text as one filled paragraph, rows as tagged paragraphs."""
    out, text = [".PP"], []
    for item in items + [["row"]]:
        if item[0] == "text":
            text.append(escaped(item[1]))
            continue
        if text:
            out += ([".PP"] if out[-1] != ".PP" else []) + text
            text = []
        if len(item) > 1:
            out.append(tagged(f"\\fB{escaped(item[1])}\\fR", item[2]))
    return "\n".join(out)


def sections(help_text):
    """Section name -> roff for the help's parts."""
    blocks = [block for block in help_text.split("\n\n") if block.strip()]
    usage = blocks.pop(0)
    if not usage.startswith("Usage:"):
        sys.exit(f"help_to_man: the help does not begin with \"Usage:\": {usage[:80]!r}")
    forms = [line.strip() for line in usage.removeprefix("Usage:").splitlines()]
    parts = {"synopsis": ".nf\n" + "\n".join(styled(form) for form in forms) + "\n.fi",
             "description": [], "options": [], "exit status": []}
    for block in blocks:
        items = parsed(block)
        if block.startswith("Exit status:"):
            statuses = " ".join(block.removeprefix("Exit status:").split()).rstrip(".")
            for status in re.split(r", (?=\d+ )", statuses):
                code, meaning = status.split(" ", 1)
                parts["exit status"].append(tagged(f".B {code}", meaning))
        elif all(item[0] == "row" and item[1].startswith("-") for item in items):
            parts["options"] += [tagged(styled(item[1]), item[2]) for item in items]
        else:
            parts["description"].append(paragraph(items))
    for name in ("description", "options", "exit status"):
        if not parts[name]:
            sys.exit(f"help_to_man: the help has no {name}")
        parts[name] = "\n".join(parts[name])
    return parts


def main(template_file, output_file, *command):
    try:
        help_text = subprocess.run([*command, "--help"], capture_output=True,
                                   encoding="utf-8", check=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit(f"help_to_man: {' '.join(command)} --help: {error}")
    parts = sections(help_text)
    page = []
    with open(template_file, encoding="utf-8") as template:
        for line in template.read().splitlines():
            marker = MARKER.fullmatch(line)
            if marker and marker.group(1) not in parts:
                sys.exit(f"help_to_man: {template_file}: unknown marker {line!r}")
            page.append(parts.pop(marker.group(1)) if marker else line)
    if parts:
        sys.exit(f"help_to_man: {template_file} has no marker for {', '.join(parts)}")
    try:
        with open(output_file, "w", encoding="utf-8") as output:
            output.write("\n".join(page) + "\n")
    except OSError as error:
        sys.exit(f"help_to_man: cannot write {output_file}: {error.strerror}")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: help_to_man.py TEMPLATE OUTPUT COMMAND...")
    main(*sys.argv[1:])
