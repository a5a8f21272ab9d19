#!/usr/bin/python3
"""Runs the corpus through every tool side by side and writes the figures.

  measure.py --work WORK --vellis VELLIS [--stages STAGES] --chromium CHROMIUM
             --shot chromium_shot.mjs --json OUT.json --markdown OUT.md [--quick]

Tools, each given the same page (WORK/corpus.json):
  vellis        `vellis render PAGE.html -o OUT.png` (the plug-in module, natively)
  vellis-md     `vellis render SOURCE.md -o OUT.png`: the same from the Markdown,
                conversion included (Markdown documents only; timed, not compared)
  wkhtmltoimage `wkhtmltoimage --width 800 PAGE.html OUT.png`, its defaults
  wkhtmltoimage-fair  the same with --disable-javascript --javascript-delay 0:
                the work our engines do (they run no script)
  chromium      headless Chromium through playwright-core, a full-page
                screenshot at a viewport 800 pixels wide (chromium_shot.mjs);
                a new browser for every run
  chromium-resident  one browser for all the pages, one after another

Then the batch set (WORK/batch.json, 200 documents): `vellis render ... --out-dir`
with -j1 and with one worker per core, wkhtmltoimage (no JavaScript) in a
loop and one resident Chromium; documents a second and peak memory.

Each round runs every tool once, in turn, so that the tools share the machine's
state; one untimed round on the smallest document warms every tool up first.
Wall times are medians of the timed rounds (5 for pages up to 20 KB, 3 for
larger ones, 1 for the very large page). Peak memory: the maximum resident set of the process from
GNU time for vellis and wkhtmltoimage; for Chromium the browser's process tree
(all processes below the node driver, the driver itself left out) sampled every
20 ms, summing proportional set sizes (PSS, shared pages split between the
processes that share them) and, as an upper bound, resident sets.
"""

import argparse
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import threading
import time

import numpy
from PIL import Image
from skimage.metrics import structural_similarity

Image.MAX_IMAGE_PIXELS = None
PAGE_SIZE = os.sysconf("SC_PAGE_SIZE")
SAMPLE_SECONDS = 0.02
# SSIM is computed over at most this many rows from the top of the overlap;
# the mean difference over the whole overlap.
SSIM_MAX_ROWS = 40000
SSIM_STRIP_ROWS = 4096
TIMEOUT_SECONDS = 1800
COLD_PROCESSES = 3
# Documents whose pages are too long for several rounds.
LONG_PAGES = ("huge", "sections-860")
MB = 1024 * 1024


def rounds_for(doc, quick):
    """Timed rounds of a document. One warm-up round of the first document
    comes before all of them (see main); the files are fresh in the page cache
    from the corpus step."""
    if quick or doc["name"] in LONG_PAGES:
        return 1
    if doc["page_bytes"] > 20000:
        return 3
    return 5


def is_small(doc):
    return doc["page_bytes"] <= 20000


# ---------------------------------------------------------------- processes

def children_of():
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # The command name is in parentheses and may hold spaces.
        fields = stat[stat.rfind(")") + 2:].split()
        parents.setdefault(int(fields[1]), []).append(int(entry))
    return parents


def descendants(pid):
    parents = children_of()
    found, todo = [], [pid]
    while todo:
        for child in parents.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def memory_of(pid):
    """(pss_kb, rss_kb) of one process, zeros when it is gone."""
    pss = rss = 0
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    pss = int(line.split()[1])
                elif line.startswith("Rss:"):
                    rss = int(line.split()[1])
    except OSError:
        pass
    return pss, rss


# The processes between us and the browser: GNU time, unshare and the node
# driver, left out of the browser's figures.
DRIVER_COMMANDS = {"time", "unshare", "node", ""}


def command_of(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return ""


class TreeSampler(threading.Thread):
    """Peak PSS and RSS sums of the browser's processes below `pid`."""

    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid = pid
        self.stop = threading.Event()
        self.peak_pss = 0
        self.peak_rss = 0
        self.processes = 0

    def run(self):
        while not self.stop.is_set():
            pss = rss = 0
            tree = [pid for pid in descendants(self.pid) if command_of(pid) not in DRIVER_COMMANDS]
            for child in tree:
                p, r = memory_of(child)
                pss += p
                rss += r
            self.peak_pss = max(self.peak_pss, pss)
            self.peak_rss = max(self.peak_rss, rss)
            self.processes = max(self.processes, len(tree))
            self.stop.wait(SAMPLE_SECONDS)


def run_process(argv, err_path, env=None, sample_tree=False, stdout_path=None, timeout=TIMEOUT_SECONDS):
    out = open(stdout_path, "wb") if stdout_path else subprocess.DEVNULL
    err = open(err_path, "wb")
    # GNU time reports the child's peak from its own wait4(); ours would count
    # this (large) Python process, which a child's peak includes from before
    # its exec.
    time_path = err_path + ".time"
    argv = ["/usr/bin/time", "-f", "%M", "-o", time_path] + argv
    # Pictures of earlier runs (wkhtmltoimage writes hundreds of megabytes
    # for a long page) go to the disk now, not during this run.
    os.sync()
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdout=out, stderr=err, env=env)
    sampler = None
    if sample_tree:
        sampler = TreeSampler(proc.pid)
        sampler.start()
    killer = threading.Timer(timeout, proc.kill)
    killer.start()
    _, status, _ = os.wait4(proc.pid, 0)
    killer.cancel()
    wall = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if sampler:
        sampler.stop.set()
        sampler.join()
    if stdout_path:
        out.close()
    err.close()
    with open(err_path, "rb") as f:
        stderr = f.read().decode("utf-8", "replace")
    maxrss = None
    try:
        with open(time_path) as f:
            maxrss = int(f.read().strip().splitlines()[-1])
    except (OSError, ValueError, IndexError):
        pass
    result = {"rc": proc.returncode, "wall_ms": wall * 1000, "maxrss_kb": maxrss,
              "stderr": stderr[-2000:]}
    if sampler:
        result["tree_pss_kb"] = sampler.peak_pss
        result["tree_rss_kb"] = sampler.peak_rss
        result["tree_processes"] = sampler.processes
    return result


# ------------------------------------------------------------------ tools

def wkhtmltoimage_argv(fair, page, output, style_sheet=None):
    # Resources that fail to load (remote ones: there is no network) do not
    # end the run.
    argv = ["wkhtmltoimage", "--width", "800", "--quiet", "--enable-local-file-access",
            "--load-error-handling", "ignore", "--load-media-error-handling", "ignore"]
    if fair:
        argv += ["--disable-javascript", "--javascript-delay", "0"]
    if style_sheet:
        argv += ["--user-style-sheet", style_sheet]
    return argv + [page, output]


def tool_commands(args, doc, out_folder):
    base = os.path.join(out_folder, doc["name"])
    commands = {
        "vellis": ([args.vellis, "render", doc["page"], "-o", base + ".vellis.png"], base + ".vellis.png"),
        # Resources that fail to load (remote ones: there is no network) do
        # not end the run.
        "wkhtmltoimage": (args.isolate + wkhtmltoimage_argv(False, doc["page"], base + ".wkhtmltoimage.png"),
                          base + ".wkhtmltoimage.png"),
        "wkhtmltoimage-fair": (args.isolate + wkhtmltoimage_argv(True, doc["page"], base + ".wkhtmltoimage-fair.png"),
                               base + ".wkhtmltoimage-fair.png"),
        "chromium": (args.isolate + ["node", args.shot, args.chromium, doc["page"], base + ".chromium.png"],
                     base + ".chromium.png"),
    }
    # From the Markdown too, except for the very large page, where it would
    # only repeat the same half minute.
    if doc["source"] != doc["page"] and doc["name"] not in LONG_PAGES:
        commands["vellis-md"] = ([args.vellis, "render", doc["source"], "-o", base + ".vellis-md.png"],
                                 base + ".vellis-md.png")
    return commands


TOOL_ORDER = ["vellis", "vellis-md", "wkhtmltoimage", "wkhtmltoimage-fair", "chromium"]


def run_document(args, doc, out_folder, env, warmups=0, timed=None):
    timed = rounds_for(doc, args.quick) if timed is None else timed
    commands = tool_commands(args, doc, out_folder)
    runs = {tool: [] for tool in commands}
    failures = {}
    for round_number in range(warmups + timed):
        for tool in TOOL_ORDER:
            if tool not in commands or tool in failures:
                continue
            argv, _ = commands[tool]
            if tool == "chromium":
                # A second shot in the running browser: on small pages every
                # round, on larger ones the first.
                if is_small(doc) or (round_number == warmups and doc["name"] not in LONG_PAGES):
                    argv = argv + [os.path.join(out_folder, doc["name"] + ".warm.png")]
                log = os.path.join(out_folder, doc["name"] + ".chromium.json")
                result = run_process(argv, log + ".stderr", env=env, sample_tree=True, stdout_path=log)
                if result["rc"] == 0:
                    with open(log) as f:
                        result.update(json.loads(f.read().strip().splitlines()[-1]))
            else:
                result = run_process(argv, os.path.join(out_folder, f"{doc['name']}.{tool}.stderr"), env=env)
            # wkhtmltoimage exits with 1 after ignored load errors, picture made.
            if (tool.startswith("wkhtmltoimage") and result["rc"] == 1 and "network error" in result["stderr"]
                    and os.path.exists(commands[tool][1])):
                result["rc"] = 0
                result["note"] = "exit 1: remote resources not loaded"
            if result["rc"] != 0:
                failures[tool] = result["stderr"].strip().splitlines()[-1:] or ["exit %d" % result["rc"]]
                failures[tool] = failures[tool][0]
                continue
            if round_number >= warmups:
                runs[tool].append(result)
        sys.stdout.write(".")
        sys.stdout.flush()

    figures = {}
    for tool, results in runs.items():
        entry = {"runs": len(results)}
        if tool in failures:
            entry["failed"] = failures[tool]
        if results:
            entry["wall_ms"] = statistics.median(r["wall_ms"] for r in results)
            entry["wall_ms_all"] = [round(r["wall_ms"], 1) for r in results]
            entry["peak_kb"] = max(r["maxrss_kb"] for r in results)
            if tool == "chromium":
                entry["peak_kb"] = max(r["tree_pss_kb"] for r in results)
                entry["tree_rss_kb"] = max(r["tree_rss_kb"] for r in results)
                entry["driver_maxrss_kb"] = max(r["maxrss_kb"] for r in results)
                entry["processes"] = max(r["tree_processes"] for r in results)
                entry["launch_ms"] = statistics.median(r["launch"] for r in results)
                entry["page_ms"] = statistics.median(r["page"] for r in results)
                entry["browser_ms"] = statistics.median(r["launch"] + r["page"] for r in results)
                if any("warm" in r for r in results):
                    entry["warm_ms"] = statistics.median(r["warm"] for r in results if "warm" in r)
                entry["scroll_height"] = results[-1]["scroll_height"]
            picture = commands[tool][1]
            if os.path.exists(picture):
                with Image.open(picture) as im:
                    entry["width"], entry["height"] = im.size
                entry["picture"] = picture
        figures[tool] = entry
    return figures


# --------------------------------------------------------------- fidelity

def grey(path):
    """Grey levels; transparent pixels count as the white page beneath."""
    with Image.open(path) as im:
        if im.mode in ("RGBA", "LA", "PA") or "transparency" in im.info:
            page = Image.new("RGBA", im.size, (255, 255, 255, 255))
            page.alpha_composite(im.convert("RGBA"))
            return numpy.asarray(page.convert("L"))
        return numpy.asarray(im.convert("L"))


def compare(path, reference_path):
    """SSIM and mean absolute difference of two pictures over their
    overlapping area, both in grey levels."""
    a, b = grey(path), grey(reference_path)
    inked = lambda g: int(numpy.nonzero((g < 250).any(axis=1))[0][-1]) + 1 if (g < 250).any() else 0
    last_ink, reference_last_ink = inked(a), inked(b)
    height, width = min(a.shape[0], b.shape[0]), min(a.shape[1], b.shape[1])
    a, b = a[:height, :width], b[:height, :width]
    diff = numpy.abs(a.astype(numpy.int16) - b.astype(numpy.int16))
    mean_diff = float(diff.mean()) / 255 * 100
    identical = float((diff == 0).mean()) * 100
    rows = min(height, SSIM_MAX_ROWS)
    total = 0.0
    for top in range(0, rows, SSIM_STRIP_ROWS):
        bottom = min(rows, top + SSIM_STRIP_ROWS)
        if bottom - top < 7:
            continue
        total += structural_similarity(a[top:bottom], b[top:bottom], data_range=255) * (bottom - top)
    ssim = total / rows if rows >= 7 else None
    return {"ssim": ssim, "ssim_rows": rows, "mean_diff_pct": mean_diff, "identical_pct": identical,
            "overlap": [width, height], "last_ink_row": last_ink, "reference_last_ink_row": reference_last_ink}


def same_pixels(path_a, path_b):
    with Image.open(path_a) as a, Image.open(path_b) as b:
        return a.size == b.size and numpy.array_equal(numpy.asarray(a.convert("RGB")), numpy.asarray(b.convert("RGB")))


# ------------------------------------------------------- resident Chromium

def run_resident(args, pages, folder, env, rounds):
    """One browser for all the pages, `rounds` times over: its launch, the
    median page times and the whole run, with the browser's peak memory."""
    os.makedirs(folder, exist_ok=True)
    listing = os.path.join(folder, "pages.txt")
    with open(listing, "w") as f:
        f.write("\n".join(pages) + "\n")
    log = os.path.join(folder, "resident.json")
    result = run_process(args.isolate + ["node", args.shot, "--resident", args.chromium, listing, folder, str(rounds)],
                         log + ".stderr", env=env, sample_tree=True, stdout_path=log)
    if result["rc"] != 0:
        return {"failed": (result["stderr"].strip().splitlines() or ["exit %d" % result["rc"]])[-1]}
    with open(log) as f:
        shot = json.loads(f.read().strip().splitlines()[-1])
    return {"launch_ms": shot["launch"], "total_ms": shot["total"], "wall_ms": result["wall_ms"],
            "page_ms": [statistics.median(times) for times in shot["pages"]], "sizes": shot["sizes"],
            "peak_kb": result["tree_pss_kb"], "tree_rss_kb": result["tree_rss_kb"]}


# --------------------------------------------------------------- PNG sizes

def png_sizes(args, doc, out_folder, env, default_picture):
    """The PNG file at the default level against levels 6 (zlib's default)
    and 9, with the time each takes."""
    sizes = {"1": os.path.getsize(default_picture)} if default_picture and os.path.exists(default_picture) else {}
    times = {}
    for level in ("6", "9"):
        out = os.path.join(out_folder, f"{doc['name']}.level{level}.png")
        result = run_process([args.vellis, "render", doc["page"], "--png-compression", level, "-o", out],
                             os.path.join(out_folder, f"{doc['name']}.level{level}.stderr"), env=env)
        if result["rc"] == 0:
            sizes[level] = os.path.getsize(out)
            times[level] = result["wall_ms"]
            os.remove(out)
    return {"bytes": sizes, "wall_ms": times}


# ------------------------------------------------------------------- batch

def run_batch(args, batch, env):
    """The batch set through every tool: documents a second and peak memory."""
    folder = os.path.join(args.work, "batch-out")
    pages = [d["page"] for d in batch]
    results = {}
    workers = os.cpu_count() or 1

    def fresh(name):
        path = os.path.join(folder, name)
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        return path

    for name, jobs in (("vellis -j1", 1), (f"vellis -j{workers}", workers)):
        out = fresh(name.replace(" ", ""))
        result = run_process([args.vellis, "render"] + pages + ["--out-dir", out, "-j", str(jobs)],
                             os.path.join(out, "stderr"), env=env)
        results[name] = {"wall_ms": result["wall_ms"], "peak_kb": result["maxrss_kb"], "rc": result["rc"],
                         "workers": jobs, "rendered": len([n for n in os.listdir(out) if n.endswith(".png")])}
        print(f"  {name}: {result['wall_ms'] / 1000:.1f} s")

    out = fresh("wkhtmltoimage")
    start, peak, rendered = time.perf_counter(), 0, 0
    for i, page in enumerate(pages):
        picture = os.path.join(out, f"{i}.png")
        result = run_process(args.isolate + wkhtmltoimage_argv(True, page, picture), picture + ".stderr", env=env,
                             timeout=120)
        peak = max(peak, result["maxrss_kb"] or 0)
        rendered += os.path.exists(picture)
    results["wkhtmltoimage (no JavaScript), a loop"] = {
        "wall_ms": (time.perf_counter() - start) * 1000, "peak_kb": peak, "workers": 1, "rendered": rendered}
    print(f"  wkhtmltoimage loop: {results['wkhtmltoimage (no JavaScript), a loop']['wall_ms'] / 1000:.1f} s")

    resident = run_resident(args, pages, fresh("chromium"), env, 1)
    results["Chromium, resident"] = {"wall_ms": resident.get("wall_ms"), "peak_kb": resident.get("peak_kb"),
                                     "workers": 1, "rendered": len(resident.get("sizes", [])),
                                     "failed": resident.get("failed")}
    print(f"  resident Chromium: {(resident.get('wall_ms') or 0) / 1000:.1f} s")
    for entry in results.values():
        entry["documents_per_second"] = len(pages) / (entry["wall_ms"] / 1000) if entry.get("wall_ms") else None
    return {"documents": len(pages), "html_kb": sum(d["page_bytes"] for d in batch) / 1024, "tools": results}


# -------------------------------------------------------------------- plot

def plot(rows, path):
    """Time and peak memory against page height, one point per document."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    series = [("vellis", "ours_ms", "ours_peak_kb", "ours_size", "o"),
              ("wkhtmltoimage (no JavaScript)", "wk_fair_ms", "wk_fair_peak_kb", "wk_size", "s"),
              ("Chromium (one-shot)", "chromium_ms", "chromium_peak_kb", "chromium_size", "^")]
    figure, (time_axes, memory_axes) = plt.subplots(1, 2, figsize=(11, 4.5))
    for label, time_key, memory_key, size_key, marker in series:
        points = [(r[size_key][1], r[time_key], r[memory_key]) for r in rows
                  if r.get(size_key) and r.get(time_key) and r.get(memory_key)]
        points.sort()
        if not points:
            continue
        heights = [p[0] for p in points]
        time_axes.plot(heights, [p[1] / 1000 for p in points], marker=marker, label=label)
        memory_axes.plot(heights, [p[2] / 1024 for p in points], marker=marker, label=label)
    for axes, title, unit in ((time_axes, "Wall time", "seconds"), (memory_axes, "Peak memory", "MB")):
        axes.set_xscale("log")
        axes.set_yscale("log")
        axes.set_xlabel("page height (pixels, as each tool measured it)")
        axes.set_ylabel(unit)
        axes.set_title(title)
        axes.grid(True, which="both", alpha=0.3)
        axes.legend()
    figure.tight_layout()
    figure.savefig(path, dpi=90)
    plt.close(figure)


# ------------------------------------------------------------------ stages

def run_stages(args, corpus):
    if not args.stages or not os.path.exists(args.stages):
        return {}, "the stage timer was not built (no engine in this tree)"
    stages = {}
    for doc in corpus:
        huge = doc["name"] in LONG_PAGES
        argv = [args.stages, "--runs", str(rounds_for(doc, args.quick)), "--warmup", "0" if huge else "1"]
        argv += ["--no-check"] if huge else []
        argv.append(doc["source"])
        proc = subprocess.run(argv, capture_output=True, text=True)
        lines = [line for line in proc.stdout.splitlines() if line.startswith("{")]
        if lines:
            stages[doc["name"]] = json.loads(lines[-1])
        else:
            stages[doc["name"]] = {"failed": (proc.stderr.strip().splitlines() or ["exit %d" % proc.returncode])[-1]}
            continue
        if not is_small(doc) or args.quick:
            continue
        # The first request of a fresh process, as `vellis render` makes it:
        # font configuration, font files and glyph caches are all cold.
        cold = []
        for _ in range(COLD_PROCESSES):
            proc = subprocess.run([args.stages, "--runs", "1", "--warmup", "0", "--no-check", doc["source"]],
                                  capture_output=True, text=True)
            lines = [line for line in proc.stdout.splitlines() if line.startswith("{")]
            if lines and "median" in json.loads(lines[-1]):
                cold.append(json.loads(lines[-1])["median"])
        if cold:
            stages[doc["name"]]["cold"] = {k: statistics.median(c[k] for c in cold) for k in cold[0]}
    return stages, None


# ----------------------------------------------------------------- report

def fmt_ms(value):
    if value is None:
        return "—"
    return f"{value:,.0f}" if value >= 100 else f"{value:.1f}"


def fmt_mb(kb):
    return "—" if kb is None else f"{kb / 1024:,.0f}"


def ratio(ours, theirs):
    if ours is None or theirs is None or theirs == 0:
        return None
    return ours / theirs


def fmt_ratio(value):
    return "—" if value is None else f"{value:.3f} ({1 / value:.1f}x)"


def summarise(corpus, results, stages):
    rows = []
    for doc in corpus:
        r = results[doc["name"]]
        ours, wk, chrome = r["tools"].get("vellis", {}), r["tools"].get("wkhtmltoimage", {}), r["tools"].get("chromium", {})
        wk_fair = r["tools"].get("wkhtmltoimage-fair", {})
        row = {"name": doc["name"], "group": doc["group"]}
        row["ours_ms"] = ours.get("wall_ms")
        row["ours_md_ms"] = r["tools"].get("vellis-md", {}).get("wall_ms")
        row["wk_ms"] = wk.get("wall_ms")
        row["wk_fair_ms"] = wk_fair.get("wall_ms")
        row["wk_fair_peak_kb"] = wk_fair.get("peak_kb")
        row["chromium_resident_ms"] = r.get("resident_ms")
        row["ours_over_wk_fair"] = ratio(row["ours_ms"], row["wk_fair_ms"])
        row["png"] = r.get("png")
        row["chromium_process_ms"] = chrome.get("wall_ms")
        row["chromium_ms"] = chrome.get("browser_ms")
        row["chromium_warm_ms"] = chrome.get("warm_ms")
        row["ours_over_wk"] = ratio(row["ours_ms"], row["wk_ms"])
        row["ours_over_chromium"] = ratio(row["ours_ms"], row["chromium_ms"])
        row["ours_over_chromium_process"] = ratio(row["ours_ms"], row["chromium_process_ms"])
        row["ours_peak_kb"], row["wk_peak_kb"], row["chromium_peak_kb"] = (
            ours.get("peak_kb"), wk.get("peak_kb"), chrome.get("peak_kb"))
        row["chromium_rss_kb"] = chrome.get("tree_rss_kb")
        if "width" in ours:
            stride = (ours["width"] * 3 + 3) // 4 * 4
            row["picture_bytes"] = stride * ours["height"]
            row["memory_budget_kb"] = (1.3 * row["picture_bytes"] + 100 * MB) / 1024
            row["memory_target_met"] = row["ours_peak_kb"] < row["memory_budget_kb"]
        for key, entry in (("ours", ours), ("wk", wk), ("chromium", chrome)):
            if "width" in entry:
                row[key + "_size"] = [entry["width"], entry["height"]]
        if "ours_size" in row and "chromium_size" in row:
            row["height_diff_pct"] = (row["ours_size"][1] - row["chromium_size"][1]) / row["chromium_size"][1] * 100
        if "wk_size" in row and "chromium_size" in row:
            row["wk_height_diff_pct"] = (row["wk_size"][1] - row["chromium_size"][1]) / row["chromium_size"][1] * 100
        row["fidelity"] = r.get("fidelity", {})
        row["md_same_picture"] = r.get("md_same_picture")
        row["failures"] = {t: e["failed"] for t, e in r["tools"].items() if "failed" in e}
        row["stages"] = stages.get(doc["name"])
        rows.append(row)
    return rows


def targets(rows, corpus, batch):
    out = {}
    by_name = {r["name"]: r for r in rows}

    def against_wkhtmltoimage(name, limit, stretch=None):
        r = by_name.get(name, {})
        value = r.get("ours_over_wk_fair")
        goal = {"target": f"{name}: vellis at most {limit} x wkhtmltoimage's time (no JavaScript, no delay)"
                          + (f", stretch {stretch}" if stretch else ""),
                "ratio": round(value, 3) if value else None, "met": value is not None and value <= limit}
        if stretch:
            goal["stretch_met"] = value is not None and value <= stretch
        return goal

    out["readme"] = against_wkhtmltoimage("real-libffi8-README", 0.30, 0.20)
    out["sections_35"] = against_wkhtmltoimage("sections-35", 0.40)
    out["sections_860"] = against_wkhtmltoimage("sections-860", 0.6)
    for name in ("sections-860", "huge"):
        r = by_name.get(name, {})
        out["memory_" + name] = {
            "target": f"{name}: peak memory at most 1.3 x the picture's bytes + 100 MB",
            "peak_mb": round(r["ours_peak_kb"] / 1024) if r.get("ours_peak_kb") else None,
            "budget_mb": round(r["memory_budget_kb"] / 1024) if r.get("memory_budget_kb") else None,
            "met": bool(r.get("memory_target_met")),
        }
    stages = (by_name.get("sections-35", {}).get("stages") or {}).get("median", {})
    info, picture = stages.get("info_request"), stages.get("picture_request")
    out["information"] = {
        "target": "sections-35: GetPictureInfo at most 0.3 x GetPicture (in one process, warm)",
        "info_ms": info, "picture_ms": picture,
        "ratio": round(info / picture, 3) if info and picture else None,
        "met": bool(info and picture and info / picture <= 0.3),
    }
    tools = (batch or {}).get("tools", {})
    ours = (tools.get("vellis -j1") or {}).get("documents_per_second")
    for key, peer, factor in (("batch_wkhtmltoimage", "wkhtmltoimage (no JavaScript), a loop", 3),
                              ("batch_chromium", "Chromium, resident", 5)):
        theirs = (tools.get(peer) or {}).get("documents_per_second")
        out[key] = {"target": f"batch, one worker each: vellis at least {factor} x the documents a second of {peer}",
                    "vellis": ours, "peer": theirs, "factor": round(ours / theirs, 2) if ours and theirs else None,
                    "met": bool(ours and theirs and ours >= factor * theirs)}
    small = [r for r, doc in zip(rows, corpus) if r["group"] in ("example", "real") and is_small(doc)]
    out["small_pages"] = {
        "target": "(for information) pages up to 20 KB: vellis ÷ wkhtmltoimage (no JavaScript)",
        "ratios": {r["name"]: round(r["ours_over_wk_fair"], 3) for r in small if r["ours_over_wk_fair"]},
        "met": None,
    }
    mem = [r for r in rows if "memory_target_met" in r]
    out["memory"] = {
        "target": "(for information) peak memory at most 1.3 x the picture's bytes + 100 MB, every page",
        "met_for": sum(1 for r in mem if r["memory_target_met"]), "documents": len(rows),
        "misses": [r["name"] for r in mem if not r["memory_target_met"]],
        "met": None,
    }
    real = [r for r in rows if r["group"] == "real"]
    heights = {r["name"]: round(r["height_diff_pct"], 1) for r in real if "height_diff_pct" in r}
    out["heights"] = {
        "target": "picture heights within 10 % of Chromium's page height on the real documents",
        "differences_pct": heights,
        "misses": [n for n, d in heights.items() if abs(d) > 10],
        "met": bool(heights) and len(heights) == len(real) and all(abs(d) <= 10 for d in heights.values()),
    }
    return out


def markdown_report(meta, rows, goals, stage_note, batch):
    lines = []
    add = lines.append
    add(f"Run of {meta['date']} on {meta['machine']}; {meta['versions']}.")
    add("")
    add("### Wall time (ms, median of the timed rounds)")
    add("")
    add("| document | group | HTML KB | vellis | vellis from .md | wkhtmltoimage (defaults) | wkhtmltoimage "
        "(no JavaScript) | Chromium (launch + page) | Chromium resident, per page | Chromium whole driver | "
        "ours ÷ wkhtmltoimage (no JavaScript) | ours ÷ wkhtmltoimage (defaults) | ours ÷ Chromium |")
    add("|---|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|")
    for r, doc in zip(rows, meta["corpus"]):
        add(f"| {r['name']} | {r['group']} | {doc['page_bytes'] / 1024:,.0f} | {fmt_ms(r['ours_ms'])} | "
            f"{fmt_ms(r['ours_md_ms'])} | {fmt_ms(r['wk_ms'])} | {fmt_ms(r['wk_fair_ms'])} | "
            f"{fmt_ms(r['chromium_ms'])} | {fmt_ms(r['chromium_resident_ms'])} | "
            f"{fmt_ms(r['chromium_process_ms'])} | {fmt_ratio(r['ours_over_wk_fair'])} | "
            f"{fmt_ratio(r['ours_over_wk'])} | {fmt_ratio(r['ours_over_chromium'])} |")
    add("")
    add("### Peak memory (MB) and picture size")
    add("")
    add("| document | vellis | budget (1.3 x picture + 100 MB) | within | wkhtmltoimage | Chromium tree PSS "
        "(RSS sum) | vellis picture | Chromium page | wkhtmltoimage picture | height vs Chromium | "
        "wkhtmltoimage height vs Chromium |")
    add("|---|--:|--:|:-:|--:|--:|--:|--:|--:|--:|--:|")
    for r in rows:
        size = lambda key: "x".join(str(v) for v in r[key]) if key in r else "—"
        within = "—" if "memory_target_met" not in r else ("yes" if r["memory_target_met"] else "**no**")
        budget = fmt_mb(r.get("memory_budget_kb"))
        hd = f"{r['height_diff_pct']:+.1f} %" if "height_diff_pct" in r else "—"
        whd = f"{r['wk_height_diff_pct']:+.1f} %" if "wk_height_diff_pct" in r else "—"
        add(f"| {r['name']} | {fmt_mb(r['ours_peak_kb'])} | {budget} | {within} | {fmt_mb(r['wk_peak_kb'])} | "
            f"{fmt_mb(r['chromium_peak_kb'])} ({fmt_mb(r['chromium_rss_kb'])}) | {size('ours_size')} | "
            f"{size('chromium_size')} | {size('wk_size')} | {hd} | {whd} |")
    add("")
    add("### Fidelity against Chromium's picture (grey levels, overlapping area)")
    add("")
    add("| document | vellis SSIM | vellis mean difference | wkhtmltoimage SSIM | wkhtmltoimage mean difference |")
    add("|---|--:|--:|--:|--:|")
    for r in rows:
        f = r["fidelity"]
        cell = lambda tool, key, fmt: fmt.format(f[tool][key]) if tool in f and f[tool].get(key) is not None else "—"
        add(f"| {r['name']} | {cell('vellis', 'ssim', '{:.3f}')} | {cell('vellis', 'mean_diff_pct', '{:.1f} %')} | "
            f"{cell('wkhtmltoimage', 'ssim', '{:.3f}')} | {cell('wkhtmltoimage', 'mean_diff_pct', '{:.1f} %')} |")
    add("")
    add("### Where our time goes (ms; vellis_stages, one process per document, median after a warm-up request)")
    add("")
    if stage_note:
        add(f"Not measured: {stage_note}.")
    else:
        names = ["convert", "load", "wait", "prepare", "layout", "draw_initial", "measure", "bitmap", "draw_final",
                 "read_pixels", "release", "decode", "png", "total", "info_request", "picture_request"]
        add("| document | " + " | ".join(names) + " |")
        add("|---|" + "--:|" * len(names))
        for r in rows:
            s = r["stages"] or {}
            if "median" not in s:
                add(f"| {r['name']} | " + " | ".join(["—"] * len(names)) + " |")
                continue
            add(f"| {r['name']} | " + " | ".join(fmt_ms(s["median"][n]) for n in names) + " |")
    if not stage_note and any((r["stages"] or {}).get("cold") for r in rows):
        add("")
        add("The same, for the first request of a fresh process (median of "
            f"{COLD_PROCESSES} processes; pages up to 20 KB):")
        add("")
        add("| document | " + " | ".join(names) + " |")
        add("|---|" + "--:|" * len(names))
        for r in rows:
            cold = (r["stages"] or {}).get("cold")
            if cold:
                add(f"| {r['name']} | " + " | ".join(fmt_ms(cold[n]) for n in names) + " |")
    add("")
    add("### PNG files: the default level (1) against zlib's default (6) and the smallest (9)")
    add("")
    add("| document | level 1 KB | level 6 KB | level 9 KB | level 1 ÷ level 6 | level 1 ÷ level 9 | "
        "vellis at level 6 (ms) | at level 9 (ms) |")
    add("|---|--:|--:|--:|--:|--:|--:|--:|")
    for r in rows:
        png = r.get("png") or {}
        sizes, times = png.get("bytes", {}), png.get("wall_ms", {})
        if "1" not in sizes:
            continue
        kb = lambda level: f"{sizes[level] / 1024:,.0f}" if level in sizes else "—"
        grow = lambda level: f"{sizes['1'] / sizes[level]:.2f}" if level in sizes else "—"
        add(f"| {r['name']} | {kb('1')} | {kb('6')} | {kb('9')} | {grow('6')} | {grow('9')} | "
            f"{fmt_ms(times.get('6'))} | {fmt_ms(times.get('9'))} |")
    if batch:
        add("")
        add(f"### Batch: {batch['documents']} documents ({batch['html_kb']:,.0f} KB of HTML), one run each")
        add("")
        add("| tool | workers | wall (s) | documents a second | peak memory (MB) | pictures |")
        add("|---|--:|--:|--:|--:|--:|")
        for name, entry in batch["tools"].items():
            wall = f"{entry['wall_ms'] / 1000:.1f}" if entry.get("wall_ms") else "—"
            rate = f"{entry['documents_per_second']:.1f}" if entry.get("documents_per_second") else "—"
            add(f"| {name} | {entry['workers']} | {wall} | {rate} | {fmt_mb(entry.get('peak_kb'))} | "
                f"{entry.get('rendered', '—')} |")
    add("")
    add("### Targets")
    add("")
    for key, goal in goals.items():
        verdict = "" if goal["met"] is None else f": **{'met' if goal['met'] else 'not met'}**"
        add(f"- {goal['target']}{verdict} — " +
            json.dumps({k: v for k, v in goal.items() if k not in ('target', 'met')}, ensure_ascii=False))
    failures = [(r["name"], t, e) for r in rows for t, e in r["failures"].items()]
    if failures:
        add("")
        add("### Failures")
        add("")
        for name, tool, error in failures:
            add(f"- {name}, {tool}: `{error}`")
    return "\n".join(lines) + "\n"


def versions(args):
    def first_line(argv):
        try:
            return subprocess.run(argv, capture_output=True, text=True, timeout=30).stdout.strip().splitlines()[0]
        except Exception:
            return "?"
    return {
        "wkhtmltoimage": first_line(["wkhtmltoimage", "--version"]),
        "chromium": first_line([args.chromium, "--version"]),
        "node": first_line(["node", "--version"]),
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    parser.add_argument("--vellis", required=True)
    parser.add_argument("--stages")
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--shot", required=True)
    parser.add_argument("--json", required=True)
    parser.add_argument("--markdown", required=True)
    parser.add_argument("--quick", action="store_true", help="one round per document, no warm-up")
    parser.add_argument("--only", help="comma-separated document names")
    parser.add_argument("--plot", help="where the picture of time and memory against page height goes")
    parser.add_argument("--no-batch", action="store_true", help="leave the batch runs out")
    args = parser.parse_args()

    with open(os.path.join(args.work, "corpus.json")) as f:
        corpus = json.load(f)
    if args.only:
        keep = set(args.only.split(","))
        corpus = [d for d in corpus if d["name"] in keep]
    out_folder = os.path.join(args.work, "out")
    os.makedirs(out_folder, exist_ok=True)
    runtime = os.path.join(args.work, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime)

    # The peers run in a network namespace of their own with no interfaces,
    # so that nothing of theirs reaches a network (remote images in READMEs
    # fail at once); vellis reads local files only and runs as it is.
    args.isolate = []
    if subprocess.run(["unshare", "--net", "true"], capture_output=True).returncode == 0:
        args.isolate = ["unshare", "--net"]
    else:
        print("measure: cannot make a network namespace; the peers run without one", file=sys.stderr)

    started = time.time()
    if corpus and not args.quick:
        # Every tool once, untimed: libraries, fonts and caches come in.
        warm = sorted(corpus, key=lambda d: d["page_bytes"])[0]
        run_document(args, warm, out_folder, env, warmups=1, timed=0)
        print(f"(warm-up on {warm['name']})")
    results = {}
    for doc in corpus:
        sys.stdout.write(f"{doc['name']:40} ")
        sys.stdout.flush()
        t0 = time.time()
        tools = run_document(args, doc, out_folder, env)
        entry = {"tools": tools, "fidelity": {}}
        reference = tools.get("chromium", {}).get("picture")
        for tool in ("vellis", "wkhtmltoimage"):
            picture = tools.get(tool, {}).get("picture")
            if reference and picture:
                entry["fidelity"][tool] = compare(picture, reference)
        a, b = tools.get("vellis", {}).get("picture"), tools.get("vellis-md", {}).get("picture")
        if a and b:
            entry["md_same_picture"] = same_pixels(a, b)
        entry["png"] = png_sizes(args, doc, out_folder, env, tools.get("vellis", {}).get("picture"))
        results[doc["name"]] = entry
        print(f" {time.time() - t0:6.1f} s")

    # One browser for every page, one after another: small pages three
    # times over, the long ones once.
    print("resident Chromium ...")
    for group, rounds in (([d for d in corpus if d["name"] not in LONG_PAGES], 1 if args.quick else 3),
                          ([d for d in corpus if d["name"] in LONG_PAGES], 1)):
        if not group:
            continue
        resident = run_resident(args, [d["page"] for d in group], os.path.join(args.work, "resident"), env, rounds)
        for i, doc in enumerate(group):
            if "page_ms" in resident:
                results[doc["name"]]["resident_ms"] = resident["page_ms"][i]

    batch = None
    batch_list = os.path.join(args.work, "batch.json")
    if not args.no_batch and os.path.exists(batch_list):
        print("batch ...")
        with open(batch_list) as f:
            batch = run_batch(args, json.load(f), env)

    print("stage timings ...")
    stages, stage_note = run_stages(args, corpus)
    rows = summarise(corpus, results, stages)
    goals = targets(rows, corpus, batch)
    if args.plot:
        plot(rows, args.plot)
    v = versions(args)
    meta = {
        "date": time.strftime("%Y-%m-%d %H:%M %Z"),
        "machine": f"{platform.machine()}, {os.cpu_count()} cores, "
                   f"{os.sysconf('SC_PHYS_PAGES') * PAGE_SIZE / 2**30:.0f} GiB",
        "versions": ", ".join(f"{k} {val}" for k, val in v.items()),
        "peers_isolated": bool(args.isolate),
        "seconds": round(time.time() - started, 1),
        "corpus": corpus,
    }
    report = markdown_report(meta, rows, goals, stage_note, batch)
    os.makedirs(os.path.dirname(os.path.abspath(args.json)), exist_ok=True)
    with open(args.json, "w") as f:
        json.dump({"meta": meta, "rows": rows, "targets": goals, "raw": results, "stage_note": stage_note,
                   "batch": batch}, f,
                  indent=1, default=float)
    with open(args.markdown, "w") as f:
        f.write(report)
    print()
    print(report)
    print(f"{meta['seconds']} s in all; figures in {args.json} and {args.markdown}")


if __name__ == "__main__":
    main()
