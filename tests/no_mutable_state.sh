#!/bin/sh
# SPDX-License-Identifier: MIT
# The evaluation and the answers keep no state: none of their objects
# defines a variable in a writable section (.data, .bss, their thread-local
# and small-data kin, common symbols). Constants stay in .rodata, and
# vtables and typeinfo in .data.rel.ro, which is read-only once loaded; the
# compiler's DW.ref.* entries, which its exception tables point through,
# are no variable of the program.
#   no_mutable_state.sh NM LIBRARY...
set -eu
nm_tool=$1
shift
status=0
for library in "$@"; do
    # nm on its own, so that its failure (no such library) fails the test
    # under set -e instead of leaving awk an empty input.
    symbols=$("$nm_tool" --defined-only --format=sysv "$library")
    found=$(printf '%s\n' "$symbols" | awk -F'|' '
        { section = $7; gsub(/ /, "", section); class = $3; gsub(/ /, "", class) }
        $1 ~ /^DW\.ref\./ { next }
        class == "C" || (section ~ /^\.(data|bss|tdata|tbss|sdata|sbss)($|\.)/ && section !~ /^\.data\.rel\.ro($|\.)/) {
            name = $1; sub(/ +$/, "", name); print "  " class " " name " in " section
        }')
    if [ -n "$found" ]; then
        echo "$library holds writable objects:"
        echo "$found"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "no writable objects in: $*"
exit "$status"
