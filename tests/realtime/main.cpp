#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

// One JUCE initialiser for the whole run, as the processor needs; set up before any count is taken.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
