#!/usr/bin/env python3
"""Rasterises the game's vector art (art/*.svg, listed in art/art.json) into the PNG sprites the game
loads, with librsvg's rsvg-convert, at the sizes the list gives:

  python3 scripts/build-art.py            writes every picture whose source changed (or all: --all)
  python3 scripts/build-art.py --check    rasterises into a temporary folder and says which committed
                                          picture disagrees with its source (exit 1), or is missing

The pictures are committed, so building the game needs no SVG tool; the suite runs --check."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from pngfile import read_png  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
ART = os.path.join(ROOT, "art")
ASSETS = os.path.join(ROOT, "assets")
TOLERANCE = 4        # a channel may differ this much (librsvg's antialiasing across versions)
MAX_OFF = 0.002      # and this share of the channels by more


def entries():
    listing = json.load(open(os.path.join(ART, "art.json")))
    for e in listing["pictures"]:
        yield e["svg"], e["png"], e.get("width"), e.get("height"), sprite_info(e)


def sprite_info(e):
    """The text of the picture's NAME.sprite.json (its slicing), or None when it has none."""
    if "border" not in e:
        return None
    return json.dumps({"border": e["border"], "uiPixelsPerUnit": e.get("uiPixelsPerUnit", 1)}) + "\n"


def rasterise(svg, out, width, height):
    cmd = ["rsvg-convert", "--format", "png", "--output", out]
    if width:
        cmd += ["--width", str(width)]
    if height:
        cmd += ["--height", str(height)]
    subprocess.run(cmd + [os.path.join(ART, svg)], check=True)


def differs(a, b):
    """Why two pictures differ, or None."""
    if open(a, "rb").read() == open(b, "rb").read():
        return None
    wa, ha, pa = read_png(a)
    wb, hb, pb = read_png(b)
    if (wa, ha) != (wb, hb):
        return "size %dx%d, the source gives %dx%d" % (wa, ha, wb, hb)
    off = sum(1 for x, y in zip(pa, pb) if abs(x - y) > TOLERANCE)
    if off > MAX_OFF * len(pa):
        return "%d of %d channels differ" % (off, len(pa))
    return None


def main(argv):
    if not shutil.which("rsvg-convert"):
        sys.exit("build-art: rsvg-convert is missing (Debian package librsvg2-bin; scripts/install-deps.sh)")
    check, everything = "--check" in argv, "--all" in argv
    bad = 0
    with tempfile.TemporaryDirectory() as tmp:
        for i, (svg, png, width, height, info) in enumerate(entries()):
            target = os.path.join(ASSETS, png)
            info_path = os.path.splitext(target)[0] + ".sprite.json"
            info_now = open(info_path).read() if os.path.exists(info_path) else None
            made = os.path.join(tmp, "%d.png" % i)
            rasterise(svg, made, width, height)
            if check:
                if not os.path.exists(target):
                    print("art/%s: its picture assets/%s is missing" % (svg, png))
                    bad += 1
                elif (why := differs(target, made)):
                    print("art/%s and assets/%s disagree: %s (run scripts/build-art.py)" % (svg, png, why))
                    bad += 1
                elif info_now != info:
                    print("art/art.json and %s disagree on the slicing (run scripts/build-art.py)" %
                          os.path.relpath(info_path, ROOT))
                    bad += 1
                continue
            if info != info_now:
                if info is None:
                    os.remove(info_path)
                else:
                    with open(info_path, "w") as f:
                        f.write(info)
                print("wrote %s" % os.path.relpath(info_path, ROOT))
            if everything or not os.path.exists(target) or differs(target, made):
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.copyfile(made, target)
                print("wrote assets/%s" % png)
    if check:
        print("%d pictures disagree with their sources" % bad if bad else "every picture matches its source")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
