#!/usr/bin/env python3
"""What Vireo spends around its engine, on a clip short enough that the rest shows.

    python3 bench/overhead.py [--rounds N] [--seconds S] CLI [CLI ...]

Each vireo-cli given (two builds to compare: copy build/cli/vireo-cli aside before a change)
converts the same clip for the "PDA", round after round and in turn with the engine alone (the
ffmpeg lines the encoder front logged, run as bench.py runs them). Prints the medians of wall
and CPU time (user + system of every process started, the detached launcher included); Vireo
minus the engine is the cost of the machinery. Run by hand, never by ctest.
"""

import argparse
import ctypes
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402
from bench import Home, engine_runs, ffmpeg, timed  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("clis", nargs="+", help="vireo-cli programs to compare")
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--seconds", type=int, default=2, help="length of the clip")
    parser.add_argument("--dir", default="/tmp/vireo-overhead")
    args = parser.parse_args()
    # The launcher is detached: as the subreaper this process waits for it, and counts its CPU.
    ctypes.CDLL(None).prctl(bench.PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    os.makedirs(os.path.join(args.dir, "out"), exist_ok=True)
    source = os.path.join(args.dir, f"clip-{args.seconds}s.mp4")
    if not os.path.exists(source):
        ffmpeg("-f", "lavfi", "-i", "testsrc2=size=640x480:rate=25,noise=alls=10:allf=t+u",
               "-f", "lavfi", "-i", "sine=sample_rate=44100", "-t", str(args.seconds),
               "-c:v", "libx264", "-preset", "veryfast", "-c:a", "aac", source)
    homes = [Home(os.path.join(args.dir, f"home{i}")) for i in range(len(args.clis))]

    def convert(i):
        output = os.path.join(args.dir, "out", f"vireo{i}.avi")
        return timed([args.clis[i], "convert", source, "--device", "PDA", "-o", output,
                      "--quiet", "--discard-interrupted"], env=homes[i].env)

    # A first run each, not counted: it writes the tools into the working directory.
    for i in range(len(args.clis)):
        convert(i)
    first_output = os.path.join(args.dir, "out", "vireo0.avi")
    engine = [line.replace(first_output, os.path.join(args.dir, "out", "engine.avi"))
              for line in homes[0].engine_lines()]
    runs = {name: [] for name in args.clis + ["engine"]}
    order = list(range(len(args.clis))) + ["engine"]
    for r in range(args.rounds):
        for who in order[r % len(order):] + order[:r % len(order)]:
            if who == "engine":
                runs["engine"].append(engine_runs(engine, args.dir))
            else:
                runs[args.clis[who]].append(convert(who))
    print(f"{args.seconds}-second clip, {args.rounds} rounds, load at the end {bench.load()}")
    for name, figures in runs.items():
        walls = [w for w, _ in figures]
        cpus = [c for _, c in figures]
        print(f"{name}: wall {statistics.median(walls):.2f} s (min {min(walls):.2f}), "
              f"CPU {statistics.median(cpus):.2f} s (min {min(cpus):.2f})")


if __name__ == "__main__":
    main()
