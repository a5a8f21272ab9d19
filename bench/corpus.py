#!/usr/bin/python3
"""Lays out the benchmark's corpus in a work folder.

  corpus.py REPO WORK MD2HTML [--real N] [--huge-bytes N]

Documents:
  example-*   the bundled examples (examples/*.md, examples/*.html)
  sections-35   a generated page of 35 sections (paragraphs, lists, tables,
                code), about 14,000 px tall
  sections-860  the same with 860 sections, about 355,000 px tall
  huge          a generated change log of a few megabytes of Markdown
  real-*      Markdown documents that came with the machine's Debian packages
              (READMEs, news and change logs under /usr/share/doc and /usr/src),
              compressed ones unpacked into the work folder

The batch set (WORK/batch.json, pages in WORK/batch/): the first --batch
Markdown documents under /usr/share/doc of up to 60 KB, by path, each once,
leaving out those with remote pictures (wkhtmltoimage waits minutes for them
even without a network).

Every Markdown document is turned into the plug-in's page text by MD2HTML
(the project's own conversion), and that page is what every tool is given.
HTML examples are given as they are, from where they are, so that their
relative resources resolve. Writes WORK/corpus.json:
  [{"name", "group", "source", "page", "source_bytes", "page_bytes"}, ...]
"""

import argparse
import gzip
import json
import os
import random
import re
import shutil
import subprocess
import sys

# Real documents tried first, in this order: they come with packages that the
# project's own set-up installs, so that most machines give the same handful.
PREFERRED_REAL = [
    "/usr/share/doc/libffi8/README.md.gz",
    "/usr/share/doc/wkhtmltopdf/README.md",
    "/usr/share/doc/libgumbo-dev/README.md.gz",
    "/usr/share/doc/libbenchmark-dev/README.md.gz",
    "/usr/share/doc/libglib2.0-0/README.md",
    "/usr/share/doc/libpango-1.0-0/README.md",
    "/usr/share/doc/git/README.md",
    "/usr/share/doc/man-db/NEWS.md.gz",
    "/usr/share/doc/openssl/NEWS.md.gz",
    "/usr/share/doc/nodejs/CHANGELOG.md",
    "/usr/share/doc/iso-codes/CHANGELOG-PRE-4.0.md.gz",
]
REAL_ROOTS = ["/usr/share/doc", "/usr/src"]
REAL_NAME_HINTS = ("readme", "changelog", "news", "history", "changes")
REAL_MIN_BYTES = 2000
REAL_MAX_BYTES = 400000

RESOURCE_SUFFIXES = (".png", ".jpg", ".jpeg", ".gif", ".svg", ".bmp", ".webp", ".css")

WORDS = (
    "page layout engine picture render width height table column row cell list item paragraph "
    "heading section text font glyph line break wrap margin padding border style sheet colour "
    "image viewer plug-in module request document memory file stream bytes pixel bitmap band "
    "measure draw paint surface context offset scroll extent body element node tree parse token "
    "quick brown fox jumps over the lazy dog while every careful reader keeps track of small "
    "details such as punctuation spacing alignment and order of the words in a long sentence"
).split()


def sentence(rng, low=8, high=18):
    words = [rng.choice(WORDS) for _ in range(rng.randint(low, high))]
    for i in range(len(words)):
        roll = rng.random()
        if roll < 0.04:
            words[i] = "*" + words[i] + "*"
        elif roll < 0.07:
            words[i] = "**" + words[i] + "**"
        elif roll < 0.09:
            words[i] = "`" + words[i] + "()`"
        elif roll < 0.10:
            words[i] = "[" + words[i] + "](https://example.org/" + words[i] + ")"
    text = " ".join(words)
    return text[0].upper() + text[1:] + rng.choice([".", ".", ".", "!", "?"])


def paragraph(rng, sentences=(3, 6)):
    return " ".join(sentence(rng) for _ in range(rng.randint(*sentences)))


def table(rng, columns, rows):
    out = ["| " + " | ".join(f"{rng.choice(WORDS).title()} {c + 1}" for c in range(columns)) + " |"]
    out.append("|" + "|".join(rng.choice([":---", "---:", ":---:", "---"]) for _ in range(columns)) + "|")
    for _ in range(rows):
        out.append("| " + " | ".join(
            str(rng.randint(1, 99999)) if rng.random() < 0.4
            else " ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 3)))
            for _ in range(columns)) + " |")
    return out + [""]


def code(rng, number, lines):
    # Indented: fenced blocks are off in the conversion.
    out = [f"    int stage_{number}(int width) {{"]
    for _ in range(lines):
        out.append(f"        width = {rng.choice(WORDS)}_{rng.choice(WORDS)}(width, {rng.randint(0, 512)});")
    return out + ["        return width;", "    }", ""]


def block(rng, number, kind):
    """A list, a table or code, by kind (0, 1, 2)."""
    if kind == 0:
        return [f"* {sentence(rng, 4, 10)}" for _ in range(rng.randint(2, 4))] + [""]
    if kind == 1:
        return table(rng, rng.randint(3, 5), rng.randint(2, 4))
    return code(rng, number, rng.randint(1, 4))


def section(rng, number):
    """A heading, a paragraph and, in turn, a list, a table or code."""
    out = [f"## {number}. {sentence(rng, 3, 6).rstrip('.!?')}", "", paragraph(rng, (2, 4)), ""]
    out += block(rng, number, number % 3)
    if number % 5 == 0:
        out += ["> " + sentence(rng), ""]
    if number % 7 == 0:
        out += [f"{i + 1}. {sentence(rng, 4, 9)}" for i in range(rng.randint(2, 3))] + [""]
    return out


def long_section(rng, number):
    """A section, then one more paragraph and the next kind of block."""
    out = section(rng, number)
    out += [paragraph(rng, (4, 6)), ""]
    return out + block(rng, number, (number + 1) % 3)


def changelog_release(rng, number):
    """A release of a change log: a heading, a line of text and many entries
    with links, the way large real change logs look."""
    version = f"{number // 100}.{number // 10 % 10}.{number % 10}"
    out = [f"## Version {version}", "", paragraph(rng, (1, 2)), "", "### Commits", ""]
    for _ in range(rng.randint(20, 40)):
        commit = "%010x" % rng.getrandbits(40)
        pull = rng.randint(1000, 59999)
        area = rng.choice(WORDS)
        out.append(f"* [[`{commit}`](https://example.org/project/commit/{commit}{commit}{commit})] - "
                   f"**{area}**: {sentence(rng, 3, 7)} ([#{pull}](https://example.org/project/pull/{pull}))")
    return out + [""]


def generated_markdown(seed, block_of, sections=None, min_bytes=None, title="A generated page"):
    rng = random.Random(seed)
    lines = [f"# {title}", "", paragraph(rng), ""]
    number = 1
    size = 0
    while True:
        if sections is not None and number > sections:
            break
        if min_bytes is not None and size >= min_bytes:
            break
        block = block_of(rng, number)
        size += sum(len(line) + 1 for line in block)
        lines += block
        number += 1
    return "\n".join(lines) + "\n"


def real_candidates():
    found = []
    for root in REAL_ROOTS:
        for folder, _, names in os.walk(root):
            for name in names:
                lower = name.lower()
                if not (lower.endswith(".md") or lower.endswith(".md.gz")):
                    continue
                if not any(hint in lower for hint in REAL_NAME_HINTS):
                    continue
                found.append(os.path.join(folder, name))
    return sorted(found)


def real_bytes(path):
    try:
        if path.endswith(".gz"):
            with gzip.open(path, "rb") as f:
                return f.read(REAL_MAX_BYTES + 1)
        with open(path, "rb") as f:
            return f.read(REAL_MAX_BYTES + 1)
    except OSError:
        return None


def pick_real(count):
    chosen, seen_text = [], set()
    for path in PREFERRED_REAL + real_candidates():
        if len(chosen) >= count:
            break
        if path in (c[0] for c in chosen) or not os.path.isfile(path):
            continue
        data = real_bytes(path)
        if data is None or not (REAL_MIN_BYTES <= len(data) <= REAL_MAX_BYTES) or data in seen_text:
            continue
        seen_text.add(data)
        chosen.append((path, data))
    return chosen


BATCH_MAX_BYTES = 60000


def pick_batch(count):
    """Markdown documents of the machine for the batch runs, by path."""
    chosen, seen_text = [], set()
    paths = []
    for folder, _, names in os.walk("/usr/share/doc"):
        for name in names:
            if name.lower().endswith((".md", ".md.gz")):
                paths.append(os.path.join(folder, name))
    for path in sorted(paths):
        if len(chosen) >= count:
            break
        data = real_bytes(path)
        if data is None or not (200 <= len(data) <= BATCH_MAX_BYTES) or data in seen_text:
            continue
        seen_text.add(data)
        chosen.append((path, data))
    return chosen


def real_name(path):
    steps = path.split("/")
    package = steps[4] if path.startswith("/usr/share/doc/") and len(steps) > 5 else steps[-2]
    stem = steps[-1]
    for suffix in (".gz", ".md"):
        if stem.endswith(suffix):
            stem = stem[: -len(suffix)]
    return f"real-{package}-{stem}".replace("_", "-")


def convert(md2html, source, page):
    subprocess.run([md2html, source, page], check=True)


def link_resources(source_folder, page_folder):
    for name in os.listdir(source_folder):
        if name.lower().endswith(RESOURCE_SUFFIXES):
            target = os.path.join(page_folder, name)
            if not os.path.lexists(target):
                os.symlink(os.path.join(source_folder, name), target)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("repo")
    parser.add_argument("work")
    parser.add_argument("md2html")
    parser.add_argument("--real", type=int, default=8)
    parser.add_argument("--huge-bytes", type=int, default=3 * 1024 * 1024)
    parser.add_argument("--batch", type=int, default=200)
    args = parser.parse_args()

    docs = os.path.join(args.work, "docs")
    pages = os.path.join(args.work, "pages")
    for folder in (docs, pages):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)

    corpus = []

    def add(name, group, source, page):
        corpus.append({"name": name, "group": group, "source": source, "page": page,
                       "source_bytes": os.path.getsize(source), "page_bytes": os.path.getsize(page)})

    def add_markdown(name, group, source):
        page = os.path.join(pages, name + ".html")
        convert(args.md2html, source, page)
        add(name, group, source, page)

    examples = os.path.join(args.repo, "examples")
    if os.path.isdir(examples):
        link_resources(examples, pages)
        for name in sorted(os.listdir(examples)):
            path = os.path.join(examples, name)
            stem, ext = os.path.splitext(name)
            if ext.lower() == ".md":
                add_markdown("example-" + stem, "example", path)
            elif ext.lower() in (".html", ".htm"):
                add("example-" + stem, "example", path, path)
    else:
        print("corpus: no examples/ folder in this tree", file=sys.stderr)

    for name, text in (
        ("sections-35", generated_markdown(1, long_section, sections=35, title="A long generated page")),
        ("sections-860", generated_markdown(1, long_section, sections=860, title="A very long generated page")),
        ("huge", generated_markdown(2, changelog_release, min_bytes=args.huge_bytes,
                                   title="A very large generated change log")),
    ):
        source = os.path.join(docs, name + ".md")
        with open(source, "w", encoding="utf-8") as f:
            f.write(text)
        add_markdown(name, "generated", source)

    for path, data in pick_real(args.real):
        name = real_name(path)
        if path.endswith(".gz"):
            source = os.path.join(docs, name + ".md")
            with open(source, "wb") as f:
                f.write(data)
        else:
            source = path
        add_markdown(name, "real", source)
        corpus[-1]["origin"] = path

    with open(os.path.join(args.work, "corpus.json"), "w") as f:
        json.dump(corpus, f, indent=1)

    batch_folder = os.path.join(args.work, "batch")
    shutil.rmtree(batch_folder, ignore_errors=True)
    os.makedirs(batch_folder)
    batch = []
    for path, data in pick_batch(args.batch * 2):
        if len(batch) >= args.batch:
            break
        stem = f"{len(batch):03d}-{real_name(path)[len('real-'):]}"
        source = os.path.join(batch_folder, stem + ".md")
        with open(source, "wb") as f:
            f.write(data)
        page = os.path.join(batch_folder, stem + ".html")
        convert(args.md2html, source, page)
        with open(page, "rb") as f:
            remote = re.search(rb'src="(https?:)?//', f.read())
        if remote:
            for made in (source, page):
                os.remove(made)
            continue
        batch.append({"name": stem, "origin": path, "page": page, "page_bytes": os.path.getsize(page)})
    with open(os.path.join(args.work, "batch.json"), "w") as f:
        json.dump(batch, f, indent=1)
    print(f"batch set: {len(batch)} documents, {sum(d['page_bytes'] for d in batch) / 1024:,.0f} KB of HTML")
    for doc in corpus:
        print(f"{doc['name']:40} {doc['group']:9} {doc['source_bytes']:>9} bytes -> {doc['page_bytes']:>9} bytes of HTML")


if __name__ == "__main__":
    main()
