#!/bin/sh
# Runs a PowerBASIC tool (the compiler pbwin.exe or the IDE pbedit.exe) through Wine, so that
# Zorvane can use it as its compiler or IDE.
#
# Set-up: put a link to this script beside the Windows program, named like it with "-wine.exe"
# in place of ".exe" (so that Zorvane's "*.exe" dialog lists it), and choose the link in Zorvane:
#     ln -s /usr/share/zorvane/files/pb-wine.sh ~/.wine/drive_c/PBWin10/bin/pbwin-wine.exe
# The link pbwin-wine.exe runs pbwin.exe beside it. WINE names another wine program when set.
#
# The paths in the arguments become Windows paths (winepath -w): a plain path, the folder of
# /I"folder" and the file of "file"/L. Wine hands every argument on as one argument of the
# Windows command line, quoting it where it holds a space, so the quotes around these paths are
# dropped here rather than passed on escaped. Options such as /Q and paths that are Windows
# paths already stay as they are. When winepath cannot convert a path, the wrapper says so on
# standard error and ends with exit status 1 without starting wine.

program="${0%-wine.exe}.exe"
if [ ! -f "$program" ]; then
    echo "pb-wine.sh: no $program beside $0 (see the set-up above)" >&2
    exit 127
fi

# Sets windows to the Windows form of the path $1. A path winepath cannot convert stops the
# wrapper: wine is not started with a path that names nothing.
windows_path() {
    case $1 in
    [A-Za-z]:* | *\\*) windows=$1; return ;;
    /*) unix=$1 ;;
    *) unix=$PWD/$1 ;;
    esac
    if ! windows=$(winepath -w "$unix") || [ -z "$windows" ]; then
        echo "pb-wine.sh: winepath cannot convert $unix to a Windows path" >&2
        exit 1
    fi
}

for arg do
    shift
    case $arg in
    /[Ii]\"*\")
        folder=${arg#??\"}
        windows_path "${folder%\"}"
        set -- "$@" "${arg%"${arg#??}"}$windows"
        ;;
    \"*\"/*)
        # The options follow the last quote-slash: the path may hold quotes and slashes.
        rest=${arg#\"}
        windows_path "${rest%\"/*}"
        set -- "$@" "$windows" "/${rest##*\"/}"
        ;;
    \"*\")
        rest=${arg#\"}
        windows_path "${rest%\"}"
        set -- "$@" "$windows"
        ;;
    /*/* | [!/]*/*)
        windows_path "$arg"
        set -- "$@" "$windows"
        ;;
    *) set -- "$@" "$arg" ;;
    esac
done

exec "${WINE:-wine}" "$program" "$@"
