#!/usr/bin/env python3
"""Whole-process kill trials: `kill -9` at random moments while Orvel saves.

Each trial starts the real program on a drawing of many entities with a script
that gives the drawing and the profile a value of its own (LTSCALE, ZOOMFACTOR),
saves the drawing over itself and ends the session (which writes the profile).
The process is killed with SIGKILL at a random moment within the time a normal
run takes. After each kill:

  torn    the drawing, its backup or a profile file exists but is not complete
  lost    the drawing or the profile is gone
  wrong   the drawing holds neither the content it had before the trial nor
          the trial's own; the backup holds something other than an earlier
          state of the drawing
  shared  the drawing and its backup are one file (one inode): writing one
          would change the other
  stray   files beside the drawing or in the profile that the program left and
          that were not there after the first normal run (shipped files and
          the trial's own never count)

After all trials one more normal run saves the drawing; the files left beside
it and in the profile then must be the ones there before the trials.

    python3 bench/kill_trial/kill_trial.py [--trials 100] [--entities 100000]
                                           [--orvel build/bin/orvel]

The program must be run where it was built (it reads "Default Files" beside
its folder); copy bin/, "Default Files" and Help/ together to trial a build
while it changes.

Prints one summary line, the figure for the README's reliability line. Exit
code 1 when any drawing or profile was torn, lost or wrong, a drawing and its
backup shared a file, or stray files outlived the final save.
"""
import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def environment(home):
    env = dict(os.environ)
    env.pop("OrvelArgs", None)
    # A home of its own: the program's state and cache folders (crash reports,
    # undo spills, logs) stay inside the trial, never in the real home.
    env.update(QT_QPA_PLATFORM="offscreen",
               HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_STATE_HOME=os.path.join(home, "state"),
               XDG_CACHE_HOME=os.path.join(home, "cache"),
               XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
    return env


def write_drawing(path, entities):
    """A plain DXF of `entities` lines, in the smallest form readers accept."""
    with open(path, "w", newline="\r\n") as f:
        f.write("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n")
        f.write("0\nSECTION\n2\nENTITIES\n")
        for i in range(entities):
            x = i * 0.37
            y = (i % 100) * 1.13
            f.write("0\nLINE\n8\n0\n10\n%.4f\n20\n%.4f\n30\n0.0\n11\n%.4f\n21\n%.4f\n31\n0.0\n"
                    % (x, y, x + 1.5, y + 0.25))
        f.write("0\nENDSEC\n0\nEOF\n")


def read_drawing(path):
    """(LINE entities, $LTSCALE) of a DXF, or None when the file is not complete."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    lines = data.replace(b"\r\n", b"\n").split(b"\n")
    while lines and lines[-1].strip() == b"":
        lines.pop()
    if len(lines) < 2 or lines[-1].strip() != b"EOF" or lines[-2].strip() != b"0":
        return None
    count = 0
    scale = None
    in_entities = False
    pairs = list(zip(lines[0::2], lines[1::2]))
    for i, (code, value) in enumerate(pairs):
        code, value = code.strip(), value.strip()
        if code == b"2" and value == b"ENTITIES":
            in_entities = True
        elif code == b"0" and value == b"ENDSEC":
            in_entities = False
        elif in_entities and code == b"0" and value == b"LINE":
            count += 1
        elif code == b"9" and value == b"$LTSCALE" and i + 1 < len(pairs):
            try:
                scale = round(float(pairs[i + 1][1].strip()), 6)
            except ValueError:
                scale = None
    return count, scale


def same_file(first, second):
    """Whether two paths are one file (one inode)."""
    try:
        a, b = os.stat(first), os.stat(second)
    except OSError:
        return False
    return (a.st_dev, a.st_ino) == (b.st_dev, b.st_ino)


def profile_files(home):
    found = []
    for folder, _, names in os.walk(os.path.join(home, "config")):
        found += [os.path.join(folder, n) for n in names]
    return found


def is_complete_xml(path):
    try:
        ElementTree.parse(path)
        return True
    except (ElementTree.ParseError, OSError):
        return False


def run(orvel, home, script, drawing, kill_after=None):
    process = subprocess.Popen([orvel, "-nologo", "-b", script, drawing], env=environment(home),
                               cwd=os.path.join(home, "work"),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if kill_after is None:
        process.wait(timeout=600)
        return process.returncode
    time.sleep(kill_after)
    if process.poll() is None:
        process.send_signal(signal.SIGKILL)
    process.wait()
    return process.returncode


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--trials", type=int, default=100)
    parser.add_argument("--entities", type=int, default=100000)
    parser.add_argument("--orvel", default=os.path.join(ROOT, "build", "bin", "orvel"))
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    with tempfile.TemporaryDirectory(prefix="orvel-kill-") as home:
        work = os.path.join(home, "work")
        os.makedirs(work)
        drawing = os.path.join(work, "plan.dxf")
        backup = os.path.join(work, "plan.bak")
        write_drawing(drawing, args.entities)
        original = read_drawing(drawing)[1]
        script = os.path.join(work, "save.scr")

        def write_script(value):
            # The drawing's LTSCALE tells which save a file holds.
            with open(script, "w") as f:
                f.write("SETVAR ZOOMFACTOR %d\nSETVAR LTSCALE %d\n_SAVE %s\n_EXIT\n" % (value, value, drawing))

        # A normal run first: it makes the profile and tells how long a run takes.
        write_script(40)
        start = time.monotonic()
        code = run(args.orvel, home, script, drawing)
        duration = time.monotonic() - start
        if code != 0 or read_drawing(drawing) != (args.entities, 40.0) or not os.path.exists(backup) \
                or not any(p.endswith("profile.xml") for p in profile_files(home)):
            print("the normal run failed (exit code %d): no saved drawing, backup or profile" % code,
                  file=sys.stderr)
            return 1
        # What is there now is the program's and the trial's own; only what
        # killed saves add to it is stray.
        own_work = set(os.listdir(work))
        own_profile = set(profile_files(home))

        torn = lost = wrong = shared = stray_files = stray_trials = 0
        current = 40.0           # the drawing's content before the trial
        earlier = {original, 40.0}  # every content the drawing has had
        for trial in range(args.trials):
            value = 41 + trial
            write_script(value)
            run(args.orvel, home, script, drawing, kill_after=rng.uniform(0.0, duration))
            problems = []
            found = read_drawing(drawing)
            if not os.path.exists(drawing):
                lost += 1
                problems.append("drawing lost")
            elif found is None or found[0] != args.entities:
                torn += 1
                problems.append("drawing torn (%s)" % (found,))
            elif found[1] not in (current, float(value)):
                wrong += 1
                problems.append("drawing holds %s, neither the old %s nor the new %d" % (found[1], current, value))
            else:
                current = found[1]
                earlier.add(current)
            if os.path.exists(backup):
                kept = read_drawing(backup)
                if kept is None or kept[0] != args.entities:
                    torn += 1
                    problems.append("backup torn")
                elif kept[1] not in earlier:
                    wrong += 1
                    problems.append("backup holds %s, no earlier state of the drawing" % kept[1])
            if same_file(drawing, backup):
                shared += 1
                problems.append("drawing and backup are one file")
            profiles = [p for p in profile_files(home) if p.endswith("profile.xml")]
            if not profiles:
                lost += 1
                problems.append("profile lost")
            for p in profile_files(home):
                if p.endswith(".xml") and not is_complete_xml(p):
                    torn += 1
                    problems.append("%s torn" % os.path.basename(p))
            strays = [n for n in os.listdir(work) if n not in own_work]
            strays += [p for p in profile_files(home) if p not in own_profile and not p.endswith((".xml", ".log"))]
            if strays:
                stray_trials += 1
                stray_files = max(stray_files, len(strays))
            if problems:
                print("trial %d: %s" % (trial + 1, ", ".join(problems)), file=sys.stderr)

        # One more normal save removes what killed saves left beside the drawing.
        write_script(40)
        run(args.orvel, home, script, drawing)
        left = sorted(n for n in os.listdir(work) if n not in own_work)
        left += sorted(os.path.relpath(p, home) for p in profile_files(home)
                       if p not in own_profile and not p.endswith((".xml", ".log")))
        print("kill -9 trials: %d during saves of a %d-entity drawing and the profile (normal run %.1f s): "
              "%d torn, %d lost, %d wrong, %d shared; stray files after %d killed saves (at most %d at once), "
              "%d after the next normal save%s"
              % (args.trials, args.entities, duration, torn, lost, wrong, shared, stray_trials, stray_files,
                 len(left), (" (" + ", ".join(left) + ")") if left else ""))
        return 1 if torn or lost or wrong or shared or left else 0


if __name__ == "__main__":
    sys.exit(main())
