#!/bin/sh
# SPDX-License-Identifier: MIT
# kvur's title under other file names. Copies of the program, in a scratch
# folder, are started on the X display; each window carries the title as the
# class of its WM_CLASS and as its icon name, which name the task-bar entry,
# while its title bar keeps the form's caption. The error box of a failed
# command (the boxes empty, «Дискриминант» pressed) is captioned with the
# title and has its class too. An empty title stays empty: Qt's fallback to
# the file name (".hidden") shows nowhere.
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
# writes WM_CLASS in UTF-8 too, though its type says Latin-1); "(not set)"
# when the window has no such property.
property() {
    LC_ALL=C.UTF-8 xprop -id "$1" -f "$2" 8u "$2" | sed -n -e 's/^[^=]*= "\(.*\)"$/\1/p' -e 's/.*not found.*/(not set)/p'
}
# window_class WINDOW: the class, the second name of WM_CLASS(STRING) = "instance", "class".
window_class() { property "$1" WM_CLASS | sed -e 's/.*", "//' -e 's/^(not set)$/(no class)/'; }
# error_box PID MAIN: the window of process PID other than MAIN, once one is shown.
error_box() {
    for _ in $(seq 100); do
        for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
            [ "$w" = "$2" ] || { echo "$w"; return 0; }
        done
        sleep 0.1
    done
    return 1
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
        class=$(window_class "$window")
        [ "$class" = "$2" ] || fail "$1: WM_CLASS class «$class», expected «$2»"
        icon=$(property "$window" _NET_WM_ICON_NAME)
        [ "$icon" = "$2" ] || fail "$1: icon name «$icon», expected «$2»"
        name=$(property "$window" _NET_WM_NAME)
        [ "$name" = "$caption" ] || fail "$1: title bar «$name», expected the caption"
        # From Edit1 to Button1, which reads the three empty boxes.
        xdotool key --delay 50 Tab Tab Tab space
        if box=$(error_box "$running" "$window"); then
            boxName=$(property "$box" _NET_WM_NAME)
            [ "$boxName" = "$2" ] || fail "$1: error box captioned «$boxName», expected «$2»"
            boxClass=$(window_class "$box")
            [ "$boxClass" = "$2" ] || fail "$1: error box's WM_CLASS class «$boxClass», expected «$2»"
        else
            fail "$1 showed no error box"
        fi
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
check .hidden ""
[ "$failures" -eq 0 ] && echo "title_names: 7 copies, every title as expected"
exit "$failures"
