#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

/** Compares a drawing with its committed snapshot, tests/snapshots/<name>.png. Snapshots guard the
    look against accidental change; they are not the truth of what a control must look like.

    Two pixels match when every channel (alpha included) differs by at most `tolerance` (0..255);
    the drawing matches when at most `maxDifferentFraction` of its pixels differ, and its size is
    the snapshot's. On a mismatch the drawing is written to <build>/snapshots-actual/<name>.png.
    With VELN_UPDATE_SNAPSHOTS=1 in the environment the snapshot is (re)written instead and the
    comparison passes.

    Returns an empty text on a match, else what differs. */
std::string compareWithSnapshot (const juce::Image& drawing, const std::string& name, int tolerance = 8,
                                 double maxDifferentFraction = 0.002);
