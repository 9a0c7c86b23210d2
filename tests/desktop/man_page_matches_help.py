#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""kvur-cli's manual page says what `kvur-cli --help` says.

Usage: man_page_matches_help.py KVUR_CLI MAN_PAGE

The page is written from the help (data/help_to_man.py); this reads it back
as groff draws it. The page may say more, but each part of the help must be
found in it: every synopsis line, every prose paragraph, every option with
its description (and no option that the help lacks), every row of the
other tables with its description, every JSON request and answer, every
exit status with its meaning. The page must also render
without a warning from groff.
"""
import re
import subprocess
import sys


def normalized(text):
    """Text as groff draws it for a terminal, made comparable with plain text."""
    text = text.replace("\u2010", "-").replace("\u2212", "-")
    text = text.replace("\u2018", "'").replace("\u2019", "'")
    return " ".join(text.split())


def rendered(man_page):
    """The page as plain text on one very wide line per paragraph. groff
    reads it on its standard input: given a file name, it would repeat the
    name to troff, which warns about every letter beyond ASCII in it."""
    with open(man_page, "rb") as page:
        run = subprocess.run(
            ["groff", "-k", "-man", "-Tutf8", "-rLL=1000n", "-P-cbou", "-ww"],
            stdin=page, capture_output=True, text=True, check=True)
    if run.stderr:
        sys.exit(f"groff warns about {man_page}:\n{run.stderr}")
    return run.stdout


def sections(page):
    """Section name → its lines, for the page's headings at column 0."""
    found, name = {}, None
    for line in page.splitlines():
        if re.fullmatch(r"[A-Z][A-Z ]*", line):
            name = line
            found[name] = []
        elif name:
            found[name].append(line)
    return found


def option_entries(lines):
    """Tagged paragraphs of OPTIONS: each starts at the section's indent."""
    entries = []
    for line in lines:
        if re.match(r" {7}\S", line):
            entries.append(line.strip())
        elif line.strip() and entries:
            entries[-1] += " " + line.strip()
    return [normalized(entry) for entry in entries]


def help_rows(blocks):
    """(term, description) of every row of the help's tables: a line
    "  TERM  what" begins a row, deeper indented lines below it continue
    it."""
    rows, last = [], None
    for block in blocks:
        last = None
        for line in block.splitlines():
            row = re.match(r"  (\S.*?) {2,}(\S.*)", line)
            if line.startswith("   ") and last is not None:
                last[1] += " " + line
            elif row:
                last = [row.group(1), row.group(2)]
                rows.append(last)
            else:
                last = None
    return [(term, normalized(description)) for term, description in rows]


def help_options(blocks):
    """The rows of the help's option table: those whose term is an option."""
    return [(term, description) for term, description in help_rows(blocks) if term.startswith("-")]


def main(kvur_cli, man_page):
    help_text = subprocess.run([kvur_cli, "--help"], capture_output=True, text=True,
                               check=True).stdout
    page = rendered(man_page)
    part = sections(page)
    whole = normalized(page)
    faults = []

    def expect(found, what):
        if not found:
            faults.append(what)

    blocks = [block for block in help_text.split("\n\n") if block.strip()]
    usage, prose = blocks[0], blocks[1:]

    synopsis = {normalized(line) for line in part["SYNOPSIS"] if line.strip()}
    usage_lines = [normalized(line) for line in usage.removeprefix("Usage:").splitlines()]
    for line in usage_lines:
        expect(line in synopsis, f"synopsis line {line!r}")
    expect(len(synopsis) == len(usage_lines), "no synopsis line beyond the help's")

    entries = option_entries(part["OPTIONS"])
    for term, description in help_options(prose):
        entry = [e for e in entries if re.match(re.escape(term) + r"( |$)", e)]
        expect(len(entry) == 1 and entry[0][len(term):].strip().startswith(description),
               f"option {term!r} described as {description!r}")
    expect(len(entries) == len(help_options(prose)), "no option beyond the help's")

    # The other tables (the batch requests, the classes of failure): each
    # row's term followed by its description.
    for term, description in help_rows(prose):
        if not term.startswith("-"):
            expect(normalized(f"{term} {description}") in whole, f"row {term!r} with {description!r}")

    for block in prose:
        tabular = any(line.startswith("  ") for line in block.splitlines())
        if tabular or block.startswith("Exit status:"):
            continue
        expect(normalized(block) in whole, f"paragraph {normalized(block)!r}")

    for request in re.findall(r"\{[^}]*\}|\"separator\":\",\"", help_text):
        expect(request in whole, f"JSON {request!r}")

    exits = normalized(" ".join(part["EXIT STATUS"]))
    statuses = re.search(r"Exit status: (.*)\.", normalized(help_text)).group(1)
    for status in re.split(r", (?=\d+ )", statuses):
        expect(status in exits, f"exit status {status!r}")

    for fault in faults:
        print(f"{man_page} lacks what --help says: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
