#!/usr/bin/python3
"""The fidelity bench: real documents from Debian packages, drawn by vellis,
headless Chromium and wkhtmltoimage at 800 pixels, compared with Chromium.

  fidelity.py --cache CACHE --work WORK --vellis VELLIS --md2html MD2HTML
              --chromium CHROMIUM [--report docs/fidelity.md] [--only NAME,...]

The packages are fetched with `apt-get download` into CACHE/debs and
unpacked with `dpkg-deb -x` into CACHE/root, once. Markdown documents are
turned into the page text the plug-in makes of them (MD2HTML), so that all
three tools lay out the same HTML; HTML documents are drawn where they were
unpacked, so that their style sheets and images resolve.

As the plug-in takes the body's border away before it measures a page, so
does the bench in Chromium's and wkhtmltoimage's pages. Chromium draws each
page twice: without running its scripts, the reference, as the plug-in's
engines never run a page's scripts; and running them, as a browser shows
the page. Per document: each picture's height and its ratio to Chromium's,
and SSIM against Chromium's picture over the area the two share from the
top (grey levels, measure.compare); vellis's also against the picture with
scripts. The table goes to standard output and, with
--report, between the bench markers of that file, with side-by-side pictures
of the three documents least like Chromium's beside it.
"""

import argparse
import gzip
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measure import compare, versions, wkhtmltoimage_argv  # noqa: E402

Image.MAX_IMAGE_PIXELS = None
HERE = os.path.dirname(os.path.abspath(__file__))

# name, kind, package, path inside the package
CORPUS = [
    ("googletest-readme", "README", "googletest", "usr/src/googletest/googletest/README.md"),
    ("googletest-top-readme", "README", "googletest", "usr/share/doc/googletest/README.md.gz"),
    ("json-readme", "README, code-heavy", "nlohmann-json3-dev", "usr/share/doc/nlohmann-json3-dev/README.md.gz"),
    ("catch2-tutorial", "manual, code-heavy", "catch2", "usr/share/doc/catch2/docs/tutorial.md.gz"),
    ("catch2-command-line", "reference", "catch2", "usr/share/doc/catch2/docs/command-line.md.gz"),
    ("catch2-release-notes", "change log", "catch2", "usr/share/doc/catch2/docs/release-notes.md.gz"),
    ("curl-http-scripting", "manual, code", "libcurl4-doc", "usr/share/doc/libcurl4/TheArtOfHttpScripting.md.gz"),
    ("curl-install", "manual", "libcurl4-doc", "usr/share/doc/libcurl4/INSTALL.md.gz"),
    ("curl-bugs", "policy", "libcurl4-doc", "usr/share/doc/libcurl4/BUGS.md.gz"),
    ("debian-faq-index", "manual, contents", "debian-faq", "usr/share/doc/debian/FAQ/index.en.html"),
    ("debian-faq-basics", "manual", "debian-faq", "usr/share/doc/debian/FAQ/pkg-basics.en.html"),
    ("policy-control-fields", "manual, styled", "debian-policy",
     "usr/share/doc/debian-policy/policy.html/ch-controlfields.html"),
    ("policy-upgrading", "check list, styled", "debian-policy",
     "usr/share/doc/debian-policy/policy.html/upgrading-checklist.html"),
    ("git-log", "manual page", "git-doc", "usr/share/doc/git-doc/git-log.html"),
    ("git-init", "manual page", "git-doc", "usr/share/doc/git-doc/git-init.html"),
    ("cairo-paths", "API reference", "libcairo2-doc", "usr/share/gtk-doc/html/cairo/cairo-Paths.html"),
    ("cairo-text", "API reference", "libcairo2-doc", "usr/share/gtk-doc/html/cairo/cairo-text.html"),
    ("sqlite-datatypes", "tables", "sqlite3-doc", "usr/share/doc/sqlite3/datatype3.html"),
    ("sqlite-faq", "questions", "sqlite3-doc", "usr/share/doc/sqlite3/faq.html"),
    ("sqlite-result-codes", "API reference", "sqlite3-doc", "usr/share/doc/sqlite3/rescode.html"),
    ("maint-guide-ja", "Japanese manual", "maint-guide-ja", "usr/share/doc/maint-guide-ja/html/first.ja.html"),
    ("aptitude-ja", "Japanese manual", "aptitude-doc-ja", "usr/share/doc/aptitude/html/ja/ch02s01s02.html"),
    ("developers-reference-ja", "Japanese manual", "developers-reference-ja",
     "usr/share/developers-reference/ja/developer-duties.html"),
    ("debian-reference-zh", "Chinese contents", "debian-reference-zh-cn",
     "usr/share/debian-reference/index.zh-cn.html"),
]

HEIGHT_GOAL = 1.5        # per cent of Chromium's height
MEDIAN_SSIM_GOAL = 0.85
LOWEST_SSIM_GOAL = 0.70
SIDE_BY_SIDE_ROWS = 1400  # rows from the top shown side by side
SIDE_BY_SIDE_SCALE = 0.5
TIMEOUT_SECONDS = 120  # a hung peer (wkhtmltoimage, now and then) makes no picture

# What the plug-in does to every page before it measures it, done to
# wkhtmltoimage's pages too (Chromium's in chromium_pictures.mjs).
BODY_WITHOUT_BORDER = "body { border-width: 0 !important; }\n"

REPORT_START = "<!-- fidelity bench: start -->"
REPORT_END = "<!-- fidelity bench: end -->"


def fetch(cache, packages):
    """Downloads and unpacks each package once; returns the unpacked root."""
    debs, root = os.path.join(cache, "debs"), os.path.join(cache, "root")
    os.makedirs(debs, exist_ok=True)
    os.makedirs(root, exist_ok=True)
    missing = [p for p in packages if not os.path.exists(os.path.join(cache, "unpacked", p))]
    if missing:
        # As root, apt's download sandbox user cannot write to the cache.
        subprocess.run(["apt-get", "-q", "-o", "APT::Sandbox::User=root", "download"] + missing, cwd=debs,
                       check=True, stdout=subprocess.DEVNULL)
        os.makedirs(os.path.join(cache, "unpacked"), exist_ok=True)
        for package in missing:
            deb = [f for f in os.listdir(debs) if f.startswith(package + "_") and f.endswith(".deb")]
            if not deb:
                raise SystemExit(f"fidelity: apt-get download left no {package}_*.deb")
            subprocess.run(["dpkg-deb", "-x", os.path.join(debs, sorted(deb)[-1]), root], check=True)
            open(os.path.join(cache, "unpacked", package), "w").close()
    return root


def prepare(root, work, md2html, corpus):
    """The page each tool is given, per document."""
    docs, pages = os.path.join(work, "docs"), os.path.join(work, "pages")
    os.makedirs(docs, exist_ok=True)
    os.makedirs(pages, exist_ok=True)
    prepared = []
    for name, kind, package, path in corpus:
        source = os.path.join(root, path)
        if path.endswith(".gz"):
            unpacked = os.path.join(docs, os.path.basename(path)[:-3])
            with gzip.open(source, "rb") as f, open(unpacked, "wb") as out:
                shutil.copyfileobj(f, out)
            source = unpacked
        if source.endswith(".md"):
            page = os.path.join(pages, name + ".html")
            subprocess.run([md2html, source, page], check=True)
        else:
            page = source
        prepared.append({"name": name, "kind": kind, "package": package, "path": path, "page": page,
                         "markdown": path.endswith((".md", ".md.gz")), "page_bytes": os.path.getsize(page)})
    return prepared


def isolation():
    """The peers run without a network: remote images and style sheets
    fail at once instead of after a time-out."""
    if subprocess.run(["unshare", "--net", "true"], capture_output=True).returncode == 0:
        return ["unshare", "--net"]
    print("fidelity: cannot make a network namespace; the peers run without one", file=sys.stderr)
    return []


def run(argv, log):
    with open(log, "wb") as err:
        try:
            return subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=err, timeout=TIMEOUT_SECONDS).returncode
        except subprocess.TimeoutExpired:
            return -1


def draw_all(args, docs, out, isolate):
    no_border = os.path.join(out, "body-without-border.css")
    with open(no_border, "w") as f:
        f.write(BODY_WITHOUT_BORDER)
    for doc in docs:
        base = os.path.join(out, doc["name"])
        doc["pictures"] = {}
        started = time.time()
        if run([args.vellis, "render", doc["page"], "-o", base + ".vellis.png"], base + ".vellis.log") == 0:
            doc["pictures"]["vellis"] = base + ".vellis.png"
        # wkhtmltoimage exits with 1 after resources it could not load, with
        # the picture made.
        run(isolate + wkhtmltoimage_argv(False, doc["page"], base + ".wkhtmltoimage.png", style_sheet=no_border),
            base + ".wkhtmltoimage.log")
        if os.path.exists(base + ".wkhtmltoimage.png"):
            doc["pictures"]["wkhtmltoimage"] = base + ".wkhtmltoimage.png"
        doc["seconds"] = time.time() - started
        print(f"  {doc['name']:28} {doc['seconds']:5.1f} s")
    jobs = [{"page": doc["page"], "picture": os.path.join(out, doc["name"] + f".{tool}.png"), "javascript": scripts}
            for doc in docs for tool, scripts in (("chromium", False), ("chromium-scripts", True))]
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(jobs, f)
        jobs_path = f.name
    try:
        shot = subprocess.run(isolate + ["node", os.path.join(HERE, "chromium_pictures.mjs"), args.chromium,
                                         jobs_path], capture_output=True, text=True, timeout=TIMEOUT_SECONDS * 8)
    finally:
        os.unlink(jobs_path)
    lines = [line for line in shot.stdout.splitlines() if line.startswith("[")]
    if not lines:
        raise SystemExit("fidelity: Chromium gave no pictures: " + shot.stderr.strip()[-500:])
    results = json.loads(lines[-1])
    for doc, without, with_scripts in zip(docs, results[0::2], results[1::2]):
        for tool, result in (("chromium", without), ("chromium-scripts", with_scripts)):
            if "error" in result:
                doc[tool + "_error"] = result["error"]
            else:
                doc["pictures"][tool] = os.path.join(out, doc["name"] + f".{tool}.png")


def height_of(path):
    with Image.open(path) as im:
        return im.size[1]


def measure_all(docs):
    for doc in docs:
        doc["heights"] = {tool: height_of(path) for tool, path in doc["pictures"].items()}
        doc["fidelity"] = {}
        for tool, against in (("vellis", "chromium"), ("wkhtmltoimage", "chromium"),
                              ("vellis-scripts", "chromium-scripts")):
            picture, reference = doc["pictures"].get(tool.replace("-scripts", "")), doc["pictures"].get(against)
            if picture and reference:
                doc["fidelity"][tool] = compare(picture, reference)
                doc["fidelity"][tool]["height_ratio"] = doc["heights"][tool.replace("-scripts", "")] / \
                    doc["heights"][against]


def side_by_side(doc, path):
    """vellis, Chromium and wkhtmltoimage from the top, scaled down."""
    columns = []
    for tool in ("vellis", "chromium", "wkhtmltoimage"):
        with Image.open(doc["pictures"][tool]) as im:
            page = Image.new("RGB", im.size, "white")
            page.paste(im.convert("RGBA"), mask=im.convert("RGBA"))
        columns.append((tool, page.crop((0, 0, 800, min(page.size[1], SIDE_BY_SIDE_ROWS)))))
    gap, label = 12, 20
    width = 3 * 800 + 2 * gap
    height = label + max(c.size[1] for _, c in columns)
    sheet = Image.new("RGB", (width, height), (235, 235, 235))
    draw = ImageDraw.Draw(sheet)
    for i, (tool, column) in enumerate(columns):
        x = i * (800 + gap)
        sheet.paste(column, (x, label))
        draw.text((x + 4, 4), tool, fill=(0, 0, 0))
    sheet = sheet.resize((int(width * SIDE_BY_SIDE_SCALE), int(height * SIDE_BY_SIDE_SCALE)), Image.LANCZOS)
    # A palette of a few dozen colours keeps text legible and the file small.
    sheet.convert("P", palette=Image.ADAPTIVE, colors=48).save(path, optimize=True)


def cell(value, fmt):
    return "—" if value is None else fmt.format(value)


def table(docs):
    lines = ["| document | kind | HTML KB | Chromium height | vellis height | vellis ÷ Chromium | vellis SSIM | "
             "wkhtmltoimage height | wkhtmltoimage ÷ Chromium | wkhtmltoimage SSIM | Chromium with scripts: height | "
             "vellis ÷ it | vellis SSIM |",
             "|---|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|"]
    for doc in docs:
        h = doc["heights"]
        ours, wk = doc["fidelity"].get("vellis", {}), doc["fidelity"].get("wkhtmltoimage", {})
        scripted = doc["fidelity"].get("vellis-scripts", {})
        lines.append(
            f"| {doc['name']} | {doc['kind']} | {doc['page_bytes'] / 1024:,.0f} | {cell(h.get('chromium'), '{:,}')} | "
            f"{cell(h.get('vellis'), '{:,}')} | {cell(ours.get('height_ratio'), '{:.3f}')} | "
            f"{cell(ours.get('ssim'), '{:.3f}')} | {cell(h.get('wkhtmltoimage'), '{:,}')} | "
            f"{cell(wk.get('height_ratio'), '{:.3f}')} | {cell(wk.get('ssim'), '{:.3f}')} | "
            f"{cell(h.get('chromium-scripts'), '{:,}')} | {cell(scripted.get('height_ratio'), '{:.3f}')} | "
            f"{cell(scripted.get('ssim'), '{:.3f}')} |")
    return lines


def summary(docs):
    out = []
    for tool in ("vellis", "wkhtmltoimage", "vellis-scripts"):
        measured = [d["fidelity"][tool] for d in docs if tool in d["fidelity"] and d["fidelity"][tool]["ssim"]]
        label = "vellis against Chromium running the pages' scripts" if tool == "vellis-scripts" else tool
        if not measured:
            out.append(f"- {label}: nothing measured")
            continue
        ssims = [m["ssim"] for m in measured]
        within = sum(1 for m in measured if abs(m["height_ratio"] - 1) * 100 <= HEIGHT_GOAL)
        worst = max(measured, key=lambda m: abs(m["height_ratio"] - 1))
        out.append(f"- {label}: heights within {HEIGHT_GOAL} % of Chromium's for {within} of {len(measured)} "
                   f"documents (furthest: {(worst['height_ratio'] - 1) * 100:+.1f} %); SSIM median "
                   f"{statistics.median(ssims):.3f}, lowest {min(ssims):.3f}")
    ours = [d["fidelity"]["vellis"] for d in docs if "vellis" in d["fidelity"]]
    met = (len(ours) == len(docs) and all(abs(m["height_ratio"] - 1) * 100 <= HEIGHT_GOAL for m in ours)
           and statistics.median(m["ssim"] for m in ours) >= MEDIAN_SSIM_GOAL
           and min(m["ssim"] for m in ours) >= LOWEST_SSIM_GOAL) if ours else False
    out.append(f"- goal (every height within {HEIGHT_GOAL} %, median SSIM ≥ {MEDIAN_SSIM_GOAL}, none below "
               f"{LOWEST_SSIM_GOAL}): **{'met' if met else 'not met'}**")
    failures = [f"{d['name']}: {tool} made no picture" for d in docs
                for tool in ("vellis", "chromium", "chromium-scripts", "wkhtmltoimage") if tool not in d["pictures"]]
    out += [f"- {f}" for f in failures]
    return out


def report(docs, pictures, versions):
    lines = [REPORT_START, "", f"Run of {time.strftime('%Y-%m-%d')}; {versions}.", ""]
    lines += table(docs) + [""] + summary(docs) + [""]
    if pictures:
        lines.append("Side by side (vellis, Chromium without scripts, wkhtmltoimage; the top of each page, half size), "
                     "the three documents whose vellis picture is least like Chromium's:")
        lines.append("")
        for name, picture in pictures:
            lines.append(f"![{name}]({os.path.basename(picture)})")
            lines.append("")
    lines.append(REPORT_END)
    return "\n".join(lines) + "\n"


def write_report(path, text):
    old = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
    if REPORT_START in old and REPORT_END in old:
        text = old[:old.index(REPORT_START)] + text + old[old.index(REPORT_END) + len(REPORT_END) + 1:]
    else:
        text = old + ("\n" if old else "") + text
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cache", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--vellis", required=True)
    parser.add_argument("--md2html", required=True)
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--report", help="the Markdown file that keeps the table")
    parser.add_argument("--only", help="comma-separated document names")
    args = parser.parse_args()

    corpus = CORPUS
    if args.only:
        keep = set(args.only.split(","))
        corpus = [c for c in CORPUS if c[0] in keep]
    root = fetch(args.cache, sorted({c[2] for c in corpus}))
    out = os.path.join(args.work, "out")
    os.makedirs(out, exist_ok=True)
    docs = prepare(root, args.work, args.md2html, corpus)
    print(f"{len(docs)} documents; drawing ...")
    draw_all(args, docs, out, isolation())
    measure_all(docs)
    with open(os.path.join(args.work, "fidelity.json"), "w") as f:
        json.dump(docs, f, indent=1, default=float)

    print()
    print("\n".join(table(docs)))
    print()
    print("\n".join(summary(docs)))
    if args.report:
        folder = os.path.dirname(os.path.abspath(args.report))
        ranked = sorted((d for d in docs if "vellis" in d["fidelity"] and
                         all(t in d["pictures"] for t in ("vellis", "chromium", "wkhtmltoimage"))),
                        key=lambda d: d["fidelity"]["vellis"]["ssim"])
        pictures = []
        for old in os.listdir(folder):
            if old.startswith("fidelity-") and old.endswith(".png"):
                os.unlink(os.path.join(folder, old))
        for doc in ranked[:3]:
            picture = os.path.join(folder, f"fidelity-{doc['name']}.png")
            side_by_side(doc, picture)
            pictures.append((doc["name"], picture))
        tools = versions(args)
        write_report(args.report, report(docs, pictures, f"{tools['chromium']}, {tools['wkhtmltoimage']}"))
        print(f"\nreport written to {args.report}")


if __name__ == "__main__":
    main()
