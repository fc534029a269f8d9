#!/usr/bin/python3
"""Builds every picture, sound, font and particle file the game loads.

    assetgen.py --out DIR [--jobs N] [--only NAME,...] [--list] [--force]

Every output is made by one job; a job is rebuilt only when its key changes. The
key covers the job's arguments, the source of the generator modules it uses, the
files it reads (fonts, the story header) and the versions of the tools it runs.
Keys and output hashes live in DIR/.assetgen-manifest.json, so a run with nothing
to do only hashes files. Outputs are written byte-for-byte the same on every run:
PNGs carry no metadata, MP3s no tags.
"""

import argparse
import concurrent.futures
import hashlib
import json
import multiprocessing
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from gen import jobs as joblist  # noqa: E402  (light: no cairo, no gi)

MANIFEST = ".assetgen-manifest.json"


def file_hash(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


_tool_versions = {}


def tool_version(tool):
    if tool not in _tool_versions:
        try:
            out = subprocess.run([tool, "--version"], capture_output=True, text=True, timeout=20)
            _tool_versions[tool] = (out.stdout + out.stderr).splitlines()[0] if (out.stdout + out.stderr) else "?"
        except OSError:
            _tool_versions[tool] = "missing"
    return _tool_versions[tool]


_src_hashes = {}


def source_hash(module):
    if module not in _src_hashes:
        _src_hashes[module] = file_hash(os.path.join(HERE, "gen", module + ".py"))
    return _src_hashes[module]


def job_key(job):
    h = hashlib.sha256()
    h.update(job.name.encode())
    h.update(repr(job.args).encode())
    h.update(repr(sorted(job.outputs)).encode())
    for module in sorted(set([job.module] + joblist.module_deps(job.module))):
        h.update(module.encode() + source_hash(module).encode())
    for path in job.inputs:
        h.update(path.encode() + (file_hash(path).encode() if os.path.exists(path) else b"missing"))
    for tool in job.tools:
        h.update(tool_version(tool).encode())
    return h.hexdigest()


def run_job(job, outdir):
    """Runs in a worker process: imports the job's module and calls its function."""
    import importlib
    module = importlib.import_module("gen." + job.module)
    getattr(module, job.func)(outdir, *job.args)
    missing = [o for o in job.outputs if not os.path.exists(os.path.join(outdir, o))]
    if missing:
        raise RuntimeError("%s did not write %s" % (job.name, ", ".join(missing)))
    return {o: file_hash(os.path.join(outdir, o)) for o in job.outputs}


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="output folder (flat)")
    ap.add_argument("--jobs", type=int, default=0, help="worker processes (default: all cores)")
    ap.add_argument("--only", default="", help="build only jobs whose name contains one of these (comma-separated)")
    ap.add_argument("--list", action="store_true", help="list every output and exit")
    ap.add_argument("--force", action="store_true", help="rebuild even what is up to date")
    ap.add_argument("--quiet", action="store_true")
    opts = ap.parse_args(argv)

    started = time.monotonic()
    all_jobs = joblist.all_jobs()
    names = [o for j in all_jobs for o in j.outputs]
    dupes = {n for n in names if names.count(n) > 1}
    if dupes:
        sys.exit("assetgen: outputs made by two jobs: " + ", ".join(sorted(dupes)))
    if opts.list:
        for n in sorted(names):
            print(n)
        return 0

    outdir = os.path.abspath(opts.out)
    os.makedirs(outdir, exist_ok=True)
    manifest_path = os.path.join(outdir, MANIFEST)
    try:
        with open(manifest_path) as f:
            manifest = json.load(f)
    except (OSError, ValueError):
        manifest = {}

    # Files this generator made earlier and makes no more.
    for stale in sorted(set(manifest) - set(names)):
        try:
            os.remove(os.path.join(outdir, stale))
        except OSError:
            pass
        del manifest[stale]

    wanted = [w for w in opts.only.split(",") if w] or [""]
    selected = [j for j in all_jobs if any(w in j.name for w in wanted)]
    selected.sort(key=lambda j: not j.slow)
    phases = [[j for j in selected if not j.late], [j for j in selected if j.late]]
    built = fresh = 0
    failures = []
    workers = opts.jobs or os.cpu_count() or 2
    ctx = multiprocessing.get_context("fork")
    with concurrent.futures.ProcessPoolExecutor(max_workers=workers, mp_context=ctx) as pool:
        for phase in phases:
            todo = {}
            for job in phase:
                if job.late:
                    job.args = (sorted((o, manifest.get(o, {}).get("sha256", ""))
                                       for o in names if o.endswith(".png") and o not in job.outputs),)
                key = job_key(job)
                up_to_date = not opts.force and all(
                    manifest.get(o, {}).get("key") == key
                    and os.path.exists(os.path.join(outdir, o))
                    and file_hash(os.path.join(outdir, o)) == manifest[o].get("sha256")
                    for o in job.outputs)
                if up_to_date:
                    fresh += 1
                else:
                    todo[pool.submit(run_job, job, outdir)] = (job, key)
            for fut in concurrent.futures.as_completed(todo):
                job, key = todo[fut]
                try:
                    hashes = fut.result()
                except Exception as e:  # report every failing job, not only the first
                    failures.append("%s: %s" % (job.name, e))
                    for o in job.outputs:
                        manifest.pop(o, None)
                    continue
                built += 1
                for o, digest in hashes.items():
                    manifest[o] = {"key": key, "sha256": digest}
                if not opts.quiet:
                    print("assetgen: built %s" % job.name, flush=True)

    tmp = manifest_path + ".tmp"
    with open(tmp, "w") as f:
        json.dump(manifest, f, indent=0, sort_keys=True)
    os.replace(tmp, manifest_path)
    print("assetgen: %d built, %d up to date, %d files in %s (%.1f s)"
          % (built, fresh, len(names), outdir, time.monotonic() - started))
    if failures:
        for line in failures:
            print("assetgen: FAILED " + line, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
