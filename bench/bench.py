#!/usr/bin/env python3
"""Vireo against the converters a user would pick instead, on the same jobs.

Started by bench/run, which installs and builds first. Each job is run by every tool in turn,
round after round, so that a slow drift of the machine's load falls on all of them alike; the
figures are medians with their minimum and maximum, and the load average is printed beside
them. Given twice the CPUs of --cores, Vireo and its engine also run at once, each on its own
CPUs, which a host's changing moods meet alike. Wall time is what a user waits; CPU time (user
+ system of every process the tool started) shows what a tool costs when the machine is too
busy for wall times to mean much.

Every tool runs at the lowest priority (nice 19), because that is where Vireo's runs encode by
default: on a machine that others use, a comparison at different priorities measures the others.
"""

import argparse
import ctypes
import fcntl
import datetime
import os
import re
import resource
import shlex
import shutil
import signal
import statistics
import subprocess
import sys
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLI = os.path.join(REPO, "build", "cli", "vireo-cli")
GUI = os.path.join(REPO, "build", "app", "vireo")
NICE = ["nice", "-n", "19"]
PR_SET_CHILD_SUBREAPER = 36
F_SETPIPE_SZ = 1031


def say(text=""):
    print(text, flush=True)


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def stolen():
    """Seconds the host has kept this machine's CPUs from it since boot (the "steal" of
    /proc/stat): on a virtual machine, time taken while a tool ran makes its wall time longer
    through no fault of its own."""
    with open("/proc/stat") as f:
        fields = f.readline().split()
    return int(fields[8]) / os.sysconf("SC_CLK_TCK")


# Two sets of --cores CPUs when the machine has room for both: Vireo and its engine then also
# run at once, one on each (side_by_side).
SIDE_BY_SIDE_CPUS = []


def pin_to(count):
    """Keeps this process and every tool it starts on the first COUNT CPUs it may use, so that
    a larger machine measures what a smaller one would: ffmpeg and HandBrakeCLI size their
    thread pools from the CPUs they may run on."""
    allowed = sorted(os.sched_getaffinity(0))
    if count > len(allowed):
        raise SystemExit(f"--cores {count}: only {len(allowed)} CPUs here")
    if 2 * count <= len(allowed):
        SIDE_BY_SIDE_CPUS[:] = [allowed[:count], allowed[count:2 * count]]
    os.sched_setaffinity(0, allowed[:count])


def cores_text():
    allowed = sorted(os.sched_getaffinity(0))
    text = f"{len(allowed)} cores"
    if len(allowed) < os.cpu_count():
        text += f" of {os.cpu_count()} (CPUs {','.join(map(str, allowed))})"
    return text


def cpu_model():
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return "unknown"


def reap_orphans():
    """Waits for the processes a tool left behind (Vireo's launcher is detached): as the
    subreaper this process inherits them, and their CPU time then counts for the tool."""
    while True:
        try:
            os.waitpid(-1, 0)
        except ChildProcessError:
            return


def timed(command, cwd=None, env=None):
    """Runs a command to its end; (wall seconds, CPU seconds of it and everything it started)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    done = subprocess.run(command, cwd=cwd, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT)
    wall = time.monotonic() - start
    reap_orphans()
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    if done.returncode != 0:
        text = done.stdout.decode(errors="replace")[-3000:]
        raise SystemExit(f"failed ({done.returncode}): {command}\n{text}")
    return wall, cpu


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", *args],
                   check=True)


# ---------------------------------------------------------------- sources


def make_sources(folder, quick):
    os.makedirs(folder, exist_ok=True)
    sources = {}

    def made(name, *args):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            say(f"making {name} ...")
            ffmpeg(*args, "-f", fmt_of(name), path + ".part")
            os.rename(path + ".part", path)
        sources[name] = path

    def fmt_of(name):
        return {"mp4": "mp4", "mpg": "mpeg", "avi": "avi"}[name.rsplit(".", 1)[1]]

    # A moving test picture with film grain: something an encoder has to work for.
    picture = "testsrc2=size={size}:rate=25,noise=alls=10:allf=t+u"
    made("pda-640x480-h264.mp4",
         "-f", "lavfi", "-i", picture.format(size="640x480"),
         "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100,aformat=channel_layouts=stereo",
         "-t", "120", "-c:v", "libx264", "-preset", "veryfast", "-b:v", "1500k",
         "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "128k")
    if not quick:
        made("vga-1920x1080-h264.mp4",
             "-f", "lavfi", "-i", picture.format(size="1920x1080"),
             "-f", "lavfi", "-i", "sine=frequency=330:sample_rate=48000,aformat=channel_layouts=stereo",
             "-t", "60", "-c:v", "libx264", "-preset", "ultrafast", "-b:v", "6000k",
             "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "160k")
        made("dvd-720x576-mpeg2.mpg",
             "-f", "lavfi", "-i", picture.format(size="720x576"),
             "-f", "lavfi", "-i", "sine=frequency=550:sample_rate=48000,aformat=channel_layouts=stereo",
             "-t", "60", "-c:v", "mpeg2video", "-b:v", "5000k", "-aspect", "4:3",
             "-c:a", "mp2", "-b:a", "192k")
        # About 1 GB of uncompressed pictures: the probe must not read the whole file.
        made("probe-1gb.avi",
             "-f", "lavfi", "-i", "testsrc=size=640x480:rate=25",
             "-f", "lavfi", "-i", "sine=sample_rate=44100", "-t", "90",
             "-c:v", "rawvideo", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le")
        queue = os.path.join(folder, "queue")
        os.makedirs(queue, exist_ok=True)
        for i in range(20):
            made(os.path.join("queue", f"clip{i:02}.mp4"),
                 "-f", "lavfi", "-i", f"testsrc2=size=320x240:rate=25",
                 "-f", "lavfi", "-i", "sine=sample_rate=44100", "-t", "2",
                 "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac")
    return sources


# ---------------------------------------------------------------- the tools


class Home:
    """A home of Vireo's own (values, working directory, settings), so the benchmark neither
    reads nor disturbs the user's."""

    def __init__(self, folder):
        self.folder = folder
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        self.env = dict(os.environ, HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                        XDG_CACHE_HOME=os.path.join(folder, "cache"), QT_QPA_PLATFORM="offscreen",
                        VIREO_ENGINE_LOG="1")
        self.workdir = os.path.join(folder, "cache", "Vireo")

    def engine_time(self):
        """How long the engine's processes ran in the last task, from the first one's start to
        the last one's end, and their CPU time, as the front logged them (each pass its own)."""
        wall = cpu = 0.0
        with open(os.path.join(self.workdir, "2.txt"), encoding="utf-8", errors="replace") as f:
            for line in f:
                found = re.match(r"Engine time: ([\d.]+) s, CPU ([\d.]+) s", line)
                if found:
                    wall += float(found.group(1))
                    cpu += float(found.group(2))
        return wall, cpu

    def engine_lines(self):
        """The ffmpeg command lines the encoder front ran for the last task, as it logged them."""
        lines = []
        with open(os.path.join(self.workdir, "2.txt"), encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("Engine: "):
                    lines.append(line[len("Engine: "):].rstrip("\r\n"))
        return lines


def engine_settings(lines):
    """What the front chose (size, bit rates, FourCC, sound), read back from its command: the
    other tools get the same."""
    text = " ".join(lines)
    def find(pattern, default=None):
        m = re.search(pattern, text)
        return m.group(1) if m else default
    # The front scales with zimg's lanczos ("zscale=w=W:h=H:filter=lanczos") or swscale's
    # ("scale=W:H:flags=..."); the other tools, and the reference the outputs are measured
    # against, take swscale's kernel of the same name, as a user would type it.
    return {
        "width": int(find(r"(?<![a-z])(?:scale=|zscale=w=)(\d+):")),
        "height": int(find(r"(?<![a-z])(?:scale=\d+:|zscale=w=\d+:h=)(\d+)")),
        "scaler": find(r"(?:scale=\d+:\d+:flags=|zscale=w=\d+:h=\d+:filter=)(\w+)", "bicubic"),
        "vkbps": int(find(r"-b:v (\d+)k")), "fourcc": find(r"-tag:v (\w+)", ""),
        "akbps": int(find(r"-b:a (\d+)k")), "channels": int(find(r"-ac (\d+)", "2")),
        "rate": int(find(r"-ar (\d+)", "44100")),
    }


def plain_ffmpeg(source, output, s, two_pass, passlog):
    """The command a user would type for the same job."""
    video = ["-vf", f"scale={s['width']}:{s['height']}:flags={s['scaler']}", "-c:v", "mpeg4",
             "-b:v", f"{s['vkbps']}k"] + (["-tag:v", s["fourcc"]] if s["fourcc"] else [])
    audio = ["-c:a", "libmp3lame", "-b:a", f"{s['akbps']}k", "-ac", str(s["channels"]),
             "-ar", str(s["rate"])]
    base = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-i", source]
    if not two_pass:
        return [shlex.join(base + video + audio + [output])]
    return [shlex.join(base + video + ["-pass", "1", "-passlogfile", passlog, "-an",
                                       "-f", "null", "/dev/null"]),
            shlex.join(base + video + ["-pass", "2", "-passlogfile", passlog] + audio +
                       [output])]


def handbrake(source, output, s, two_pass):
    """HandBrake's MPEG-4 and MP3 encoders with the same size and rates (it writes no AVI:
    Matroska is the nearest container it has)."""
    args = ["HandBrakeCLI", "-i", source, "-o", output, "-f", "av_mkv", "-e", "mpeg4",
                   "-b", str(s["vkbps"]), "-w", str(s["width"]), "-l", str(s["height"]),
                   "--non-anamorphic", "--crop", "0:0:0:0", "--cfr",
                   "-E", "mp3", "-B", str(s["akbps"]), "-R", str(s["rate"] / 1000),
                   "-6", "mono" if s["channels"] == 1 else "stereo"]
    if two_pass:
        args.append("-2")
    return [shlex.join(args)]


# ---------------------------------------------------------------- quality


def quality(source, output, width, height, scaler):
    """SSIM and PSNR of the output's picture against the source scaled the same way, frames
    matched by their index."""
    graph = (f"[0:v]setpts=N,setsar=1,format=yuv420p[o];"
             f"[1:v]scale={width}:{height}:flags={scaler},setsar=1,format=yuv420p,setpts=N[r];"
             f"[o]split[o1][o2];[r]split[r1][r2];[o1][r1]ssim;[o2][r2]psnr")
    done = subprocess.run(NICE + ["ffmpeg", "-hide_banner", "-nostdin", "-i", output, "-i",
                                  source, "-lavfi", graph, "-f", "null", "-"],
                          stderr=subprocess.PIPE, stdout=subprocess.DEVNULL)
    text = done.stderr.decode(errors="replace")
    ssim = re.search(r"SSIM .*All:([\d.]+)", text)
    psnr = re.search(r"PSNR .*average:([\d.inf]+)", text)
    return (float(ssim.group(1)) if ssim else float("nan"),
            float(psnr.group(1)) if psnr else float("nan"))


# ---------------------------------------------------------------- a comparison


def side_by_side(jobs, rounds):
    """Wall times of two tools run at once, each on its own set of CPUs, the sets swapped every
    round. On a host whose moods change from second to second, two runs one after the other
    often meet different ones (the PDA job's pairs differed by up to a third); run at once,
    both meet the same. Each tool runs in a process of its own, which waits for what it
    started as the bench does."""
    workers = []
    for job in jobs:
        go_read, go_write = os.pipe()
        done_read, done_write = os.pipe()
        pid = os.fork()
        if pid == 0:
            os.close(go_write)
            os.close(done_read)
            # The earlier worker's pipes: held here, its end of the rounds would never come.
            for _, go, done in workers:
                go.close()
                done.close()
            ctypes.CDLL(None).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
            status = 0
            with os.fdopen(go_read) as go, os.fdopen(done_write, "w") as done:
                try:
                    for line in go:
                        os.sched_setaffinity(0, SIDE_BY_SIDE_CPUS[int(line)])
                        done.write(f"{job()[0]}\n")
                        done.flush()
                except BaseException as failure:  # the bench's SystemExit included
                    done.write(f"failed: {failure}\n")
                    status = 1
            os._exit(status)
        os.close(go_read)
        os.close(done_write)
        workers.append((pid, os.fdopen(go_write, "w"), os.fdopen(done_read)))
    walls = [[] for _ in jobs]
    try:
        for run in range(rounds):
            for i, (_, go, _) in enumerate(workers):
                go.write(f"{(run + i) % 2}\n")
                go.flush()
            for i, (_, _, done) in enumerate(workers):
                answer = done.readline().strip()
                if not answer or answer.startswith("failed"):
                    raise SystemExit(f"side by side: {answer or 'a worker died'}")
                walls[i].append(float(answer))
    finally:
        for pid, go, done in workers:
            go.close()
            done.close()
            os.waitpid(pid, 0)
    return walls


def spread(values):
    return f"{statistics.median(values):6.2f} s ({min(values):.2f}-{max(values):.2f})"


def compare(name, source, device, two_pass, runs, extra_pairs, bench_dir, report):
    say(f"\n== {name}: {os.path.basename(source)} for \"{device}\"" +
        (", two passes" if two_pass else "") + f"  [load {load()}]")
    home = Home(os.path.join(bench_dir, "home"))
    out = os.path.join(bench_dir, "out")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    scratch = os.path.join(bench_dir, "scratch")
    os.makedirs(scratch, exist_ok=True)

    vireo_out = os.path.join(out, "vireo.avi")
    vireo = [CLI, "convert", source, "--device", device, "-o", vireo_out, "--quiet",
                        "--discard-interrupted"]
    if two_pass:
        vireo += ["--switch", "2pass"]
    # A first run that is not counted: it writes the tools into the working directory, and
    # tells which ffmpeg commands the front runs.
    timed(vireo, env=home.env)
    lines = home.engine_lines()
    if not lines:
        raise SystemExit("the encoder front logged no engine command")
    settings = engine_settings(lines)
    engine_out = os.path.join(out, "engine.avi")
    engine = [l.replace(vireo_out, engine_out) for l in lines]
    say("engine: " + "\n        ".join(engine))
    say(f"settings: {settings}")

    # Each Vireo run's own time: its wall and CPU time less what its engine's processes took
    # in that same run. The host's moods then fall on the engine alone.
    own = []

    def vireo_run():
        wall, cpu = timed(vireo, env=home.env)
        engine_wall, engine_cpu = home.engine_time()
        own.append((wall - engine_wall, cpu - engine_cpu, engine_wall))
        return wall, cpu

    tools = {
        "vireo": (vireo_run, vireo_out),
        "engine": (lambda: engine_runs(engine, scratch), engine_out),
        "ffmpeg": (lambda: sum_runs(plain_ffmpeg(source, os.path.join(out, "ffmpeg.avi"),
                                                 settings, two_pass,
                                                 os.path.join(scratch, "plain")), scratch),
                   os.path.join(out, "ffmpeg.avi")),
        "handbrake": (lambda: sum_runs(handbrake(source, os.path.join(out, "handbrake.mkv"),
                                                 settings, two_pass), scratch),
                      os.path.join(out, "handbrake.mkv")),
    }
    walls = {t: [] for t in tools}
    cpus = {t: [] for t in tools}
    loads = []
    order = list(tools)
    stolen_before = stolen()
    for run in range(runs):
        loads.append(load())
        # Vireo right beside its engine and ffmpeg beside HandBrakeCLI, each pair in turns and
        # the pairs in turns: the host's moods last seconds, and the two figures of a pair then
        # meet the same one, while no tool always follows the same one.
        pairs = [["vireo", "engine"], ["ffmpeg", "handbrake"]]
        if run % 2:
            pairs = [pair[::-1] for pair in pairs]
        if run % 4 >= 2:
            pairs.reverse()
        for tool in pairs[0] + pairs[1]:
            wall, cpu = tools[tool][0]()
            walls[tool].append(wall)
            cpus[tool].append(cpu)
        say(f"round {run + 1}/{runs} [load {loads[-1]}]: " +
            ", ".join(f"{t} {walls[t][-1]:.2f}s" for t in order))

    # More pairs of Vireo and its engine, one right after the other, the order swapped every
    # pair: the host's moods change from one run to the next by as much as Vireo's whole cost,
    # and the median of many pairs is what tells the two apart.
    pair_ratios = [v / e for v, e in zip(walls["vireo"], walls["engine"])]
    for run in range(extra_pairs):
        pair = {}
        for tool in (["vireo", "engine"] if run % 2 else ["engine", "vireo"]):
            pair[tool] = tools[tool][0]()[0]
        pair_ratios.append(pair["vireo"] / pair["engine"])
    if extra_pairs:
        say(f"vireo / engine in {len(pair_ratios)} pairs: " +
            ", ".join(f"{r:.3f}" for r in pair_ratios))

    together = []
    if SIDE_BY_SIDE_CPUS:
        say(f"side by side on CPUs {SIDE_BY_SIDE_CPUS[0]} and {SIDE_BY_SIDE_CPUS[1]}, "
            f"{runs} rounds")
        at_once = side_by_side([tools["vireo"][0], tools["engine"][0]], runs)
        together = [v / e for v, e in zip(*at_once)]
        say("vireo / engine at once: " + ", ".join(f"{r:.3f}" for r in together))

    lines_out = [f"### {name}", "", f"load average at each round: {'; '.join(loads)}; "
                 f"CPU time the host took away during the rounds: {stolen() - stolen_before:.1f} s",
                 "",
                 "| tool | wall, median (min-max) | CPU, median | size | SSIM | PSNR |",
                 "| --- | --- | --- | --- | --- | --- |"]
    facts = {}
    for tool, (_, path) in tools.items():
        size = os.path.getsize(path)
        ssim, psnr = quality(source, path, settings["width"], settings["height"],
                             settings["scaler"])
        facts[tool] = (statistics.median(walls[tool]), size, ssim)
        lines_out.append(f"| {tool} | {spread(walls[tool])} | {statistics.median(cpus[tool]):.2f} s"
                         f" | {size / 1e6:.2f} MB | {ssim:.4f} | {psnr:.2f} dB |")
    lines_out.append("")
    for other in ("engine", "ffmpeg", "handbrake"):
        pairs = [v / o for v, o in zip(walls["vireo"], walls[other])]
        lines_out.append(f"- vireo / {other}: {statistics.median(pairs):.3f} (median of the "
                         f"rounds' ratios), {facts['vireo'][0] / facts[other][0]:.3f} (ratio of "
                         f"medians); CPU {statistics.median(cpus['vireo']) / statistics.median(cpus[other]):.3f}")
    if own:
        walls_own = [w for w, _, _ in own]
        lines_out.append(
            f"- Vireo's own time, each run less its engine's processes in that run: "
            f"{statistics.median(walls_own) * 1000:.0f} ms ({min(walls_own) * 1000:.0f}-"
            f"{max(walls_own) * 1000:.0f}), CPU {statistics.median(c for _, c, _ in own) * 1000:.0f}"
            f" ms; Vireo / its engine in the same run "
            f"{statistics.median((e + w) / e for w, _, e in own):.3f} ({len(own)} runs)")
    if extra_pairs:
        lines_out.append(f"- vireo / engine in {len(pair_ratios)} pairs: "
                         f"{statistics.median(pair_ratios):.3f} (median of the pairs' ratios, "
                         f"{min(pair_ratios):.3f}-{max(pair_ratios):.3f}), the two one right "
                         f"after the other: the {runs} rounds' and {extra_pairs} more")
    if together:
        lines_out.append(f"- vireo / engine side by side: {statistics.median(together):.3f} "
                         f"(median of {len(together)} rounds' ratios, {min(together):.3f}-"
                         f"{max(together):.3f}), both at once, each on its own "
                         f"{len(SIDE_BY_SIDE_CPUS[0])} CPUs, swapped every round")
    lines_out.append(f"- SSIM vireo - ffmpeg: {facts['vireo'][2] - facts['ffmpeg'][2]:+.4f}; "
                     f"size vireo / ffmpeg: {facts['vireo'][1] / facts['ffmpeg'][1]:.3f}")
    lines_out.append("")
    for line in lines_out:
        say(line)
    report.extend(lines_out)


def engine_runs(lines, cwd):
    """The front's command lines, run as the front runs them: a two-process line's pictures go
    through a pipe of the front's size (1 MB), where a shell's pipe holds less than one picture
    and makes the two processes wait on each other at every frame; the parts of a line joined by
    " & " (the halves of an encoding, its sound) run at once, and the line is done when all are;
    a line ending in " &" runs on beside the next ones until a line "wait"."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    background = []
    for line in lines:
        if line == "wait":
            finish(background, line)
            background = []
        elif line.endswith(" &"):
            background += start_at_once(line[:-2], cwd)
        elif " | " in line or " & " in line:
            finish(start_at_once(line, cwd), line)
        else:
            finish([subprocess.Popen(NICE + ["bash", "-c", line], cwd=cwd,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)], line)
    finish(background, "the lines left running")
    wall = time.monotonic() - start
    reap_orphans()
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def finish(processes, what):
    statuses = [p.wait() for p in processes]
    if any(statuses):
        raise SystemExit(f"failed {statuses}: {what}")


def start_at_once(line, cwd):
    """Starts the pipelines of one or two commands of a line, joined by " & "."""
    processes = []
    for group in line.split(" & "):
        commands = [NICE + shlex.split(part) for part in group.split(" | ")]
        if len(commands) == 1:
            processes.append(subprocess.Popen(commands[0], cwd=cwd, stdout=subprocess.DEVNULL,
                                              stderr=subprocess.DEVNULL,
                                              stdin=subprocess.DEVNULL))
            continue
        read, write = os.pipe()
        fcntl.fcntl(write, F_SETPIPE_SZ, 1 << 20)
        processes.append(subprocess.Popen(commands[0], cwd=cwd, stdout=write,
                                          stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL))
        os.close(write)
        processes.append(subprocess.Popen(commands[1], cwd=cwd, stdin=read,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        os.close(read)
    return processes


def sum_runs(commands, cwd):
    """Shell command lines one after the other, at Vireo's priority."""
    wall = cpu = 0.0
    for command in commands:
        w, c = timed(NICE + ["bash", "-c", command], cwd=cwd)
        wall += w
        cpu += c
    return wall, cpu


# ---------------------------------------------------------------- around the engine


def probe_time(source, runs, bench_dir, report):
    home = Home(os.path.join(bench_dir, "home"))
    times = [timed([CLI, "probe", source], env=home.env)[0] for _ in range(runs)]
    # The program's own start-up, to tell it from the probe.
    starts = [timed([CLI, "--version"], env=home.env)[0] for _ in range(runs)]
    line = (f"- probe of the 1 GB AVI (`vireo-cli probe`): {spread(times)}; "
            f"`vireo-cli --version` alone: {spread(starts)}")
    say(line)
    report.append(line)


def queue_gap(folder, bench_dir, report):
    """The time a queue of 20 two-second clips spends between its tasks: the whole run less what
    the engine itself took for each clip."""
    home = Home(os.path.join(bench_dir, "home"))
    clips = sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".mp4"))
    out = os.path.join(bench_dir, "queue-out")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    timed([CLI, "convert", clips[0], "--device", "PDA", "-o", os.path.join(out, "warm.avi"),
           "--quiet", "--discard-interrupted"], env=home.env)
    engine = home.engine_lines()
    wall, _ = timed([CLI, "convert", *clips, "--device", "PDA", "--quiet",
                     "--discard-interrupted"], env=home.env)
    engine_wall = statistics.median(
        engine_runs([engine[0]], bench_dir)[0] for _ in range(5))
    gap = (wall - len(clips) * engine_wall) / len(clips)
    line = (f"- queue of {len(clips)} two-second clips: {wall:.2f} s in all, the engine alone "
            f"{engine_wall:.2f} s a clip, so {gap:.2f} s a task around the engine")
    say(line)
    report.append(line)
    # The outputs land beside the sources, which are all MP4.
    for name in os.listdir(folder):
        if name.endswith(".avi"):
            os.remove(os.path.join(folder, name))


def gui_figures(runs, bench_dir, report):
    """Start-up to an idle main window, offscreen, and the window's memory once idle."""
    home = Home(os.path.join(bench_dir, "home"))
    starts, rss = [], []
    for _ in range(runs):
        start = time.monotonic()
        process = subprocess.Popen([GUI], env=home.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        # Idle: the process sleeps and its CPU time stops growing.
        last, idle_since = -1, None
        while time.monotonic() - start < 20:
            with open(f"/proc/{process.pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks = int(fields[11]) + int(fields[12])
            now = time.monotonic()
            if ticks == last:
                if idle_since is None:
                    idle_since = now
                elif now - idle_since > 0.3:
                    break
            else:
                last, idle_since = ticks, None
            time.sleep(0.005)
        starts.append(idle_since - start)
        with open(f"/proc/{process.pid}/status") as f:
            rss.append(int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1)) / 1024)
        process.send_signal(signal.SIGTERM)
        process.wait()
    line = (f"- GUI start-up to an idle main window (offscreen; CPU time stops growing): "
            f"{spread(starts)}; memory when idle {statistics.median(rss):.0f} MB")
    say(line)
    report.append(line)


# ---------------------------------------------------------------- main


JOBS = ["pda", "vga", "passes", "around"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--quick", action="store_true", help="3 rounds, the PDA job only")
    parser.add_argument("--runs", type=int, help="rounds per job (default 5, --quick 3)")
    parser.add_argument("--dir", default="/tmp/vireo-bench",
                        help="sources and scratch files (kept: sources are made once)")
    parser.add_argument("--seconds", type=int,
                        help="the PDA jobs on the clip's first N seconds only: for a machine too "
                             "busy to encode the whole clip a few times")
    parser.add_argument("--cores", type=int,
                        help="run every tool on this many of the machine's CPUs only (the "
                             "figures of a smaller machine on a larger one)")
    parser.add_argument("--job", action="append", choices=JOBS,
                        help="only this job (may be given again); --quick is --job pda")
    parser.add_argument("--pairs", type=int,
                        help="runs of Vireo and its engine alone, in pairs, after the rounds "
                             "(default 6, --quick 0)")
    parser.add_argument("--no-build", action="store_true", help="(bench/run) do not build")
    args = parser.parse_args()
    jobs = args.job or (["pda"] if args.quick else JOBS)
    runs = args.runs or (3 if args.quick else 5)
    pairs = args.pairs if args.pairs is not None else (0 if args.quick else 6)
    ctypes.CDLL(None).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    if args.cores:
        pin_to(args.cores)

    say(f"{datetime.datetime.utcnow():%Y-%m-%d %H:%M} UTC; {cores_text()}, "
        f"{cpu_model()}; load {load()}; bench/run {' '.join(sys.argv[1:])}")
    sources = make_sources(os.path.join(args.dir, "sources"), jobs == ["pda"])
    report = [f"## {datetime.datetime.utcnow():%Y-%m-%d %H:%M} UTC: `bench/run "
              f"{' '.join(sys.argv[1:])}`".rstrip(), "",
              f"{cores_text()} ({cpu_model()}), load at start {load()}", ""]
    pda = sources["pda-640x480-h264.mp4"]
    if args.seconds:
        cut = pda.replace(".mp4", f"-{args.seconds}s.mp4")
        if not os.path.exists(cut):
            ffmpeg("-i", pda, "-t", str(args.seconds), "-c", "copy", cut)
        pda = cut
    if "pda" in jobs:
        compare("PDA, one pass", pda, "PDA", False, runs, pairs, args.dir, report)
    if "vga" in jobs:
        compare("VGA (e800), one pass", sources["vga-1920x1080-h264.mp4"], "VGA (e800)", False,
                runs, pairs, args.dir, report)
    if "passes" in jobs:
        compare("PDA, two passes", pda, "PDA", True, runs, pairs, args.dir, report)
    if "around" in jobs:
        report.append("### Around the engine")
        report.append("")
        probe_time(sources["probe-1gb.avi"], runs, args.dir, report)
        queue_gap(os.path.join(args.dir, "sources", "queue"), args.dir, report)
        gui_figures(runs, args.dir, report)
    say(f"\nload at the end {load()}")
    report.append(f"\nload at the end {load()}")
    with open(os.path.join(args.dir, "last-report.md"), "w") as f:
        f.write("\n".join(report) + "\n")
    say(f"(the report is also in {os.path.join(args.dir, 'last-report.md')})")


if __name__ == "__main__":
    main()
