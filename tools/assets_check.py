"""Asserts that every generated asset has the name, size, format and byte
layout the plug-in relies on."""

import os
import struct
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

import assets_fonts
import assets_wav

WAVETABLES = (["wtd%d" % i for i in range(1, 7)] + ["wtu%d" % i for i in range(1, 7)]
              + ["wt1", "wt2"])

PNGS = {  # file: (width, height, mode)
    "lila.png": (2000, 1156, "RGBA"),
    "papper.png": (250, 250, "RGBA"),
    "papper2x.png": (500, 500, "RGB"),
    "filltexture.png": (250, 250, "RGB"),
    "filltexture2x.png": (500, 500, "RGB"),
    "pencil.png": (300, 22, "RGBA"),
    "pencil2x.png": (600, 36, "RGBA"),
    "title_icon.png": (125, 125, "RGBA"),
    "title_icon2x.png": (250, 250, "RGBA"),
    "veln_appicon.png": (1024, 1024, "RGB"),
}

SVGS = ["dorvane.svg", "title_icon.svg"]

FONT_FILES = [f[0] for f in assets_fonts.FONTS]


def resource_files():
    return (["grain.wav"] + [t + ".wav" for t in WAVETABLES] + FONT_FILES
            + list(PNGS) + SVGS)


def resource_name(file_name):
    stem, ext = file_name.rsplit(".", 1)
    return stem + "_" + ext


def name_hash(name):
    """The lookup hash: 31 * h + c over signed bytes, modulo 2^32."""
    h = 0
    for b in name.encode("ascii"):
        c = b - 256 if b >= 128 else b
        h = (31 * h + c) & 0xFFFFFFFF
    return h


def _u32(data, offset):
    return struct.unpack("<I", data[offset:offset + 4])[0]


def _check_wav_head(data, name, samples):
    data_bytes = samples * 2
    assert data[0:4] == b"RIFF", name
    assert _u32(data, 4) == len(data) - 8, name
    assert data[8:12] == b"WAVE", name
    assert data[12:16] == b"fmt " and _u32(data, 16) == 16, name
    assert struct.unpack("<HHIIHH", data[20:36]) == (1, 1, 44100, 88200, 2, 16), name
    assert data[36:40] == b"data" and _u32(data, 40) == data_bytes, name
    return 44 + data_bytes


def _check_chunks(data, offset, expected, name):
    for tag, size in expected:
        assert data[offset:offset + 4] == tag, (name, tag, data[offset:offset + 4])
        assert _u32(data, offset + 4) == size, (name, tag)
        offset += 8 + size + (size & 1)
    assert offset == len(data), name


def check_wavetable(path, name):
    data = open(path, "rb").read()
    assert len(data) == 760 and _u32(data, 4) == 752, name
    end = _check_wav_head(data, name, 256)
    _check_chunks(data, end, [(b"smpl", 196)], name)
    x = np.frombuffer(data[44:556], "<i2").astype(np.float64) / 32767.0
    assert abs(x.mean()) < 0.003, (name, "DC", x.mean())
    assert np.abs(x).max() > 0.95, (name, "peak")
    power = np.abs(np.fft.rfft(x)) ** 2
    assert power[assets_wav.MAX_HARMONIC + 1:].sum() < 1e-6 * power.sum(), (name, "band limit")
    return x, power


def check_grain(path):
    data = open(path, "rb").read()
    assert len(data) == 1573594 and _u32(data, 4) == 1573586
    end = _check_wav_head(data, "grain", assets_wav.GRAIN_SAMPLES)
    assert end == 1572908
    _check_chunks(data, end, [(b"cue ", 28), (b"LIST", 30), (b"bext", 603)], "grain")
    raw = np.frombuffer(data[44:end], "<i2")
    assert raw.min() > -32768 and raw.max() < 32767, "grain clips"
    # the engine's conversion, in single precision
    x = raw.astype(np.float32) / np.float32(32767.0) * np.float32(8.0)
    mean, peak = assets_wav.grain_stats(x.astype(np.float64))
    assert abs(mean - 0.56) < 0.005, mean
    assert abs(peak - 1.9) < 0.01, peak
    return mean, peak, int(np.abs(raw.astype(np.int32)).max())


def check_png(path, size, mode):
    with open(path, "rb") as f:
        head = f.read(33)
    assert head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", path
    w, h, depth, colour = struct.unpack(">IIBB", head[16:26])
    assert (w, h) == size, (path, w, h)
    assert depth == 8 and colour == {"RGB": 2, "RGBA": 6}[mode], (path, depth, colour)
    with Image.open(path) as im:
        assert im.mode == mode and im.size == size, path


def check_svg(path, size=None, paths_only=False):
    root = ET.parse(path).getroot()
    ns = "{http://www.w3.org/2000/svg}"
    assert root.tag == ns + "svg", path
    if size:
        w, h = size
        assert root.get("width") == str(w) and root.get("height") == str(h), path
        assert root.get("viewBox") == "0 0 %d %d" % (w, h), path
    if paths_only:
        kids = list(root.iter())[1:]
        assert kids, path
        for el in kids:
            assert el.tag == ns + "path", (path, el.tag)
            assert el.get("fill") in ("#000000", "black"), path
            assert el.get("stroke") is None and "stroke" not in (el.get("style") or "")


def check_font(path, cff):
    data = open(path, "rb").read()
    assert len(data) < 1 << 20, (path, "too large")
    tables = assets_fonts.sfnt_tables(data)
    if cff:
        assert data[:4] == b"OTTO" and "CFF " in tables, path
    else:
        assert data[:4] == b"\x00\x01\x00\x00" and "glyf" in tables, path
    for t in ("cmap", "head", "hhea", "hmtx", "maxp", "name"):
        assert t in tables, (path, t)


def check_all(out_dir, log):
    files = resource_files()
    assert len(files) == 32
    hashes = {name_hash(resource_name(f)) for f in files}
    assert len(hashes) == 32, "resource name hashes collide"
    for f in files:
        assert os.path.isfile(os.path.join(out_dir, f)), f

    tables = {}
    for t in WAVETABLES:
        tables[t] = check_wavetable(os.path.join(out_dir, t + ".wav"), t)
    for first in ("wtd1", "wtu1"):
        power = tables[first][1]
        assert power[1] > 0.99 * power.sum(), (first, "not sine-like")
    sigs = {tables[t][0].round(3).tobytes() for t in WAVETABLES}
    assert len(sigs) == len(WAVETABLES), "wavetables repeat"

    mean, peak, raw_peak = check_grain(os.path.join(out_dir, "grain.wav"))
    for f, (w, h, mode) in PNGS.items():
        check_png(os.path.join(out_dir, f), (w, h), mode)
    check_svg(os.path.join(out_dir, "dorvane.svg"), (160, 31), paths_only=True)
    check_svg(os.path.join(out_dir, "title_icon.svg"))
    for f in FONT_FILES:
        check_font(os.path.join(out_dir, f), f.endswith(".otf"))
        for _, _, _, licence, _ in assets_fonts.FONTS:
            assert os.path.isfile(os.path.join(out_dir, licence)), licence

    total = sum(os.path.getsize(os.path.join(out_dir, f)) for f in files)
    assert total < 15 << 20, total
    log("checked %d resources, %d bytes in all" % (len(files), total))
    log("grain: mean magnitude %.4f, peak 180-sample mean magnitude %.4f "
        "(after x/32767*8), raw peak %d" % (mean, peak, raw_peak))
    return total
