#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the editor's parts stand, as whole-pixel bounds relative to the editor.

    The positions are formulas of the editor's size, of the content area the background leaves
    free between its title and its logo, and of the display scale. Every float-to-integer
    conversion truncates toward zero; the steps that read a bounds value an earlier step has set
    read the whole-pixel value, as the window would. Pure arithmetic: no component is touched. */
struct EditorLayout
{
    /** What the layout reads. */
    struct Inputs
    {
        int width = 0;
        int height = 0;
        /** The display scale. */
        float scale = 1.0f;
        /** The background's content area and secondary area (the latter only when portrait). */
        juce::Rectangle<int> contentArea;
        juce::Rectangle<int> secondaryArea;
        /** The height of the background's title (portrait only). */
        int titleHeight = 0;
        /** The preset strip's own size. */
        int stripWidth = 0;
        int stripHeight = 0;
    };

    juce::Rectangle<int> presetManager, presetButton, background;
    juce::Rectangle<int> waveASelector, waveBSelector, morphSlider, wobbleSlider, noiseGrainPad;
    juce::Rectangle<int> hiCutKnob, resoKnob, attackSlider, releaseSlider, chorusSlider, volumeKnob;
    juce::Rectangle<int> volumeVelModSwitch, hiCutVelModSwitch, attackVelModSwitch;

    /** The overlay, the strip and the background, which do not depend on the content area. */
    static EditorLayout placeFrame (const Inputs& in);
    /** Everything: the frame, then the controls in the landscape branch when the editor is at
        least as wide as tall, else in the portrait branch. */
    static EditorLayout compute (const Inputs& in);

private:
    void placeLandscape (const Inputs& in, float mid, float right, float radioOffset);
    void placePortrait (const Inputs& in, float right, float radioOffset);
};
