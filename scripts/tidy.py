#!/usr/bin/env python3
"""clang-tidy (.clang-tidy) over the engine, against the reviewed warnings.

Usage: tidy.py BUILD_DIR BASELINE FOLDER...   (JOBS in the environment: parallel runs)

BUILD_DIR is configured with CMAKE_EXPORT_COMPILE_COMMANDS=ON. Every source file under the
FOLDERs is checked once, as the shipped engine compiles it. A warning is known by its
file:check (line numbers move with every edit). One that BASELINE does not list fails the
run; so does an entry of BASELINE that no longer occurs, so that the list only shrinks.
BASELINE holds one entry a line, `file:check  # why it is left`; `#` starts a comment line.
"""

import concurrent.futures
import json
import os
import re
import subprocess
import sys
import time

DIAGNOSTIC = re.compile(
    r"^(?P<path>.+?):(?P<line>\d+):(?P<column>\d+): (?P<kind>warning|error): "
    r"(?P<message>.*) \[(?P<checks>[^\]]+)\]$")


def engine_commands(build_dir, root, folders):
    """The compile commands of the engine's sources, one per file."""
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        database = json.load(f)
    chosen = {}
    for entry in database:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        relative = os.path.relpath(path, root)
        if not any(relative.startswith(folder + "/") for folder in folders):
            continue
        # The platform is compiled a second time with fault injection for the tests;
        # the engine that ships is built without it.
        command = entry.get("command") or " ".join(entry.get("arguments", []))
        if "-DORVEX_TESTING" in command:
            continue
        chosen.setdefault(relative, entry)
    return chosen


def read_baseline(path):
    """The baseline's entries, and the lines that are not entries with a reason."""
    entries, malformed = set(), []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            key, _, why = text.partition("#")
            key = key.strip()
            if not why.strip() or ":" not in key or " " in key:
                malformed.append("%s:%d: %s" % (path, number, text))
            else:
                entries.add(key)
    return entries, malformed


def source_path(path, root, staged):
    """A diagnostic's file relative to the tree; a staged public header is its source."""
    path = os.path.realpath(path)
    for base in (staged, root):
        if path.startswith(base + os.sep):
            return os.path.relpath(path, base)
    return path


def warnings_of(output, root, staged):
    """(key, text) for each diagnostic in one run's output, its notes with it."""
    found, current = [], None
    for line in output.splitlines():
        match = DIAGNOSTIC.match(line)
        if match:
            relative = source_path(match.group("path"), root, staged)
            key = "%s:%s" % (relative, match.group("checks"))
            current = [line.replace(match.group("path"), relative, 1)]
            found.append((key, current))
        elif current is not None:
            current.append(line)
    return [(key, "\n".join(lines)) for key, lines in found]


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip().splitlines()[2])
    build_dir, baseline_path, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    jobs = int(os.environ.get("JOBS") or os.cpu_count() or 2)
    tidy = os.environ.get("CLANG_TIDY", "clang-tidy")
    root = os.path.realpath(os.getcwd())
    staged = os.path.realpath(os.path.join(build_dir, "include", "orvex"))
    started = time.monotonic()

    baseline, malformed = read_baseline(baseline_path)
    commands = engine_commands(build_dir, root, folders)
    if not commands:
        sys.exit("tidy: no sources of %s in %s/compile_commands.json"
                 % (" ".join(folders), build_dir))
    # A database of the chosen commands alone: clang-tidy runs every command it finds
    # for a file, and would check the platform twice.
    database_dir = os.path.join(build_dir, "tidy")
    os.makedirs(database_dir, exist_ok=True)
    with open(os.path.join(database_dir, "compile_commands.json"), "w") as f:
        json.dump(list(commands.values()), f, indent=1)

    def check(relative):
        entry = commands[relative]
        path = os.path.join(entry["directory"], entry["file"])
        run = subprocess.run([tidy, "-p", database_dir, "--quiet", path],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             universal_newlines=True)
        return relative, run

    failed, found = [], {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for relative, run in pool.map(check, sorted(commands)):
            if run.returncode != 0:
                failed.append((relative, run.stdout + run.stderr))
            for key, text in warnings_of(run.stdout, root, staged):
                found.setdefault(key, [])
                if text not in found[key]:
                    found[key].append(text)

    new = sorted(key for key in found if key not in baseline)
    # Only the folders checked can show that an entry is gone, and only when every file
    # of them was checked to the end.
    checked = {key for key in baseline if any(key.startswith(f + "/") for f in folders)}
    gone = [] if failed else sorted(checked - set(found))
    for relative, output in failed:
        print("tidy: clang-tidy failed on %s:\n%s" % (relative, output.rstrip()))
    for key in new:
        print("tidy: a warning that scripts/tidy-baseline.txt does not list (%s):" % key)
        for text in found[key]:
            print(text)
    for key in gone:
        print("tidy: %s no longer occurs; take it out of %s" % (key, baseline_path))
    for line in malformed:
        print("tidy: not `file:check  # why`: %s" % line)
    print("tidy: %d files, %d kinds of warning (%d new), %d baseline entries (%d gone), %.0f s"
          % (len(commands), len(found), len(new), len(checked), len(gone),
             time.monotonic() - started))
    return 1 if failed or new or gone or malformed else 0


if __name__ == "__main__":
    sys.exit(main())
