#!/usr/bin/env python3
"""Key-to-screen latency and peak memory of shuntcalc on a pseudo-terminal.

Starts the real binary on a new pty (80x25), answers the start-up dialog,
then repeats an edit pass many times: the code "rh" at the menu, a number
typed key by key at the prompt, Enter (which redraws the results and the
menu). For every key that changes the screen it takes the time from writing
the key to the moment its screen update has arrived in full (output went
quiet after the first byte), and prints median and 99th percentile. Peak
resident memory is read from /proc/<pid>/status (VmHWM) before the end.

Usage: bench/latency.py [path/to/shuntcalc] [passes]
"""
import os
import pty
import select
import statistics
import struct
import sys
import time
import fcntl
import termios

BINARY = sys.argv[1] if len(sys.argv) > 1 else "build/default/bin/shuntcalc"
PASSES = int(sys.argv[2]) if len(sys.argv) > 2 else 40
QUIET = 0.003  # an update is complete when no byte follows for 3 ms


def spawn():
    pid, fd = pty.fork()
    if pid == 0:
        env = dict(os.environ, LANG="C.UTF-8", TERM="xterm-256color")
        os.execve(BINARY, [BINARY], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd


def drain(fd, first_timeout):
    """Reads one update: waits up to first_timeout for its first byte, then
    until QUIET passes without more. Returns (bytes, time of last byte)."""
    data = b""
    last = None
    timeout = first_timeout
    while True:
        ready, _, _ = select.select([fd], [], [], timeout)
        if not ready:
            return data, last
        try:
            chunk = os.read(fd, 65536)
        except OSError:  # the program has ended and closed the terminal
            chunk = b""
        if not chunk:
            return data, last
        data += chunk
        last = time.perf_counter()
        timeout = QUIET


def answer(fd, text):
    for ch in text:
        os.write(fd, ch.encode())
        drain(fd, 0.5)


def bytes_read(pid):
    with open(f"/proc/{pid}/io") as io:
        return int(next(line for line in io if line.startswith("rchar")).split()[1])


def blocked(pid):
    with open(f"/proc/{pid}/stat") as stat:
        return stat.read().rsplit(")", 1)[1].split()[0] == "S"


def wait_taken(pid, before):
    """Waits until the program has read past `before` bytes and blocks again
    on its next key: the menu drops keys that arrive ahead of its wait for a
    code's second key, so that key must not be written any earlier."""
    deadline = time.monotonic() + 5.0
    while bytes_read(pid) <= before or not blocked(pid):
        if time.monotonic() > deadline:
            raise SystemExit("the program did not take the key")
        time.sleep(0.0005)


def timed_key(fd, key, samples):
    start = time.perf_counter()
    os.write(fd, key)
    data, last = drain(fd, 1.0)
    if not data:
        raise SystemExit(f"no screen update after key {key!r}")
    samples.append((last - start) * 1000.0)


def main():
    pid, fd = spawn()
    drain(fd, 1.0)
    answer(fd, "0.001\r10\r50\r0\r")
    os.write(fd, b"cu")
    drain(fd, 1.0)
    prompt_keys, menu_codes, redraws = [], [], []
    for i in range(PASSES):
        before = bytes_read(pid)
        os.write(fd, b"r")  # the first key of a code shows nothing
        wait_taken(pid, before)
        timed_key(fd, b"h", menu_codes)
        for ch in f"0.00{i % 9 + 1}":
            timed_key(fd, ch.encode(), prompt_keys)
        timed_key(fd, b"\r", redraws)
    with open(f"/proc/{pid}/status") as status:
        hwm = next(line for line in status if line.startswith("VmHWM")).split()[1]
    os.write(fd, b"\x1b")
    drain(fd, 0.5)
    _, code = os.waitpid(pid, 0)
    everything = prompt_keys + menu_codes + redraws

    def report(name, values):
        values = sorted(values)
        p99 = values[min(len(values) - 1, int(round(0.99 * (len(values) - 1))))]
        print(f"{name:28s} n={len(values):4d}  median {statistics.median(values):6.3f} ms"
              f"  p99 {p99:6.3f} ms  max {values[-1]:6.3f} ms")

    report("keys typed at a prompt", prompt_keys)
    report("menu code (prompt appears)", menu_codes)
    report("Enter (results + menu)", redraws)
    report("all keys", everything)
    print(f"peak resident memory         {int(hwm) / 1024:.2f} MiB (VmHWM {hwm} kB)")
    print(f"exit status                  {os.waitstatus_to_exitcode(code)}")


if __name__ == "__main__":
    main()
