#!/usr/bin/python3
"""Measures test pages in headless Chromium, once, for the figures that the
feature-page tests keep (the tests never run Chromium themselves).

  chromium-reference.py [--vellis VELLIS] [--out DIR] PAGE.html...

For each page it prints, as one JSON line:
  page     the file name
  size     Chromium's scroll width and height at a viewport of 800 x 600
  boxes    the border boxes of the elements with an id, rounded to pixels
           ({id: [left, top, width, height]})
  ssim     with --vellis: the structural similarity of `vellis render PAGE`
           and Chromium's picture over their common area (grey levels)
The pictures land in DIR (default build/chromium-reference).
Needs chromium, python3-numpy, python3-pil and python3-skimage (Debian).
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--hide-scrollbars", "--force-device-scale-factor=1",
]
WIDTH, HEIGHT = 800, 600

# Runs after the page has loaded; the title carries the figures out, because
# a title changes nothing on the page.
PROBE = """<script>
addEventListener('load', () => {
  const boxes = {};
  for (const el of document.querySelectorAll('[id]')) {
    const r = el.getBoundingClientRect();
    boxes[el.id] = [r.left, r.top, r.width, r.height].map(Math.round);
  }
  const root = document.documentElement;
  document.title = JSON.stringify({size: [root.scrollWidth, root.scrollHeight], boxes,
                                   viewport: [innerWidth, innerHeight]});
});
</script>"""


def chromium(args, profile):
    command = ["chromium", *FLAGS, f"--user-data-dir={profile}"]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    return subprocess.run(command + args, capture_output=True, text=True, timeout=120, check=True).stdout


def measure(page, out_dir, profile):
    with open(page, encoding="utf-8") as f:
        text = f.read()
    # Beside the page, so that relative references still resolve.
    probe_page = os.path.join(os.path.dirname(os.path.abspath(page)), ".probe-" + os.path.basename(page))
    with open(probe_page, "w", encoding="utf-8") as f:
        f.write(text + PROBE)
    # While it dumps the page, the window's height includes what the browser
    # keeps for itself: the first run finds out how much, the second has a
    # 600-pixel viewport. A screenshot's window is all viewport.
    chrome_height = 0
    for _ in range(2):
        dom = chromium([f"--window-size={WIDTH},{HEIGHT + chrome_height}", "--dump-dom",
                        "file://" + os.path.abspath(probe_page)], profile)
        start = dom.index("<title>") + len("<title>")
        figures = json.loads(dom[start:dom.index("</title>", start)].replace("&quot;", '"').replace("&amp;", "&"))
        chrome_height = HEIGHT + chrome_height - figures["viewport"][1]
    os.remove(probe_page)
    del figures["viewport"]
    # A page taller than the viewport is shot in a taller window, whose vh
    # units differ: pages that use them stay within 600 pixels.
    height = max(HEIGHT, figures["size"][1])
    shot = os.path.join(out_dir, os.path.splitext(os.path.basename(page))[0] + "-chromium.png")
    chromium([f"--window-size={WIDTH},{height}", f"--screenshot={shot}",
              "file://" + os.path.abspath(page)], profile)
    crop(shot, WIDTH, height)
    return figures, shot


def crop(path, width, height):
    from PIL import Image
    with Image.open(path) as picture:
        picture.load()
    picture.crop((0, 0, width, height)).save(path)


def ssim(ours, theirs):
    import numpy
    from PIL import Image
    from skimage.metrics import structural_similarity
    a = numpy.asarray(Image.open(ours).convert("L"), dtype=numpy.float64)
    b = numpy.asarray(Image.open(theirs).convert("L"), dtype=numpy.float64)
    h, w = min(a.shape[0], b.shape[0]), min(a.shape[1], b.shape[1])
    return round(float(structural_similarity(a[:h, :w], b[:h, :w], data_range=255)), 4)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--vellis")
    parser.add_argument("--out", default="build/chromium-reference")
    parser.add_argument("pages", nargs="+")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as profile:
        for page in args.pages:
            figures, shot = measure(page, args.out, profile)
            result = {"page": os.path.basename(page), **figures}
            if args.vellis:
                ours = shot.replace("-chromium.png", "-vellis.png")
                subprocess.run([args.vellis, "render", page, "-o", ours], check=True, capture_output=True)
                result["ssim"] = ssim(ours, shot)
            print(json.dumps(result), flush=True)


if __name__ == "__main__":
    sys.exit(main())
