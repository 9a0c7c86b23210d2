#!/bin/sh
# kvur's title under other file names. Copies of the program, in a scratch
# folder, are started on the X display; each window carries the title as the
# class of its WM_CLASS and as its icon name, which name the task-bar entry,
# while its title bar keeps the form's caption.
# Usage (on an X display): title_names.sh KVUR
set -eu
program=$1
dir=$(mktemp -d)
running=
trap '[ -z "$running" ] || kill "$running" 2>/dev/null; rm -rf "$dir"' EXIT
caption="Программа определения кол-ва корней КВУР"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# property WINDOW NAME: the value between the quotes, read as UTF-8 (Qt
# writes WM_CLASS in UTF-8 too, though its type says Latin-1).
property() {
    LC_ALL=C.UTF-8 xprop -id "$1" -f "$2" 8u "$2" | sed -n 's/^[^=]*= "\(.*\)"$/\1/p'
}
# check PATH TITLE: PATH is the copy's path inside the scratch folder.
check() {
    mkdir -p "$dir/$(dirname "$1")"
    cp "$program" "$dir/$1"
    # Lower-casing follows the user's locale; C.UTF-8 knows Cyrillic case.
    LC_ALL=C.UTF-8 "$dir/$1" &
    running=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$running" | head -n 1) || true
    if [ -z "$window" ]; then
        fail "$1 showed no window"
    else
        # WM_CLASS(STRING) = "instance", "class"
        class=$(property "$window" WM_CLASS | sed 's/.*", "//')
        [ "$class" = "$2" ] || fail "$1: WM_CLASS class «$class», expected «$2»"
        icon=$(property "$window" _NET_WM_ICON_NAME)
        [ "$icon" = "$2" ] || fail "$1: icon name «$icon», expected «$2»"
        name=$(property "$window" _NET_WM_NAME)
        [ "$name" = "$caption" ] || fail "$1: title bar «$name», expected the caption"
    fi
    kill "$running"
    wait "$running" 2>/dev/null || true
    running=
}
check kvur kvur
check QUAD.EXE Quad
check quad.exe quad
check Solver.new.exe Solver
check Old.Versions/ROOT_FINDER Root_finder
check КВУР.bin Квур
[ "$failures" -eq 0 ] && echo "title_names: 6 copies, every title as expected"
exit "$failures"
