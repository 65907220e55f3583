"""Counts a build's test suite: its ctest entries and the cases they run.

Each entry that runs a test program with a filter lists the cases of that filter; each program
also lists all its cases. Every case a program holds must be run by exactly one entry: a case no
entry runs is a case the suite lost, a case two entries run is one run twice. Prints the counts
and exits non-zero when either happens. Run by scripts/count-tests.
"""

import concurrent.futures
import json
import os
import subprocess
import sys


def listed(command):
    """The full names of the cases a test program lists with `command`'s own arguments."""
    out = subprocess.run(command + ["--gtest_list_tests"], check=True, capture_output=True,
                         text=True).stdout
    names, suite = [], None
    for line in out.splitlines():
        if not line.strip():
            continue
        if line.startswith("  "):
            names.append(suite + line.split()[0])
        elif line.endswith(".") or " # " in line:
            suite = line.split()[0]
    return names


def main():
    build = sys.argv[1]
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count()
    shown = json.loads(subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                                      check=True, capture_output=True, text=True).stdout)
    entries = {}
    for test in shown["tests"]:
        command = test.get("command", [])
        if any(arg.startswith(("--gtest_filter", "--gtest_flagfile")) for arg in command):
            entries[test["name"]] = command
    programs = sorted({command[0] for command in entries.values()})
    env_filter = os.environ.pop("GTEST_FILTER", None)
    if env_filter is not None:
        print("GTEST_FILTER is ignored while counting")
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        by_entry = dict(zip(entries, pool.map(listed, entries.values())))
        by_program = dict(zip(programs, pool.map(lambda p: listed([p]), programs)))

    runs = {}
    for entry, names in by_entry.items():
        for name in names:
            runs.setdefault((entries[entry][0], name), []).append(entry)
    held = {(program, name) for program, names in by_program.items() for name in names}
    lost = sorted(held - runs.keys())
    twice = sorted((key, where) for key, where in runs.items() if len(where) > 1)

    print(f"ctest entries: {len(shown['tests'])} ({len(entries)} of them run a test program)")
    print(f"test programs: {len(programs)}")
    print(f"cases the programs hold: {len(held)}")
    print(f"cases the entries run: {sum(len(names) for names in by_entry.values())}")
    for (program, name) in lost:
        print(f"not run by any entry: {os.path.basename(program)} {name}")
    for (program, name), where in twice:
        print(f"run by {len(where)} entries ({', '.join(where)}): {name}")
    return 1 if lost or twice else 0


if __name__ == "__main__":
    sys.exit(main())
