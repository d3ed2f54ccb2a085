#!/usr/bin/env python3
"""Writes cmake/code_order.txt: the functions of shuntcalc that its three
ways of running execute, in an order that keeps each way's code together.

Runs the built program under callgrind (Debian package valgrind) three
times: the interactive program on a pseudo-terminal (the start-up dialog
answered, a figure edited, Esc), one calculation in text, and a batch of
rows in CSV. Each executed function of the program is named by the section
gcc gives it under -ffunction-sections, for gold's --section-ordering-file.
The functions only the interactive program runs come first, then those it
shares with the command line, then the command line's own; so every run
touches one stretch of code. Run it again after a change that adds or
renames many functions: a function the list misses still works, it only
lies apart from the others.

The list names functions as the compiler emitted them in the build it
measured (their clones, what was inlined), so its third line records that
kind of build, as the build states it in code_order_use.txt. With --check
it writes nothing: it names each entry of the list given that no function
of the built program fills, and exits 1 if there is one
(tests/scripts/code_order_test.sh runs it on a build of the kind measured).

Usage: scripts/code_order.py [build dir]   (default build/default)
       scripts/code_order.py --check LIST [build dir]
"""
import bisect
import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import tempfile
import termios

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ARGS = sys.argv[1:]
CHECK = ARGS[1] if ARGS[:1] == ["--check"] and len(ARGS) > 1 else None
if CHECK:
    ARGS = ARGS[2:]
BUILD = ARGS[0] if ARGS else os.path.join(ROOT, "build/default")
BINARY = os.path.realpath(os.path.join(BUILD, "bin/shuntcalc"))
OUTPUT = os.path.join(ROOT, "cmake/code_order.txt")
# The header line that names the kind of build the list was measured on
# (tests/scripts/code_order_test.sh reads it).
KIND_LINE = "# measured on a build of: "


def callgrind(out, args):
    return ["valgrind", "--tool=callgrind", "--dump-instr=yes", "--compress-pos=no",
            "--compress-strings=no", f"--callgrind-out-file={out}", BINARY] + args


def run_interactive(out):
    """The program on a pseudo-terminal of 80x25, keys typed one by one,
    each after the screen has gone quiet (callgrind is slow)."""
    pid, fd = pty.fork()
    if pid == 0:
        env = dict(os.environ, LANG="C.UTF-8", TERM="xterm-256color")
        cmd = callgrind(out, [])
        os.execvpe(cmd[0], cmd, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def drain(quiet):
        while True:
            ready, _, _ = select.select([fd], [], [], quiet)
            if not ready:
                return
            try:
                if not os.read(fd, 65536):
                    return
            except OSError:
                return

    drain(5.0)
    for key in ["0.001", "\r", "10", "\r", "50", "\r", "0", "\r", "c", "u", "r", "h", "0.002", "\r", "\x1b"]:
        for ch in key:
            os.write(fd, ch.encode())
            drain(1.0)
    drain(3.0)
    os.waitpid(pid, 0)


def executed_addresses(path):
    addrs = set()
    obj = None
    with open(path) as f:
        for line in f:
            if line.startswith("ob="):
                obj = os.path.realpath(line[3:].strip())
            elif obj == BINARY and line.startswith("0x"):
                addrs.add(int(line.split()[0], 16))
    return addrs


def functions():
    syms = []
    nm = subprocess.run(["nm", "-S", "--defined-only", BINARY], capture_output=True, text=True, check=True)
    for line in nm.stdout.splitlines():
        parts = line.split()
        if len(parts) == 4 and parts[2] in "tTwW":
            syms.append((int(parts[0], 16), int(parts[1], 16), parts[3]))
    return sorted(syms)


def names_at(addrs, syms):
    starts = [s[0] for s in syms]
    names = set()
    for a in addrs:
        i = bisect.bisect_right(starts, a) - 1
        if i >= 0 and a < syms[i][0] + syms[i][1]:
            names.add(syms[i][2])
    return names


def section_of(name):
    if name.endswith(".cold"):
        return ".text.unlikely." + name[: -len(".cold")]
    if name == "main" or name.startswith("_GLOBAL__sub_I_"):
        return ".text.startup." + name
    return ".text." + name


def build_kind():
    """The kind of the build, as "GNU 12 RelWithDebInfo x86_64", and None;
    or None and why, when the build lays out no code by the list."""
    with open(os.path.join(BUILD, "code_order_use.txt")) as f:
        use, _, rest = f.read().strip().partition(" ")
    return (rest, None) if use == "ordered" else (None, rest)


def check(listed):
    """Prints each entry of the list that names no function of the
    program; returns how many there are."""
    have = {section_of(name) for _, _, name in functions()}
    with open(listed) as f:
        stale = [entry for entry in (line.strip() for line in f)
                 if entry and not entry.startswith("#") and entry not in have]
    for entry in stale:
        print(f"no such function in {BINARY}: {entry}")
    return len(stale)


def main():
    if not os.access(BINARY, os.X_OK):
        sys.exit(f"no {BINARY}: build the program first")
    if CHECK:
        sys.exit(1 if check(CHECK) else 0)
    kind, why = build_kind()
    if kind is None:
        sys.exit(f"{BUILD} lays out no code by the list, since {why}: measure a build that does")
    with tempfile.TemporaryDirectory() as work:
        rows = os.path.join(work, "rows.csv")
        with open(rows, "w") as f:
            f.write("rh,ih\n")
            for i in range(200):
                f.write(f"{0.0001 * (1 + i % 50):.6g},{1 + i * 7 % 900}\n")
        runs = {}
        runs["tty"] = os.path.join(work, "tty.out")
        run_interactive(runs["tty"])
        runs["one"] = os.path.join(work, "one.out")
        subprocess.run(callgrind(runs["one"], ["--rh", "0.001", "--ih", "10", "--th", "50", "-m", "cu"]),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        runs["batch"] = os.path.join(work, "batch.out")
        subprocess.run(callgrind(runs["batch"], ["--batch", rows, "--th", "50", "-m", "cu"]),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        syms = functions()
        used = {run: names_at(executed_addresses(path), syms) for run, path in runs.items()}

    tty, one, batch = used["tty"], used["one"], used["batch"]
    # Each run's functions in one stretch: the interactive program's own,
    # then what it shares with one calculation, with both kinds of command
    # line, the command line's shared code, a calculation's own, a batch's.
    groups = [
        tty - one - batch,
        (tty & one) - batch,
        (tty & batch) - one,
        tty & one & batch,
        (one & batch) - tty,
        one - tty - batch,
        batch - tty - one,
    ]
    with open(OUTPUT, "w") as f:
        f.write("# The code each way of running shuntcalc executes, for gold's --section-ordering-file\n"
                "# (see src/CMakeLists.txt); written by scripts/code_order.py, not by hand.\n"
                f"{KIND_LINE}{kind}\n")
        for group in groups:
            for name in sorted(group):
                f.write(section_of(name) + "\n")
    total = len(tty | one | batch)
    print(f"{OUTPUT}: {total} functions (interactive {len(tty)}, one calculation {len(one)}, batch {len(batch)})")


if __name__ == "__main__":
    main()
