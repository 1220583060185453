#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

// One JUCE initialiser for the whole run, set up before any test (and before any count the
// real-time probe takes): the processor's parameters and messages need JUCE, and the editor's
// tests draw on the private Xvfb display that the test command starts for their process.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
