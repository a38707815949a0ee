#!/usr/bin/env python3
"""The interactive run on a pseudo-terminal: the prompt, the single key that is not echoed, the
terminal's settings after the run, and the signals that end the program during the key wait.

Usage: terminal_test.py PATH_TO_HEA_PARAMS
"""
import fcntl
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

PROMPT = b"Wcisnij ENTER by zapisac i wyjsc."
HEADER = b"WZOR\tVEC\tDELTA\t"
LIMIT = 10.0  # seconds for any one wait
RAW_FLAGS = termios.ICANON | termios.ECHO
LFLAG = 3  # index of c_lflag in a tcgetattr list


class Session:
    """The program in a scratch folder, on a new pseudo-terminal that is its controlling one."""

    def __init__(self, binary, ignore_hangup=False):
        self.folder = tempfile.mkdtemp(prefix="hea-terminal-")
        with open(os.path.join(self.folder, "lista_do_przeliczenia.txt"), "w") as f:
            f.write("AlCoCrFeNi AC BCC R\n")
        self.master, self.slave = os.openpty()
        self.before = termios.tcgetattr(self.slave)
        self.output = b""

        def take_terminal():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            if ignore_hangup:  # as under nohup
                signal.signal(signal.SIGHUP, signal.SIG_IGN)

        self.proc = subprocess.Popen(
            [binary], cwd=self.folder, stdin=self.slave, stdout=self.slave, stderr=self.slave,
            start_new_session=True, preexec_fn=take_terminal)

    def read_until(self, pattern):
        deadline = time.monotonic() + LIMIT
        while pattern not in self.output:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.master], [], [], left)[0]:
                return False
            self.output += os.read(self.master, 65536)
        return True

    def drain(self):
        while self.master >= 0 and select.select([self.master], [], [], 0.2)[0]:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.output += chunk

    def lflag(self):
        return termios.tcgetattr(self.slave)[LFLAG]

    def wait_for_raw_mode(self):
        """True once the program has switched echo and line editing off for its key read."""
        deadline = time.monotonic() + LIMIT
        while time.monotonic() < deadline:
            if self.lflag() & RAW_FLAGS == 0:
                return True
            time.sleep(0.01)
        return False

    def finish(self):
        """The exit status (negative: the signal), or None when it did not end in time."""
        try:
            status = self.proc.wait(timeout=LIMIT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            return None
        self.drain()
        return status

    def pending_input(self):
        return struct.unpack("i", fcntl.ioctl(self.slave, termios.FIONREAD, b"\0\0\0\0"))[0]

    def results(self):
        path = os.path.join(self.folder, "wyniki.txt")
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for fd in (self.master, self.slave):
            if fd >= 0:
                os.close(fd)
        shutil.rmtree(self.folder, ignore_errors=True)


def waiting_session(binary, **options):
    """A session whose program shows the prompt and waits for its key in raw mode."""
    s = Session(binary, **options)
    problem = None
    if not s.read_until(PROMPT):
        problem = "no prompt; the terminal showed %r" % s.output[-300:]
    elif not s.wait_for_raw_mode():
        problem = "echo and line editing still on during the key wait"
    if problem:
        s.close()
        raise AssertionError(problem)
    return s


def check_key(binary, key):
    s = waiting_session(binary)
    try:
        after_prompt = len(s.output)
        os.write(s.master, key)
        status = s.finish()
        assert status == 0, "exit status %r" % status
        shown = s.output[after_prompt:].strip(b"\r\n")  # the end of the prompt line
        assert shown == b"", "the key was echoed, or more shown: %r" % shown
        assert (s.results() or b"").startswith(HEADER), "no wyniki.txt"
        after = termios.tcgetattr(s.slave)
        assert after == s.before, "terminal settings changed: %r -> %r" % (s.before, after)
        assert s.pending_input() == 0, "%d bytes of the key left for the shell" % s.pending_input()
    finally:
        s.close()


def check_signal(binary, send, signum):
    s = waiting_session(binary)
    try:
        send(s)
        status = s.finish()
        assert status == -signum, "exit status %r, not death by signal %d" % (status, signum)
        assert s.results() is None, "wyniki.txt written"
        assert s.lflag() & RAW_FLAGS == RAW_FLAGS, "terminal left without echo or line editing"
        assert termios.tcgetattr(s.slave) == s.before, "terminal settings changed"
    finally:
        s.close()


def check_terminal_gone(binary):
    s = waiting_session(binary, ignore_hangup=True)
    try:
        os.close(s.master)
        s.master = -1
        status = s.finish()
        assert status == 1, "exit status %r" % status
        assert s.results() is None, "wyniki.txt written"
    finally:
        s.close()


def check_progress(binary, table_on_terminal=False):
    """Batch mode with stderr on a terminal: a run of over a second shows its progress line, and
    the line is erased at the end. With the table on that terminal too, no progress line cuts
    into its rows."""
    folder = tempfile.mkdtemp(prefix="hea-progress-")
    master, slave = os.openpty()
    shown = bytearray()
    drain = threading.Thread(target=read_all, args=(master, shown), daemon=True)
    drain.start()
    try:
        fifo = os.path.join(folder, "list")
        os.mkfifo(fifo)
        output = "-" if table_on_terminal else os.path.join(folder, "out.tsv")
        proc = subprocess.Popen([binary, "-j", "2", "-o", output, fifo],
                                stdin=subprocess.DEVNULL,
                                stdout=slave if table_on_terminal else subprocess.DEVNULL,
                                stderr=slave, env={**os.environ, "LC_ALL": "C", "LANGUAGE": ""})
        with open(fifo, "w") as feed:  # alloys for about 1.6 s
            for _ in range(16):
                feed.write("AlCoCrFeNi AC BCC R\n" * 2000)
                feed.flush()
                time.sleep(0.1)
        assert proc.wait(timeout=LIMIT) == 0, "batch run failed"
        time.sleep(0.3)
        if table_on_terminal:
            assert b"alloys/s" not in shown, "a progress line among the rows"
            assert shown.count(b"AlCoCrFeNi\t") == 32000, "rows lost"
        else:
            assert b"alloys/s" in shown, "no progress line: %r" % shown[-200:]
            assert shown.endswith(b"\r\x1b[K"), "progress line not erased: %r" % shown[-40:]
    finally:
        os.close(slave)
        drain.join(timeout=5)
        os.close(master)
        shutil.rmtree(folder, ignore_errors=True)


def read_all(fd, into):
    """Reads a terminal's output into a bytearray until it is closed."""
    while True:
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return
        if not chunk:
            return
        into += chunk


def main():
    binary = os.path.abspath(sys.argv[1])
    checks = [
        ("the key 'x' ends the wait, unechoed", lambda: check_key(binary, b"x")),
        ("Escape ends the wait", lambda: check_key(binary, b"\x1b")),
        ("an arrow key leaves no bytes behind", lambda: check_key(binary, b"\x1b[A")),
        ("SIGINT during the wait", lambda: check_signal(
            binary, lambda s: s.proc.send_signal(signal.SIGINT), signal.SIGINT)),
        ("SIGTERM during the wait", lambda: check_signal(
            binary, lambda s: s.proc.send_signal(signal.SIGTERM), signal.SIGTERM)),
        ("Ctrl-C typed during the wait", lambda: check_signal(
            binary, lambda s: os.write(s.master, b"\x03"), signal.SIGINT)),
        ("terminal closed before a key (hangup ignored)", lambda: check_terminal_gone(binary)),
        ("batch progress line on a terminal", lambda: check_progress(binary)),
        ("no progress line when the table goes to the terminal",
         lambda: check_progress(binary, table_on_terminal=True)),
    ]
    passed = failed = 0
    for name, check in checks:
        try:
            check()
            passed += 1
            print("ok - " + name)
        except (AssertionError, OSError) as error:
            failed += 1
            print("FAIL - %s: %s" % (name, error))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
