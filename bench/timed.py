#!/usr/bin/env python3
"""timed.py LOG CMD...: run CMD once, its output (stdout and stderr) to LOG.

Prints the wall time in microseconds and the exit status, separated by a
tab. The clock runs from just before the fork to the return of wait4, so it
holds the process's own start and end but no wrapper around it (a timing tool
started in between, or a `date` forked after it, adds a millisecond or more:
about 1% of a 0.2 s run). Peak memory is not taken here: the child starts as
a copy of this interpreter, whose size its peak would then include.
"""
import os
import sys
import time


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: timed.py LOG CMD...")
    log, cmd = sys.argv[1], sys.argv[2:]
    out = os.open(log, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    start = time.perf_counter_ns()
    pid = os.fork()
    if pid == 0:
        try:
            os.dup2(out, 1)
            os.dup2(out, 2)
            os.execvp(cmd[0], cmd)
        finally:
            os._exit(127)
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter_ns() - start
    os.close(out)
    print("%d\t%d" % (elapsed // 1000, os.waitstatus_to_exitcode(status)))


if __name__ == "__main__":
    main()
