// SPDX-License-Identifier: MIT
#pragma once
// kvur-cli's help text, printed by --help. It is also the source of the manual page's synopsis, description, options and
// exit status (data/help_to_man.py, at build time), so this is the one place
// to change them. Its layout is what that script reads: paragraphs split by
// blank lines, "Usage:" first, an option as a row "  --name ARG  what" with
// deeper-indented lines continuing it, and "Exit status: 0 done, 1 ...".
#include <string_view>

namespace kvur::cli {

// A raw string, so line breaks and indentation are printed exactly as they stand, and a
// parenthesis directly followed by a double quote would end it early, which matters when adding
// JSON samples. The text ends with its own line end, and Run appends nothing after it. Several
// statements here repeat rules kept in code and must change with them: the separator's characters
// are those SeparatorFault accepts, status 2 is main's for a UsageError, and a stopped batch
// returns 128 plus the signal's number, so SIGHUP (1) gives 129, SIGINT (2) 130 and SIGTERM (15)
// 143.
inline constexpr std::string_view kUsage =
    R"(Usage: kvur-cli [--separator C] [--roots] [--] A B C
       kvur-cli [--separator C] [--max-request N] [--jobs N] --batch
       kvur-cli --help
       kvur-cli --version

Evaluates the quadratic equation A·x² + B·x + C = 0 in x87 extended
arithmetic: prints the discriminant as a worked expression and, on the next
line, whether the equation has two, one or no real roots.

  --separator C    the decimal separator, one ASCII character that is not
                   a digit, e, E, +, -, a blank or a control character
                   (without it, the locale's)
  --roots          also print the roots, and where the exact decimal
                   coefficients give another kind of roots, a note of it
  --batch          answer JSON Lines requests from standard input
  --max-request N  the longest request --batch reads, in bytes (67108864);
                   a longer line is answered with BadRequest
  --jobs N         answer --batch's requests on N threads, 1 to 1024 (without
                   it, one for each CPU kvur-cli may run on); the answers are
                   the same, in the same order; it runs no more threads than
                   it has CPUs, each holding about 2 MiB
  -j N             the same as --jobs
  --help           print this text
  -h               the same as --help
  --version        print the version
  --               end of options

An argument that starts with "--" and is not an option, word for word
(no abbreviation), is a usage error, as no number starts so; every other
argument is a coefficient, one that starts with "-" too (kvur-cli -1 0 1).

Batch requests, one JSON object a line, each may carry "separator":",":
  {"a":"1","b":"5","c":"6"}      coefficients and D as IEEE bits in hex,
                                 the report and the verdict
  {"parse":"1.5"}                {"value":"3fff:c000000000000000"}
  {"format":"3ff8000000000000"}  {"text":"1.5"}
  {"a":"1","b":"5","c":"6","roots":true}
                                 the same, then "roots" and "exact":
                                 {"kind":K,"x":[...],"bits":[...]}
                                 {"sign":S,"d":D} (K: two, one, complex,
                                 linear, none, all; S: -, 0, +)
A failure answers {"error":CLASS,"message":TEXT}; a line that is no such
request answers {"error":"BadRequest","message":TEXT}. The answers are
written as soon as no more input is ready, so --batch works as a filter
driven a line at a time. SIGTERM, SIGINT or SIGHUP ends it after the
answer under way, on a whole line.

The classes of failure: kvur-cli A B C prints the message on standard
error, a batch answer gives the class as "error" beside it:
  EConvertError  a text that is not a number, in the syntax and with the
                 separator kvur-cli reads
  EOverflow      a value too large for a double: a coefficient, or D
  BadRequest     a batch line that is no request: not JSON, nesting, a
                 value that is no string (but "roots"'s true or false), a
                 key given twice or unknown, or longer than --max-request
  EOutOfMemory   no memory for the request: the web page answers so;
                 kvur-cli stops, "out of memory", with exit status 1

Exit status: 0 done, 1 the evaluation failed or the output or input could
not be written or read (message on standard error), 2 usage error, 129
--batch stopped by SIGHUP, 130 by SIGINT, 143 by SIGTERM.
)";

}  // namespace kvur::cli
