#!/usr/bin/env python3
"""Checks every source of the suite with clang's front end (no code made).

The compile commands come from the fuzz builds, configured with clang, and
for the sources no fuzz build compiles (the programs, the single-view
library, the examples) from the sanitizer build. Each source is checked once,
with the include folders and definitions of the first build that compiles
it. Prints the errors and warnings of each source clang refuses; exits 1 if
there is one.

Usage: clang_check.py <compile_commands.json> ...
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys

# Clang's warnings count as refusals, but for those the platform's design
# means: each window class of the platform offers the Create and CreateEx its
# callers know, whose parameters differ from the window base's virtual ones,
# so it hides them.
WARNINGS_OFF = ["-Wno-overloaded-virtual"]

# Options of GCC or of code generation that a syntax check does without.
DROPPED = {"-c", "-Wno-restrict", "-Winvalid-pch"}
DROPPED_PREFIXES = ("-fsanitize", "-g", "-O", "-fno-sanitize")


def SyntaxCommand(entry):
    words = entry.get("arguments") or shlex.split(entry["command"])
    source = entry["file"]
    compiler = "clang" if source.endswith(".c") else "clang++"
    command = [compiler]
    skip = False
    for word in words[1:]:
        if skip:
            skip = False
        elif word == "-o":
            skip = True
        elif word in DROPPED or word.startswith(DROPPED_PREFIXES) or word == source:
            continue
        else:
            command.append(word)
    return command + ["-fsyntax-only", "-Werror"] + WARNINGS_OFF + [source]


def Check(entry):
    result = subprocess.run(SyntaxCommand(entry), cwd=entry["directory"],
                            capture_output=True, text=True)
    return entry["file"], result.returncode, result.stderr


def main(paths):
    root = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    entries = {}
    for path in paths:
        with open(path) as commands:
            for entry in json.load(commands):
                source = os.path.realpath(entry["file"])
                # Named from the checkout's root, so a checkout under a folder
                # called build or tests still has its sources checked.
                top = os.path.relpath(source, root).split(os.sep)[0]
                # Tests and benchmarks are GoogleTest programs of the GCC build.
                ours = top not in ("..", "build", "tests", "bench")
                if ours and source.endswith((".cpp", ".c")):
                    entries.setdefault(source, dict(entry, file=source))
    if not entries:
        print("clang: no sources found in the compile commands")
        return 1
    refused = 0
    jobs = int(os.environ.get("JOBS") or os.cpu_count())
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for source, code, errors in pool.map(Check, entries.values()):
            if code != 0:
                refused += 1
                print(f"clang refuses {os.path.relpath(source, root)}:\n{errors}")
    print(f"clang: {len(entries)} sources checked, {refused} refused")
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
