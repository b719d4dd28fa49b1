#!/usr/bin/env python3
"""Fails when an include points up the layering.

The stand-in libraries under platform/ and the command modules under modules/ sit
below the program and may include only each other and shared/; the headless core never includes the window or the
composition root. Run with the tree's root folder as the only argument."""
import pathlib
import re
import sys

PROGRAM_FOLDERS = ("app", "services", "documents", "database", "profiles", "hostservices",
                   "mainwindow", "sysvars", "input", "customisation", "addon_api", "automation")
CORE_FOLDERS = ("sysvars", "database", "documents", "profiles", "services", "hostservices", "input")
GUI_AND_ROOT = ("mainwindow", "app")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".inc", ".def"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def forbidden_targets(relative: pathlib.PurePosixPath):
    top = relative.parts[0]
    if top in ("platform", "modules"):
        return PROGRAM_FOLDERS
    if top in CORE_FOLDERS:
        return GUI_AND_ROOT
    return ()


def violations(root: pathlib.Path):
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = pathlib.PurePosixPath(path.relative_to(root).as_posix())
        if relative.parts[0] in ("build", "tests", "bench", "fuzz") or relative.parts[0].startswith("."):
            continue
        targets = forbidden_targets(relative)
        if not targets:
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), start=1):
            match = INCLUDE.match(line)
            if match and match.group(1).split("/")[0] in targets:
                yield f"{relative}:{number}: includes {match.group(1)}"


def main():
    if len(sys.argv) != 2:
        print("usage: check_includes.py <source root>", file=sys.stderr)
        return 2
    found = list(violations(pathlib.Path(sys.argv[1])))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) point up the layering", file=sys.stderr)
        return 1
    print("includes point down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
