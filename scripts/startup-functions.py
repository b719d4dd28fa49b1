#!/usr/bin/env python3
"""Writes app/startup-functions.txt: the program's own functions that a start
runs up to its first frame, then those a first open and save of a drawing run
besides, then those only a large drawing's open runs, which the link lays out
together, in that order, at the head of the program's code (see
app/CMakeLists.txt): the start touches the first part, and a drawing's first
open and save find their code together after it rather than on pages the start
never brought in.

usage: scripts/startup-functions.py [PROGRAM]     (default: build/bin/orvel)

The program starts offscreen under callgrind, in a private home, with an empty
drawing, as the whole-process bench starts it; once it logs its first frame
the functions it ran are those callgrind saw in the program's own code (by
their symbol names, as the compiler names their sections). A second run opens
a small drawing of every kind of entity the bench draws, saves it under
another name and ends. A third opens 100,000 lines to the frame that draws
them all: a drawing that large is split ahead on a worker, has its fresh pages
touched by a helper and its view's index measured and sorted on several
threads, code a small drawing never runs and that would otherwise lie on
pages of its own all over the program. Run it again when
the start changes much: a function missing from the list is only laid out
with the rest, and a name no longer in the program matches nothing.
"""
import os
import re
import select
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = os.path.join(ROOT, "app", "startup-functions.txt")
FRAME = re.compile(rb"frame: (\d+) entities")


def private_environment(folder):
    """The program's environment with `folder` as its home, offscreen."""
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = dict(os.environ, HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"),
               XDG_DATA_HOME=os.path.join(folder, "data"), XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="offscreen")
    env.pop("DISPLAY", None)
    return env


def lines_drawing(folder, lines):
    path = os.path.join(folder, "lines-%d.dxf" % lines)
    subprocess.run([sys.executable, os.path.join(ROOT, "bench", "large_drawing", "make_line_drawing.py"), str(lines),
                    path], check=True)
    return path


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wait_until_idle(process, deadline):
    """Until the process has used no CPU for two seconds."""
    ticks, since = cpu_ticks(process.pid), time.monotonic()
    while time.monotonic() - since < 2 and time.monotonic() < deadline:
        time.sleep(0.2)
        now = cpu_ticks(process.pid)
        if now != ticks:
            ticks, since = now, time.monotonic()


def profile_to_first_frame(program, folder, lines=0):
    """The callgrind file of a start with a drawing of `lines` lines up to
    the first frame that draws them all."""
    env = private_environment(folder)
    env["QT_LOGGING_RULES"] = "orvel.render.frames=true"
    drawing = lines_drawing(folder, lines)
    out = os.path.join(folder, "callgrind-%d.out" % lines)
    # A first start makes the profile and saves it as it ends, as a user's
    # first start does (and the bench's): a start killed at its first frame
    # saves nothing, and the next would read defaults where a user's start
    # reads what a profile holds. The second start is measured.
    script = os.path.join(folder, "exit.scr")
    with open(script, "w") as f:
        f.write("_EXIT\n")
    subprocess.run([program, "-nologo", "-b", script], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=300, check=True)
    argv = ["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + out, program, "-nologo",
            drawing]
    process = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seen = b""
    deadline = time.monotonic() + 300
    while not any(int(m.group(1)) >= lines for m in FRAME.finditer(seen)):
        if time.monotonic() > deadline:
            process.kill()
            sys.exit("the program drew no frame")
        select.select([process.stderr], [], [], 1)
        chunk = os.read(process.stderr.fileno(), 65536)
        if not chunk:
            sys.exit("the program ended before its first frame")
        seen += chunk
    if lines:
        # The index of a large drawing is sorted after its first frame, while
        # the picture is looked at: that counts too.
        wait_until_idle(process, deadline)
    subprocess.run(["callgrind_control", "--dump", str(process.pid)], stdout=subprocess.DEVNULL, check=True)
    process.kill()
    process.wait()
    dumps = sorted(name for name in os.listdir(folder) if name.startswith(os.path.basename(out) + "."))
    if not dumps:
        sys.exit("callgrind wrote no profile")
    return os.path.join(folder, dumps[0])


def profile_session(program, folder):
    """The callgrind file of a run that opens a drawing, saves it and ends."""
    drawing = os.path.join(folder, "mixed.dxf")
    subprocess.run([sys.executable, os.path.join(ROOT, "bench", "large_drawing", "make_line_drawing.py"), "300",
                    drawing, "7", "--mixed"], check=True)
    script = os.path.join(folder, "session.scr")
    with open(script, "w") as f:
        f.write("_SAVE %s\n_EXIT\n" % os.path.join(folder, "saved.dxf"))
    out = os.path.join(folder, "session.out")
    env = private_environment(folder)
    subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + out,
                    program, "-nologo", "-b", script, drawing], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=600, check=True)
    if not os.path.exists(os.path.join(folder, "saved.dxf")):
        sys.exit("the session saved no drawing")
    return out


def functions_run(profile, program):
    """Names of the functions callgrind saw run in `program`'s own code."""
    objects, names, run = {}, {}, set()
    current = None
    with open(profile, errors="replace") as f:
        for line in f:
            match = re.match(r"^(c?)ob=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if match:
                if match.group(3):
                    objects[match.group(2)] = match.group(3)
                if not match.group(1):
                    current = objects.get(match.group(2))
                continue
            match = re.match(r"^(c?)fn=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if match:
                if match.group(3):
                    names[match.group(2)] = match.group(3)
                if not match.group(1) and current and os.path.realpath(current) == os.path.realpath(program):
                    run.add(names[match.group(2)])
    return run


def program_functions(program):
    """{address: [names]} of the program's functions, aliases together."""
    symbols = subprocess.run(["nm", "--defined-only", program], capture_output=True, text=True, check=True).stdout
    at = {}
    for fields in (line.split() for line in symbols.splitlines()):
        if len(fields) == 3 and fields[1] in "tTwW":
            at.setdefault(int(fields[0], 16), []).append(fields[2])
    return at


def section_names(run, program):
    """Every name of each function run: a constructor's or destructor's
    section is named after one of its aliases (the complete or the base
    object's), which callgrind may not have given. A function callgrind
    named by its address (it lay outside the code section it knows by name)
    is found by that address."""
    at = program_functions(program)
    address_of = {name: address for address, names in at.items() for name in names}
    names = set()
    for name in run:
        address = int(name, 16) if re.fullmatch(r"0x[0-9a-f]+", name) else address_of.get(name)
        names.update(at.get(address, []))
    return names


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "bin", "orvel"))
    with tempfile.TemporaryDirectory() as folder:
        start = section_names(functions_run(profile_to_first_frame(program, folder), program), program)
        session = section_names(functions_run(profile_session(program, folder), program), program)
        large = section_names(functions_run(profile_to_first_frame(program, folder, 100000), program), program)

    # Static initialisers and main already lie together in the start-up sections.
    def kept(names):
        return sorted(name for name in names if not name.startswith("_GLOBAL__sub_I_") and name != "main")

    listed = kept(start) + kept(session - start) + kept(large - session - start)
    with open(OUTPUT + ".tmp", "w") as f:
        f.write("".join(name + "\n" for name in listed))
    os.replace(OUTPUT + ".tmp", OUTPUT)
    print("%d functions of the start, %d more of a first open and save and %d more of a large open written to %s"
          % (len(kept(start)), len(kept(session - start)), len(kept(large - session - start)),
             os.path.relpath(OUTPUT, ROOT)))


if __name__ == "__main__":
    main()
