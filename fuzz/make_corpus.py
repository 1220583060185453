#!/usr/bin/env python3
"""Writes the committed seed inputs in fuzz/corpus/<target>/ (run from anywhere; overwrites them).

The seeds start the fuzzers on the paths that matter instead of making them find the input layout
first: chords, the pedal, bends, mapped controllers, positions outside the block, empty and large
blocks (midi); and chunks of every awkward length with NaN, infinite, huge, negative and
subnormal floats (state)."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# MIDI target layout (see MidiFuzzTarget.cpp).
RATES = [44100, 48000, 96000, 22050, 8000, 192000, 88200, 384000]
PREPARED = [512, 64, 1, 4096]
SIZES = [0, 1, 2, 7, 16, 64, 100, 128, 255, 256, 500, 512, 1000, 1024, 2048, 4096]
INSIDE, BEFORE, AFTER, ANYWHERE = range(4)


def setup(rate=44100, outputs=2, prepared=512):
    return bytes([RATES.index(rate) | (8 if outputs == 1 else 0) | (PREPARED.index(prepared) << 4)])


def block(size, events):
    out = bytearray([(SIZES.index(size) << 4) | len(events)])
    for message, kind, position in events:
        out.append((len(message) - 1) | (kind << 2))
        if kind == ANYWHERE:
            out += struct.pack('<h', position)
        else:
            out.append(position & 0xFF)
        out += bytes(message)
    return bytes(out)


def at(message, position=0, kind=INSIDE):
    return (message, kind, position)


def midi_seeds():
    chord = [at([0x90, n, 100], i) for i, n in enumerate([48, 55, 60, 64])]
    offs = [at([0x80, n, 0], 10 + i) for i, n in enumerate([48, 55, 60, 64])]
    yield 'chord_then_release', setup() + block(512, chord) + block(256, []) + block(512, offs)
    yield 'pedal_holds_notes', setup(48000) + block(256, [at([0xB0, 64, 127]), at([0x90, 60, 90], 5)]) \
        + block(256, [at([0x80, 60, 0], 3)]) + block(256, [at([0xB0, 64, 0], 7)])
    yield 'bend_extremes', setup(96000) + block(128, [at([0x90, 69, 127]), at([0xE0, 0, 0], 1)]) \
        + block(128, [at([0xE0, 0x7F, 0x7F], 2), at([0xE0, 0xFF, 0xFF], 3)]) + block(128, [at([0xE0, 0x00, 0x40])])
    yield 'mapped_controllers', setup() + block(512, [at([0xB0, c, (c * 9) & 0x7F], c) for c in range(14, 28)] + [at([0x90, 50, 64])])
    yield 'volume_and_release', setup(22050) + block(64, [at([0xB0, 7, 127]), at([0xB0, 23, 127]), at([0x90, 72, 127], 1)]) \
        + block(1000, [at([0x80, 72, 0], 2)])
    yield 'outside_the_block', setup() + block(256, [at([0x90, 60, 100], 40, BEFORE), at([0x90, 64, 100], 5, AFTER),
                                                     at([0x80, 60, 0], -30000, ANYWHERE), at([0x90, 67, 1], 30000, ANYWHERE)])
    yield 'notes_above_127', setup() + block(64, [at([0x90, 200, 255]), at([0x80, 255, 255], 1), at([0x9F, 128, 1], 2)])
    yield 'every_voice_stolen', setup(44100, 2, 64) + block(64, [at([0x90, 20 + i, 100], i) for i in range(15)]) \
        + block(64, [at([0x90, 40 + i, 100], i) for i in range(15)]) + block(64, [at([0x90, 60 + i, 100], i) for i in range(15)])
    yield 'empty_and_large_blocks', setup(8000, 1) + block(0, [at([0x90, 60, 100])]) + block(4096, [at([0x80, 60, 0], 100)]) \
        + block(0, [at([0x90, 61, 100])]) + block(1, [])
    yield 'system_and_short_messages', setup(384000, 2, 1) + block(16, [at([0xF0, 0x7E, 0x7F, 0xF7]), at([0xFF, 0x2F, 0x00], 1),
                                                                       at([0xC0, 5], 2), at([0xD0, 9], 3), at([0xB0, 64], 4), at([0x90], 5)])
    yield 'single_sample_blocks', setup(44100, 2, 1) + b''.join(block(1, [at([0x90, 60 + i, 90])]) for i in range(8)) \
        + b''.join(block(1, [at([0x80, 60 + i, 0])]) for i in range(8))


def floats(*values):
    return b''.join(struct.pack('<f', v) for v in values)


def state_seeds():
    defaults = [0.7, 0.0, 0.0, 0.5, 0.5, 0.15, 0.5, 0.5, 0.2, 0.2, 0.3, 0.5, 1.0, 1.0, 1.0]
    nan = float('nan')
    inf = float('inf')
    yield 'defaults', floats(*defaults)
    yield 'empty', b''
    yield 'one_byte', b'\x3f'
    yield 'ten_bytes', floats(*defaults)[:10]
    yield 'fifty_eight_bytes', floats(*defaults)[:58]
    yield 'sixty_four_bytes', floats(*defaults) + floats(0.25)
    yield 'all_nan', floats(*[nan] * 15)
    yield 'all_infinite', floats(*[inf, -inf] * 7, inf)
    yield 'huge', floats(*[3.4e38, -3.4e38, 1e30] * 5)
    yield 'negative', floats(*[-v - 0.5 for v in defaults])
    yield 'subnormal', floats(*[1e-45, 1e-40, -1e-42] * 5)
    yield 'above_one', floats(*[1.5, 2.0, 100.0] * 5)
    yield 'mixed', floats(nan, 6.0, -1.0, inf, 1e-39, 0.5, -inf, 1.0, 0.0, 1.0, 1.0, 7.0, nan, -0.0, 2.5)
    yield 'full_128_bytes', bytes(range(128))


def write(target, seeds):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    for name, data in seeds:
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)


write('midi', midi_seeds())
write('state', state_seeds())
