#!/usr/bin/env python3
"""Runs a program on a new pseudo-terminal of 80x25 and types keys into it.

Usage: pty_session.py STEP... -- PROGRAM [ARG...]

Each STEP is one of
  wait:TEXT    wait until the output so far holds TEXT (as UTF-8, no escapes)
  send:KEYS    write KEYS (backslash escapes such as \\r, \\003, \\033)
  repeat:KEYS  write KEYS every 0.2 s until the program has ended
  alive:SECS   fail with status 126 unless the program is still running
               SECS seconds later

and the steps run in order. Everything the program writes is copied to
standard output; the exit status is the program's own (128 + N for a
signal N). Whatever hangs (a TEXT that never comes, a program that never
ends) fails with status 124 after SHUNTCALC_PTY_TIMEOUT seconds (20).
"""
import codecs
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time


def main():
    args = sys.argv[1:]
    if "--" not in args:
        sys.exit(__doc__)
    split = args.index("--")
    steps, command = args[:split], args[split + 1:]
    deadline = time.monotonic() + float(os.environ.get("SHUNTCALC_PTY_TIMEOUT", "20"))

    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        try:
            os.execvp(command[0], command)
        finally:
            os._exit(127)

    output = bytearray()
    status = None

    def pump(seconds):
        """Copies what the program writes for up to `seconds`; notes its end."""
        nonlocal status
        ready, _, _ = select.select([fd], [], [], seconds)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:  # EIO: every copy of the terminal's other end is closed
                chunk = b""
            if chunk:
                output.extend(chunk)
                sys.stdout.buffer.write(chunk)
                sys.stdout.buffer.flush()
                return
        if status is None:
            done, raw = os.waitpid(pid, os.WNOHANG)
            if done:
                status = os.waitstatus_to_exitcode(raw)
                if status < 0:
                    status = 128 - status
            elif ready:
                time.sleep(0.01)  # closed but not yet ended: do not spin

    def timed_out(what):
        sys.stderr.write("pty_session: timed out %s\n" % what)
        os.kill(pid, 9)
        os.waitpid(pid, 0)
        sys.exit(124)

    for step in steps:
        kind, _, text = step.partition(":")
        data = codecs.decode(text, "unicode_escape").encode("latin-1")
        if kind == "wait":
            wanted = text.encode()
            while wanted not in output:
                if status is not None:
                    sys.stderr.write("pty_session: the program ended before showing %r\n" % text)
                    sys.exit(125)
                if time.monotonic() > deadline:
                    timed_out("waiting for %r" % text)
                pump(0.05)
        elif kind == "send":
            os.write(fd, data)
        elif kind == "repeat":
            next_send = 0.0
            while status is None:
                if time.monotonic() > deadline:
                    timed_out("typing %r until the program ends" % text)
                if time.monotonic() >= next_send:
                    try:
                        os.write(fd, data)
                    except OSError:
                        pass
                    next_send = time.monotonic() + 0.2
                pump(0.05)
        elif kind == "alive":
            until = time.monotonic() + float(text)
            while time.monotonic() < until and status is None:
                pump(0.05)
            if status is not None:
                sys.stderr.write("pty_session: the program ended (status %d) within %s s\n" % (status, text))
                sys.exit(126)
        else:
            sys.exit("pty_session: unknown step %r" % step)

    while status is None:
        if time.monotonic() > deadline:
            timed_out("waiting for the program to end")
        pump(0.05)
    sys.exit(status)


main()
