#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

/** Sets the display scale for one test and restores 1.0 afterwards. In a Linux plug-in JUCE
    reports the desktop's global scale factor as every display's scale. */
class DisplayScaleTest : public ::testing::Test
{
protected:
    void TearDown() override { setScale (1.0f); }

    static void setScale (float scale) { juce::Desktop::getInstance().setGlobalScaleFactor (scale); }
};
