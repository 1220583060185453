#!/usr/bin/python3
"""Generates the plug-in's embedded assets into resources/assets/.

Run with Debian's interpreter (it has numpy and PIL), from anywhere:
    /usr/bin/python3 tools/gen_assets.py          # generate, then check
    /usr/bin/python3 tools/gen_assets.py --check  # check the committed files

Debian packages needed to regenerate (the outputs are committed, so building
the plug-in needs none of them):
    python3-numpy python3-pil          the generator itself
    fonts-open-sans                    AvenirNext{Regular,DemiBold,Bold}.ttf
    fonts-roboto-slab                  Enyo.otf
    fonts-comic-neue                   Pistara.otf

Everything is seeded: two runs give identical bytes.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the work tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import assets_check  # noqa: E402
import assets_fonts  # noqa: E402
import assets_images  # noqa: E402
import assets_svg  # noqa: E402
import assets_wav  # noqa: E402

OUT = os.path.join(os.path.dirname(HERE), "resources", "assets")


def log(msg):
    print(msg, flush=True)


def write_bytes(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def write_text(name, text):
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def save_png(name, image):
    # no ancillary chunks (no time stamp), fixed compression: reproducible
    image.save(os.path.join(OUT, name), format="PNG", optimize=True)


def generate():
    os.makedirs(OUT, exist_ok=True)

    for name, table in assets_wav.wavetables().items():
        write_bytes(name + ".wav", assets_wav.table_wav(table))
    log("wavetables written")
    grain = assets_wav.grain_recording()
    write_bytes("grain.wav", assets_wav.grain_wav(grain))
    log("grain.wav written")

    assets_fonts.copy_fonts(OUT, log)

    paper, paper2x = assets_images.paper_pair()
    save_png("papper.png", paper)
    save_png("papper2x.png", paper2x)
    fill, fill2x = assets_images.fill_pair()
    save_png("filltexture.png", fill)
    save_png("filltexture2x.png", fill2x)
    pencil, pencil2x = assets_images.pencil_pair()
    save_png("pencil.png", pencil)
    save_png("pencil2x.png", pencil2x)
    save_png("title_icon.png", assets_images.title_icon(125))
    save_png("title_icon2x.png", assets_images.title_icon(250))
    save_png("lila.png", assets_images.lila())
    save_png("veln_appicon.png", assets_images.app_icon(paper2x))
    log("pictures written")

    write_text("dorvane.svg", assets_svg.logo_svg())
    write_text("title_icon.svg", assets_svg.emblem_svg())
    log("SVG documents written")


def main(argv):
    if "--check" not in argv:
        generate()
    assets_check.check_all(OUT, log)


if __name__ == "__main__":
    main(sys.argv[1:])
