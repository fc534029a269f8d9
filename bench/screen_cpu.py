#!/usr/bin/env python3
"""What a screen left alone costs: the game in a real window (one Xvfb, Mesa
drawing on the CPU) on each screen, for SECONDS after it settles, as the
process's CPU time per second of wall time, with the frames shown and skipped.

    python3 bench/screen_cpu.py [--before BUILD] [--build BUILD] [--no-build]
                                [--assets DIR] [--seconds 10] [--settle 5]
                                [--repeat 1] [SCREEN ...]

--before BUILD runs another build's binary too (one built from an older commit
into a folder of its own), interleaved screen by screen with this one so both
see the same load. Such a binary may not count frames; its counts read "-".
Each binary is given its own build's assets (BUILD/assets); a build folder
without them is given --assets DIR (by default the assets of --build) rather
than run with no pictures. Which folder each used is printed first.
The machine's load average is printed with the figures: other work on a
shared machine moves them.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "assetgen"))
from gen import screens  # noqa: E402  (the game's table of screens)

# Every screen of the game's table but the splash, which leaves by itself before it settles.
SCREENS = [s.cls for s in screens.read() if s.kind != "Splash"]
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "768x1024x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            sys.exit("screen_cpu: Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def frame_counts(err_path, nth):
    """The nth 'frames: shown=A skipped=B' line of a run, or None."""
    with open(err_path) as f:
        lines = [l for l in f if l.startswith("frames: ")]
    if len(lines) <= nth:
        return None
    parts = dict(p.split("=") for p in lines[nth].split()[1:])
    return int(parts["shown"]), int(parts["skipped"])


def measure(binary, assets, screen, display, args, counts):
    work = tempfile.mkdtemp(prefix="lumora-screen-cpu-")
    err_path = os.path.join(work, "stderr.txt")
    env = dict(os.environ, DISPLAY=display, HOME=work, XDG_CONFIG_HOME=work)
    env.pop("WAYLAND_DISPLAY", None)
    command = [binary, "--scene", screen, "--settings", os.path.join(work, "settings.json"), "--seed", "1",
               "--assets", assets]
    if counts:
        command.append("--frame-counts")
    with open(err_path, "w") as err:
        game = subprocess.Popen(command, env=env, cwd=work, stdout=subprocess.DEVNULL, stderr=err)
    try:
        time.sleep(args.settle)
        if game.poll() is not None:
            return None
        if counts:
            game.send_signal(signal.SIGUSR1)
        cpu0, wall0 = cpu_seconds(game.pid), time.monotonic()
        time.sleep(args.seconds)
        cpu1, wall1 = cpu_seconds(game.pid), time.monotonic()
        if counts:
            game.send_signal(signal.SIGUSR1)
            time.sleep(0.3)
        cores = (cpu1 - cpu0) / (wall1 - wall0)
        frames = None
        if counts:
            first, last = frame_counts(err_path, 0), frame_counts(err_path, 1)
            if first and last:
                frames = (last[0] - first[0], last[1] - first[1])
        return cores, frames
    finally:
        game.terminate()
        try:
            game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait()
        shutil.rmtree(work, ignore_errors=True)


def counts_frames(binary):
    usage = subprocess.run([binary, "--help"], capture_output=True, text=True).stdout
    return "--frame-counts" in usage


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default=os.path.join(ROOT, "build"))
    p.add_argument("--before", help="another build folder to measure beside this one")
    p.add_argument("--seconds", type=float, default=10)
    p.add_argument("--settle", type=float, default=5)
    p.add_argument("--repeat", type=int, default=1)
    p.add_argument("--no-build", action="store_true", help="use the binaries as they are")
    p.add_argument("--assets", help="assets for a build folder that has none of its own (default: --build's)")
    p.add_argument("screens", nargs="*", default=SCREENS)
    args = p.parse_args()

    if not args.no_build:
        subprocess.run(["cmake", "-S", ROOT, "-B", args.build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"], check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", args.build, "--target", "lumora", "assets"], check=True,
                       stdout=subprocess.DEVNULL)
    builds = [("after", args.build)]
    if args.before:
        builds.insert(0, ("before", args.before))
    fallback = os.path.abspath(args.assets or os.path.join(args.build, "assets"))
    runs, assets = [], {}
    for name, folder in builds:
        own = os.path.join(folder, "assets")
        assets[name] = os.path.abspath(own if os.path.isdir(own) else fallback)
        if not os.path.isdir(assets[name]):
            sys.exit(f"screen_cpu: no assets for {folder} (build them, or pass --assets DIR)")
        runs.append((name, os.path.abspath(os.path.join(folder, "lumora"))))
        print(f"{name}: {runs[-1][1]} with assets {assets[name]}")
    counting = {name: counts_frames(binary) for name, binary in runs}

    xvfb, display = start_xvfb()
    print(f"load average at start: {os.getloadavg()[0]:.1f} ({os.cpu_count()} cores)")
    header = f"{'screen':<12}" + "".join(f"{name + ' cores':>14}{'shown':>8}{'skipped':>9}" for name, _ in runs)
    print(header)
    try:
        for screen in args.screens:
            for _ in range(args.repeat):
                row = f"{screen:<12}"
                for name, binary in runs:
                    result = measure(binary, assets[name], screen, display, args, counting[name])
                    if result is None:
                        row += f"{'ended':>14}{'-':>8}{'-':>9}"
                        continue
                    cores, frames = result
                    shown, skipped = frames if frames else ("-", "-")
                    row += f"{cores:>14.3f}{shown:>8}{skipped:>9}"
                print(row, flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
    print(f"load average at end: {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    main()
