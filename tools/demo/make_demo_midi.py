#!/usr/bin/python3
"""Writes tools/demo/demo.mid, the demo phrase the plug-in is heard with.

Seven bars in A minor, about 14 seconds: a chord progression with legato overlaps, a stretch
under the sustain pedal, a filter sweep (controller 20, "Highcut Frequency") and a morph sweep
(controller 16, "Wave Morph") as runs of controller messages, two pitch-bend gestures, and a
melody over the last bars with a ritardando into the final chord.

Deterministic, standard library only: the same file on every run.
Usage: make_demo_midi.py [OUTPUT]   (default: demo.mid next to this script)
"""

import math
import os
import struct
import sys

PPQ = 480
BEAT = PPQ
BAR = 4 * BEAT
CHANNEL = 0

E2, F2, G2, A2, B2, C3, D3, E3, G3 = 40, 41, 43, 45, 47, 48, 50, 52, 55
GS3, A3, B3, C4, E4 = 56, 57, 59, 60, 64
GS4, A4, B4, C5, D5, E5 = 68, 69, 71, 72, 74, 76

# Within one tick: notes end first, then controllers and bends, then new notes start.
ORDER_NOTE_OFF, ORDER_CONTROL, ORDER_NOTE_ON = 0, 1, 2


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def meta(kind, payload):
    return bytes([0xFF, kind]) + vlq(len(payload)) + payload


class Track:
    def __init__(self, name):
        self.events = []  # (tick, order, sequence, bytes)
        self.notes = []  # (start, end, key, velocity)
        self.add(0, ORDER_CONTROL, meta(0x03, name.encode("ascii")))

    def add(self, tick, order, message):
        self.events.append((tick, order, len(self.events), message))

    def note(self, start, length, key, velocity):
        self.notes.append((start, start + length, key, velocity))

    def note_events(self):
        # A key struck again while it still sounds ends there first; otherwise the older note's
        # release would cut the new one short.
        by_key = {}
        for start, end, key, velocity in sorted(self.notes):
            by_key.setdefault(key, []).append([start, end, velocity])
        for key, notes in sorted(by_key.items()):
            for current, following in zip(notes, notes[1:]):
                current[1] = min(current[1], following[0])
            for start, end, velocity in notes:
                self.add(start, ORDER_NOTE_ON, bytes([0x90 | CHANNEL, key, velocity]))
                # Note-off as note-on with velocity 0, so that running status carries whole chords.
                self.add(end, ORDER_NOTE_OFF, bytes([0x90 | CHANNEL, key, 0]))

    def chord(self, start, length, keys, velocity, spread=0):
        # A slight strum: each key a few ticks after the one below it, softer towards the top.
        for i, key in enumerate(keys):
            self.note(start + i * spread, length - i * spread, key, max(1, velocity - 3 * i))

    def controller(self, tick, number, value):
        self.add(tick, ORDER_CONTROL, bytes([0xB0 | CHANNEL, number, value]))

    def bend(self, tick, value):
        value = max(0, min(16383, value))
        self.add(tick, ORDER_CONTROL, bytes([0xE0 | CHANNEL, value & 0x7F, value >> 7]))

    def encode(self):
        self.note_events()
        self.notes = []
        body = bytearray()
        now = 0
        running = None
        for tick, _, _, message in sorted(self.events):
            body += vlq(tick - now)
            now = tick
            status = message[0]
            if status < 0xF0 and status == running:
                body += message[1:]
            else:
                body += message
                running = status if status < 0xF0 else None  # meta events end running status
        end = max(tick for tick, _, _, _ in self.events)
        body += vlq(end - now) + meta(0x2F, b"")
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def ease(t):
    """0 to 1 with zero slope at both ends."""
    return 0.5 - 0.5 * math.cos(math.pi * max(0.0, min(1.0, t)))


def controller_run(track, number, start, end, first, last, step=30):
    """A smooth run of one controller from first to last; repeated values are left out."""
    previous = None
    tick = start
    while True:
        value = round(first + (last - first) * ease((tick - start) / (end - start)))
        if value != previous:
            track.controller(tick, number, value)
            previous = value
        if tick >= end:
            break
        tick = min(end, tick + step)


def bend_gesture(track, start, length, depth, step=20):
    """Up by depth (in bend units) and back to the centre, as one smooth arch."""
    tick = start
    while tick <= start + length:
        phase = (tick - start) / length
        track.bend(tick, 8192 + round(depth * math.sin(math.pi * phase) ** 2))
        tick += step
    track.bend(start + length, 8192)


def vibrato(track, start, length, depth, cycles, step=20):
    """Wavering above the pitch and back, ending at the centre."""
    tick = start
    while tick <= start + length:
        phase = (tick - start) / length
        swell = math.sin(math.pi * phase)
        track.bend(tick, 8192 + round(depth * swell * math.sin(math.pi * cycles * phase) ** 2))
        tick += step
    track.bend(start + length, 8192)


def build():
    conductor = Track("Veln demo")
    conductor.add(0, ORDER_CONTROL, meta(0x58, bytes([4, 2, 24, 8])))  # 4/4

    def tempo(tick, bpm):
        conductor.add(tick, ORDER_CONTROL, meta(0x51, struct.pack(">I", round(60_000_000 / bpm))[1:]))

    tempo(0, 112)
    # Ritardando through bar 6 into the last chord.
    for beat, bpm in enumerate((108, 104, 100, 96)):
        tempo(5 * BAR + beat * BEAT, bpm)
    tempo(6 * BAR, 90)

    chords = Track("Chords")
    overlap = BEAT // 2  # each chord rings an eighth into the next
    chords.chord(0 * BAR, BAR + overlap, (A2, E3, A3, C4), 84, spread=12)
    chords.chord(1 * BAR, BAR + overlap, (F2, C3, A3, E4), 80, spread=12)
    # Bar 3 under the pedal: short strikes that the pedal holds and lets overlap.
    chords.controller(2 * BAR + 20, 64, 127)
    chords.chord(2 * BAR, BEAT, (C3, G3, C4, E4), 86, spread=8)
    chords.chord(2 * BAR + 2 * BEAT + BEAT // 2, BEAT // 2, (G3, C4, E4), 70, spread=8)
    # Pedal changed at the bar line, then lifted before the suspension resolves.
    chords.controller(3 * BAR - 30, 64, 0)
    chords.controller(3 * BAR + 30, 64, 127)
    chords.chord(3 * BAR, BAR + overlap, (G2, D3, G3), 82, spread=10)
    chords.note(3 * BAR + 30, 2 * BEAT - 30, C4, 74)  # suspended fourth
    chords.controller(3 * BAR + 2 * BEAT - 20, 64, 0)
    chords.note(3 * BAR + 2 * BEAT, 2 * BEAT, B3, 72)  # resolving to the third
    # Under the melody: a short stab, then pads a little softer.
    chords.chord(4 * BAR, BEAT + BEAT // 2, (A2, E3, A3), 72, spread=6)
    chords.chord(5 * BAR, 2 * BEAT + overlap // 2, (F2, C3, A3), 66, spread=10)
    chords.chord(5 * BAR + 2 * BEAT, 2 * BEAT + overlap // 2, (E2, B2, GS3), 68, spread=10)
    chords.chord(6 * BAR, 3 * BEAT, (A2, E3, A3, C4), 76, spread=16)

    melody = Track("Melody")
    line = [  # (bar, beat, length in beats, key, velocity)
        (4, 0.0, 1.0, E5, 100), (4, 1.0, 0.5, D5, 88), (4, 1.5, 0.5, C5, 90), (4, 2.0, 2.0, B4, 96),
        (5, 0.0, 1.0, C5, 98), (5, 1.0, 1.0, A4, 90), (5, 2.0, 0.5, B4, 92), (5, 2.5, 0.5, GS4, 86),
        (5, 3.0, 1.0, B4, 94),
        (6, 0.0, 2.5, A4, 102),
    ]
    for bar, beat, length, key, velocity in line:
        start = bar * BAR + round(beat * BEAT)
        melody.note(start, round(length * BEAT) - 10, key, velocity)

    expression = Track("Expression")
    # Known starting state, whatever the instrument's defaults.
    expression.controller(0, 20, 30)
    expression.controller(0, 16, 0)
    expression.bend(0, 8192)
    # Filter: opens over the first two bars, settles under the pedal, opens for the melody,
    # closes over the last chord.
    controller_run(expression, 20, 0, 2 * BAR, 30, 100)
    controller_run(expression, 20, 2 * BAR, 4 * BAR, 100, 55)
    controller_run(expression, 20, 4 * BAR, 6 * BAR, 55, 88)
    controller_run(expression, 20, 6 * BAR, 6 * BAR + 3 * BEAT, 88, 40)
    # Morph: from the first bank's wave to the second over bars 3 to 5, then part of the way back.
    controller_run(expression, 16, 2 * BAR, 5 * BAR, 0, 127)
    controller_run(expression, 16, 5 * BAR, 6 * BAR + 2 * BEAT, 127, 50)
    # The long B bent up a semitone (8192 units = 2 semitones) and let back down.
    bend_gesture(expression, 4 * BAR + 2 * BEAT + BEAT // 4, BEAT + BEAT // 2, 4096)
    # A gentle vibrato on the last note.
    vibrato(expression, 6 * BAR + BEAT // 2, 2 * BEAT, 700, 3)

    tracks = [conductor, chords, melody, expression]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ)
    return header + b"".join(t.encode() for t in tracks)


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "demo.mid")
    path = sys.argv[1] if len(sys.argv) > 1 else default
    with open(path, "wb") as f:
        f.write(build())


if __name__ == "__main__":
    main()
