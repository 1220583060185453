#include "WindowManagerAtoms.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

// One JUCE initialiser for the whole run, set up before any test (and before any count the
// real-time probe takes): the processor's parameters and messages need JUCE, and the editor's
// tests draw on the private Xvfb display that the test command starts for their process, where
// some open windows. The window manager's atoms come first, before JUCE opens that display;
// tests without a display run with DISPLAY=none, where they do nothing.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    const WindowManagerAtoms atoms;
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
