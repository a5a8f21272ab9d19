#!/usr/bin/python3
"""Measures the small pages of the layout case file with headless Chromium.

  layout_cases.py --chromium CHROMIUM [--native VELLIS_LAYOUT_BOXES]
                  [--cases FILE] [--only NAME,...] [--write]
  layout_cases.py --chromium CHROMIUM [--native ...] --page FILE.html...
                  (read where they are: their pictures and style sheets resolve)

Prints, per case, the page height and every marked box as Chromium lays it
out, beside the figures kept in the file and (with --native) the native
engine's. --write puts Chromium's figures into the file (rounded to whole
pixels; a case's viewport and tolerance stay). --page measures pages outside
the file the same way.

The case file's format is described in tests/native/layout_cases.h.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_CASES = os.path.join(HERE, "..", "tests", "native", "layout_cases.txt")


def parse(text):
    """The file's lines and its cases: each case's name, HTML, viewport,
    tolerance, figures and boxes, and the lines its figures take."""
    lines = text.split("\n")
    cases = []
    current = None
    for number, line in enumerate(lines):
        if line.startswith("== "):
            current = {"name": line[3:].strip(), "html": [], "viewport": 800, "tolerance": 0, "height": None,
                       "boxes": {}, "figures": None, "end": None}
            cases.append(current)
        elif current is None:
            continue
        elif current["figures"] is None and line.startswith("-- "):
            words = line[3:].split()
            for key, value in zip(words[::2], words[1::2]):
                current[key] = int(value)
            current["figures"] = number
            current["end"] = number + 1
        elif current["figures"] is None:
            current["html"].append(line)
        elif line and not line.startswith("#"):
            box = line.split()
            current["boxes"][box[0]] = [int(v) for v in box[1:]]
            current["end"] = number + 1
    for case in cases:
        while case["html"] and not case["html"][-1].strip():
            case["html"].pop()
        case["html"] = "\n".join(case["html"])
    return lines, cases


def chromium_layout(chromium, pages):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump([{"name": p["name"], "width": p["viewport"], **({"path": p["path"]} if "path" in p else
                                                                  {"html": p["html"]})} for p in pages], f)
        path = f.name
    try:
        out = subprocess.run(["node", os.path.join(HERE, "chromium_layout.mjs"), chromium, path],
                             check=True, capture_output=True, text=True).stdout
    finally:
        os.unlink(path)
    return {r["name"]: r for r in json.loads(out.strip().splitlines()[-1])}


def native_layout(tool, pages):
    results = {}
    with tempfile.TemporaryDirectory() as folder:
        for page in pages:
            path = page.get("path") or os.path.join(folder, "page.html")
            if "path" not in page:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(page["html"])
            out = subprocess.run([tool, str(page["viewport"]), path], check=True, capture_output=True, text=True)
            results[page["name"]] = json.loads(out.stdout.strip().splitlines()[-1])
    return results


def rounded(box):
    return [int(round(v)) for v in box]


def report(pages, chrome, native):
    worst = 0
    for page in pages:
        c = chrome[page["name"]]
        n = native.get(page["name"]) if native else None
        kept = page.get("height")
        head = f"{page['name']}: {c['mode']}, size chromium {c['width']}x{c['height']}"
        if kept is not None:
            head += f", kept {page.get('width')}x{kept}"
        if n:
            head += f", native {n['width']}x{n['height']}" if "height" in n else f", native {n.get('error')}"
            if "height" in n:
                worst = max(worst, abs(n["height"] - c["height"]))
        print(head)
        for box_id, box in c["boxes"].items():
            line = f"  {box_id:12} chromium {' '.join(f'{v:g}' for v in box):32}"
            if box_id in page.get("boxes", {}):
                line += f" kept {' '.join(map(str, page['boxes'][box_id])):20}"
            if n and box_id in n.get("boxes", {}):
                nb = n["boxes"][box_id]
                line += f" native {' '.join(map(str, nb)):20}"
                if nb != rounded(box):
                    line += " *"
            fonts = c.get("fonts", {}).get(box_id)
            if fonts:
                line += "  [" + ", ".join(fonts) + "]"
            print(line)
    return worst


def write(lines, cases, chrome):
    # From the last case up, so that earlier line numbers stay valid.
    for case in reversed(cases):
        c = chrome[case["name"]]
        figures = f"-- height {c['height']} width {c['width']}"
        if case["viewport"] != 800:
            figures += f" viewport {case['viewport']}"
        if case["tolerance"]:
            figures += f" tolerance {case['tolerance']}"
        new = [figures] + [f"{box_id} {' '.join(map(str, rounded(box)))}" for box_id, box in c["boxes"].items()]
        if case["figures"] is None:
            # A new case: its figures go right after its HTML.
            start = lines.index("== " + case["name"])
            end = start + 1 + len(case["html"].split("\n"))
            lines[end:end] = new
        else:
            lines[case["figures"]:case["end"]] = new
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    parser.add_argument("--native", help="the vellis_layout_boxes program")
    parser.add_argument("--cases", default=DEFAULT_CASES)
    parser.add_argument("--only", help="comma-separated case names")
    parser.add_argument("--write", action="store_true")
    parser.add_argument("--page", nargs="+", help="pages outside the case file")
    parser.add_argument("--width", type=int, default=800, help="layout width of --page pages")
    args = parser.parse_args()

    if args.page:
        pages = []
        for path in args.page:
            # Read where they are, so that their pictures and style sheets resolve.
            pages.append({"name": os.path.basename(path), "path": os.path.abspath(path), "viewport": args.width})
        lines = cases = None
    else:
        with open(args.cases, encoding="utf-8") as f:
            lines, cases = parse(f.read())
        pages = cases
        if args.only:
            keep = set(args.only.split(","))
            pages = [c for c in cases if c["name"] in keep]
    chrome = chromium_layout(args.chromium, pages)
    native = native_layout(args.native, pages) if args.native else None
    worst = report(pages, chrome, native)
    if native:
        print(f"largest height difference: {worst} px")
    if args.write and cases is not None:
        with open(args.cases, "w", encoding="utf-8") as f:
            f.write(write(lines, [c for c in cases if c in pages], chrome))
        print(f"figures written to {args.cases}")


if __name__ == "__main__":
    sys.exit(main())
