"""The five fonts, copied from Debian's free font packages under the names the
plug-in embeds, each with its licence beside it."""

import os
import shutil
import struct

COMMON_LICENCES = "/usr/share/common-licenses"

# resource file, source font, Debian package, licence file name, licence
FONTS = [
    ("AvenirNextRegular.ttf",
     "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf",
     "fonts-open-sans", "LICENSE-OpenSans.txt", "Apache-2.0"),
    ("AvenirNextDemiBold.ttf",
     "/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf",
     "fonts-open-sans", "LICENSE-OpenSans.txt", "Apache-2.0"),
    ("AvenirNextBold.ttf",
     "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf",
     "fonts-open-sans", "LICENSE-OpenSans.txt", "Apache-2.0"),
    ("Enyo.otf",
     "/usr/share/fonts/opentype/roboto/slab/RobotoSlab-Light.otf",
     "fonts-roboto-slab", "LICENSE-RobotoSlab.txt", "Apache-2.0"),
    ("Pistara.otf",
     "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf",
     "fonts-comic-neue", "LICENSE-ComicNeue.txt", "OFL-1.1"),
]


def sfnt_tables(data):
    count = struct.unpack(">H", data[4:6])[0]
    return {data[12 + 16 * i:16 + 16 * i].decode("latin-1") for i in range(count)}


def _licence_text(package, licence):
    copyright_file = "/usr/share/doc/%s/copyright" % package
    with open(copyright_file, encoding="utf-8") as f:
        text = ("Copied from the Debian package %s (%s).\n\n" % (package, copyright_file)
                + f.read())
    # the Apache-licensed packages refer to the common licence file: include it
    if licence == "Apache-2.0":
        with open(os.path.join(COMMON_LICENCES, "Apache-2.0"), encoding="utf-8") as f:
            text += "\n\n" + "=" * 72 + "\n" + f.read()
    return text


def copy_fonts(out_dir, log):
    """Copies every font and its licence. Where a source package is missing
    the committed copy is kept (the outputs are in the repository)."""
    for name, source, package, licence_name, licence in FONTS:
        target = os.path.join(out_dir, name)
        licence_target = os.path.join(out_dir, licence_name)
        if os.path.exists(source):
            shutil.copyfile(source, target)
            with open(licence_target, "w", encoding="utf-8") as f:
                f.write(_licence_text(package, licence))
            log("%-24s <- %s (%s)" % (name, source, package))
        elif os.path.exists(target) and os.path.exists(licence_target):
            log("%-24s kept: %s not installed (apt-get install %s)"
                % (name, source, package))
        else:
            raise SystemExit("missing %s: apt-get install %s" % (source, package))
