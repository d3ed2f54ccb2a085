#!/usr/bin/env bash
# CPU time used while waiting for a key: starts a program on a new
# pseudo-terminal (80x25), waits until it shows its prompt, lets it sit for
# a few seconds and reads its user + system time from /proc/<pid>/stat.
# A keyboard wait that sleeps in the kernel uses 0 ticks; a busy loop would
# use the whole interval.
#
# Usage: bench/idle_cpu.sh [program [seconds [text to wait for [keys]]]]
#   default: build/default/bin/prompt_driver, 3 s, waiting for "Ом ="
#   keys (backslash escapes allowed) are typed once the text has appeared,
#   before the measurement; e.g. the start-up dialog, to measure the edit
#   menu's key polling:
#     bench/idle_cpu.sh build/default/bin/shuntcalc 3 "Ом =" '1\r10\r20\r0\rcu' 
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/default/bin/prompt_driver}
seconds=${2:-3}
marker=${3:-Ом =}
keys=${4:-}

if [ ! -x "$program" ]; then
  echo "idle_cpu: $program not found; build it first (cmake --build build/default)" >&2
  exit 2
fi

exec python3 - "$program" "$seconds" "$marker" "$keys" <<'EOF'
import codecs, fcntl, os, pty, select, signal, struct, sys, termios, time

program, seconds, marker = sys.argv[1], float(sys.argv[2]), sys.argv[3].encode()
keys = codecs.decode(sys.argv[4], "unicode_escape").encode("latin-1")
ticks_per_second = os.sysconf("SC_CLK_TCK")

pid, fd = pty.fork()
if pid == 0:
    os.environ.setdefault("LANG", "C.UTF-8")
    os.environ["TERM"] = "xterm-256color"
    os.execv(program, [program])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

output = b""
def pump(timeout):
    """Reads what the program writes for up to `timeout` seconds."""
    global output
    end = time.monotonic() + timeout
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            return
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return
        if not chunk:
            return
        output += chunk

def cpu_ticks():
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime (fields 14 and 15)

deadline = time.monotonic() + 10
while marker not in output and time.monotonic() < deadline:
    pump(0.1)
if marker not in output:
    os.kill(pid, signal.SIGKILL)
    sys.exit(f"idle_cpu: the prompt never appeared; output so far: {output[-300:]!r}")
pump(0.3)  # let the start-up settle
for key in keys:
    os.write(fd, bytes([key]))
    pump(0.02)
pump(0.5)
if keys and os.waitpid(pid, os.WNOHANG) != (0, 0):
    sys.exit(f"idle_cpu: the program ended on the keys; output so far: {output[-300:]!r}")

before = cpu_ticks()
pump(seconds)  # nothing is typed: the program only waits
after = cpu_ticks()

os.kill(pid, signal.SIGTERM)
os.waitpid(pid, 0)

used = after - before
print(f"idle CPU over {seconds:g} s waiting for a key: {used} ticks "
      f"({1000.0 * used / ticks_per_second:.0f} ms; {ticks_per_second} ticks per second)")
sys.exit(0 if used <= 1 else 1)
EOF
