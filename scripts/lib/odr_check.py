"""Looks for one name defined two ways in a shared test program (tests/CMakeLists.txt).

Usage: python3 scripts/lib/odr_check.py BUILD_DIR PROGRAM... (e.g. build/dev test_unit
test_integration test_handheld, after building them). Folders that share a program share its
global names: a struct or function of one name defined differently in two folders' files (outside
an anonymous namespace) links without a word, and the linker keeps one of them for both. Lists the
global symbols of our own code that two objects of a program (its batches and the test support's)
define with different sizes, or as a plain and an inline definition, and exits non-zero when there
is one. Differences in the instantiations of library templates (std, Qt, JSON) are left out.
"""
import collections
import glob
import subprocess
import sys

LIBRARY = ("std::", "void std::", "Q", "void Q", "nlohmann::", "testing::", "__gnu", "bool std::")
found_any = False
build = sys.argv[1]
support = glob.glob(f"{build}/tests/CMakeFiles/test_support.dir/**/*.o", recursive=True) + \
          glob.glob(f"{build}/tests/CMakeFiles/test_main.dir/**/*.o", recursive=True) + \
          glob.glob(f"{build}/tests/support/store_server/CMakeFiles/store_server.dir/**/*.o", recursive=True)
for prog in sys.argv[2:]:
    objs = sorted(glob.glob(f"{build}/tests/CMakeFiles/{prog}.dir/**/*.o", recursive=True)) + support
    defs = collections.defaultdict(dict)
    for o in objs:
        out = subprocess.run(["nm", "-S", "--defined-only", o], capture_output=True, text=True).stdout
        for line in out.splitlines():
            parts = line.split()
            if len(parts) != 4: continue
            addr, size, typ, name = parts
            if typ not in "TDBRWVu": continue
            defs[name][o] = (typ, int(size, 16))
    clashes = 0
    for name, where in defs.items():
        if len(where) < 2: continue
        sizes = {s for t, s in where.values()}
        strong = [o for o, (t, s) in where.items() if t in "TDBR"]
        if len(sizes) > 1 or len(strong) > 1 or (strong and len(strong) < len(where)):
            dem = subprocess.run(["c++filt", name], capture_output=True, text=True).stdout.strip()
            if dem.startswith(LIBRARY):
                continue
            clashes += 1
            found_any = True
            print(prog, dem[:200], {o.split('/')[-1]: v for o, v in where.items()})
    print(prog, len(objs), "objects", len(defs), "global symbols,", clashes, "differing")
sys.exit(1 if found_any else 0)
