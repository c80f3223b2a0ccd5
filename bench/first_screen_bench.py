#!/usr/bin/env python3
"""First-screen benchmark: how soon the first line of a file is visible.

Starts the real programs in a terminal (tmux, 80x25), side by side in the
same run: the launcher build/bin/nib, the editor build/bin/nibedit and vim
(`vim --clean -n`), each on a 100 MB source-like file and on a one-line file.
A tmux control client watches the pane's output; the time is taken from the
key that lets the program start until the file's first line has reached the
terminal. Each figure is the median of several runs, printed beside its
target: the 100 MB file at least 10 times sooner than vim shows it, the
one-line file no later than vim.

usage: bench/first_screen_bench.py [runs] [megabytes] [build/bin]
"""
import os
import re
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MARKER = "first_line_of_the_file_0123456789"  # no blanks: drawn as one run of text
TIMEOUT = 30.0


def make_files(directory, megabytes):
    big = os.path.join(directory, "big.txt")
    lines = [
        "static int table_entry_%06d(struct state *s, int n) {\n",
        "    for (int i = 0; i < n; ++i) s->count[i] += i * %d;\n",
        "    return s->count[n - 1];  /* the last one */\n",
        "}\n",
        "\n",
    ]
    block = "".join(lines[i % len(lines)].replace("%06d", "%06d" % i).replace("%d", str(i)) for i in range(2000))
    with open(big, "w") as f:
        f.write(MARKER + "\n")
        written = 0
        while written < megabytes * 1000 * 1000:
            f.write(block)
            written += len(block)
    one = os.path.join(directory, "one.txt")
    with open(one, "w") as f:
        f.write(MARKER + "\n")
    return big, one


OCTAL = re.compile(rb"\\([0-7]{3})")


def decode(data):
    return OCTAL.sub(lambda m: bytes([int(m.group(1), 8)]), data)


RUNS_STARTED = [0]


def first_line_ms(command, directory):
    """Milliseconds from the start key to MARKER on the pane, or None."""
    RUNS_STARTED[0] += 1
    socket = "nibbench%d-%d" % (os.getpid(), RUNS_STARTED[0])  # a server of its own
    tmux = ["tmux", "-L", socket, "-f", "/dev/null"]
    env = dict(os.environ, TERM="xterm-256color")
    # The program waits for one line on its terminal, so that the watcher is
    # attached before it starts.
    subprocess.run(tmux + ["new-session", "-d", "-x", "80", "-y", "25", "-s", "b",
                           "sh -c 'read go; exec %s'" % command],
                   cwd=directory, env=env, check=True)
    subprocess.run(tmux + ["set", "-g", "status", "off"], check=True)
    control = subprocess.Popen(tmux + ["-C", "attach", "-t", "b"], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, cwd=directory)
    try:
        control.stdin.write(b"refresh-client -C 80x25\n")
        control.stdin.flush()
        time.sleep(0.3)  # let the control client settle
        fd = control.stdout.fileno()
        while select.select([fd], [], [], 0)[0]:
            if not os.read(fd, 65536):
                break
        shown = b""
        start = time.perf_counter()
        control.stdin.write(b"send-keys -t b Enter\n")
        control.stdin.flush()
        pending = b""
        marker = MARKER.encode()
        while time.perf_counter() - start < TIMEOUT:
            if not select.select([fd], [], [], 0.5)[0]:
                continue
            chunk = os.read(fd, 65536)
            if not chunk:
                return None
            pending += chunk
            *complete, pending = pending.split(b"\n")
            for line in complete:
                if line.startswith(b"%output "):
                    shown += decode(line.split(b" ", 2)[2])
            if marker in shown:
                return (time.perf_counter() - start) * 1000.0
        return None
    finally:
        control.kill()
        control.wait()
        subprocess.run(tmux + ["kill-server"], stderr=subprocess.DEVNULL)


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    megabytes = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    bin_dir = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else "build/bin")
    for tool in ("tmux", "vim"):
        if shutil.which(tool) is None:
            sys.exit("first_screen_bench: %s is needed (tools/setup.sh installs it)" % tool)
    programs = [
        # No swap file: a run ended by the benchmark would leave one, and the
        # next vim would ask about it instead of showing the file.
        ("vim", "vim --clean -n"),
        ("nib", os.path.join(bin_dir, "nib")),
        ("nibedit", os.path.join(bin_dir, "nibedit")),
    ]
    with tempfile.TemporaryDirectory(prefix="nibbench") as directory:
        big, one = make_files(directory, megabytes)
        print("first line visible in tmux (80x25), median of %d runs" % runs)
        print("%-14s %-8s %10s   %s" % ("file", "program", "ms", "target"))
        for label, path, factor in (("%d MB" % megabytes, big, 10.0), ("one line", one, 1.0)):
            samples = {name: [] for name, _ in programs}
            # Interleaved, so that every program meets the same machine
            # (a warm page cache, the same load).
            for _ in range(runs):
                for name, command in programs:
                    ms = first_line_ms("%s %s" % (command, path), directory)
                    if ms is not None:
                        samples[name].append(ms)
            times = {name: statistics.median(s) if s else None for name, s in samples.items()}
            vim = times["vim"]
            for name, _ in programs:
                t = times[name]
                shown = "never" if t is None else "%.1f" % t
                if 0 < len(samples[name]) < runs:
                    shown += " (%d runs)" % len(samples[name])
                if name == "vim":
                    print("%-14s %-8s %10s   (the reference)" % (label, name, shown))
                    continue
                if t is None or vim is None:
                    print("%-14s %-8s %10s   no figure" % (label, name, shown))
                    continue
                limit = vim / factor
                wanted = ("at least %.0fx sooner than vim: <= %.1f ms" % (factor, limit) if factor > 1
                          else "no later than vim: <= %.1f ms" % limit)
                verdict = "met" if t <= limit else "MISSED"
                print("%-14s %-8s %10s   %s  (%.1fx vim) %s" % (label, name, shown, wanted, vim / t, verdict))


if __name__ == "__main__":
    main()
