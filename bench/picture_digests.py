#!/usr/bin/python3
"""Digests of the pictures a `vellis` build gives, to show that a change
leaves every picture byte for byte the same.

  picture_digests.py record [--jobs N] [--max-bytes N] [--inputs-of EARLIER.json] VELLIS OUT.json [FILE...]
  picture_digests.py compare BEFORE.json AFTER.json

`record` renders every input to a BMP file (the DIB as the plug-in hands it
over, so that the PNG encoder's settings do not enter), keeps the SHA-256 of
its bytes, and also asks `vellis info` for the size. Without FILEs the inputs
are the bundled examples and the Markdown files under /usr/share/doc up to
--max-bytes (default 200,000), or those of an earlier record (--inputs-of). `compare` lists every input whose picture,
size or exit code differs and exits with 1 when there is one.
"""

import argparse
import concurrent.futures
import glob
import hashlib
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)


def default_inputs(max_bytes):
    inputs = sorted(glob.glob(os.path.join(REPO, "examples", "*.md")))
    inputs += sorted(glob.glob(os.path.join(REPO, "examples", "*.html")))
    docs = sorted(p for p in glob.glob("/usr/share/doc/**/*.md", recursive=True)
                  if os.path.isfile(p) and os.path.getsize(p) <= max_bytes)
    return inputs + docs


def digest_of(vellis, path, scratch):
    out = os.path.join(scratch, hashlib.sha1(path.encode()).hexdigest() + ".bmp")
    render = subprocess.run([vellis, "render", path, "-o", out], capture_output=True, text=True)
    entry = {"render_exit": render.returncode}
    if render.returncode == 0:
        with open(out, "rb") as f:
            entry["sha256"] = hashlib.sha256(f.read()).hexdigest()
        os.remove(out)
    else:
        entry["error"] = render.stderr.strip()
    info = subprocess.run([vellis, "info", path], capture_output=True, text=True)
    entry["info_exit"] = info.returncode
    entry["info"] = info.stdout.strip().rsplit(": ", 1)[-1] if info.returncode == 0 else info.stderr.strip()
    return path, entry


def record(args):
    if args.inputs_of:
        with open(args.inputs_of) as f:
            inputs = sorted(json.load(f))
    else:
        inputs = args.files or default_inputs(args.max_bytes)
    results = {}
    with tempfile.TemporaryDirectory() as scratch, \
            concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for path, entry in pool.map(lambda p: digest_of(args.vellis, p, scratch), inputs):
            results[path] = entry
    with open(args.out, "w") as f:
        json.dump(results, f, indent=1, sort_keys=True)
    failed = sum(1 for e in results.values() if e["render_exit"] != 0)
    print(f"{len(results)} inputs, {failed} failed to render, digests in {args.out}")


def compare(args):
    with open(args.before) as f:
        before = json.load(f)
    with open(args.after) as f:
        after = json.load(f)
    differing = 0
    for path in sorted(set(before) | set(after)):
        a, b = before.get(path), after.get(path)
        if a != b:
            differing += 1
            print(f"differs: {path}\n  before {a}\n  after  {b}")
    print(f"{len(set(before) & set(after))} inputs in both, {differing} differ")
    return 1 if differing else 0


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="action", required=True)
    rec = sub.add_parser("record")
    rec.add_argument("vellis")
    rec.add_argument("out")
    rec.add_argument("--jobs", type=int, default=8)
    rec.add_argument("--max-bytes", type=int, default=200000)
    rec.add_argument("--inputs-of")
    rec.add_argument("files", nargs="*")
    cmp_ = sub.add_parser("compare")
    cmp_.add_argument("before")
    cmp_.add_argument("after")
    args = parser.parse_args()
    if args.action == "record":
        record(args)
        return 0
    return compare(args)


if __name__ == "__main__":
    sys.exit(main())
