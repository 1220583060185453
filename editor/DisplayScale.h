#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The editor renders its static looks once per size change into images at the display's physical
// resolution and draws them back at logical size. These helpers hold the rules; none caches the
// scale, so each call follows the display as it is now. Message thread only.

/** The main display's scale factor, or 1.0 when there is no display (no X server). */
float getDisplayScale();

/** The embedded PNG for a base name at the current scale: "<name>2x_png" above 1.0, else
    "<name>_png". Decoded once and shared through JUCE's image cache; null when there is none. */
juce::Image loadImageByName (const juce::String& baseName);

/** A cleared ARGB image of the area's size times the display scale, each side truncated.
    Only the area's size counts. */
std::unique_ptr<juce::Image> createScaledImage (juce::Rectangle<int> area);

/** Draws an image made at physical resolution with its top-left corner at (x, y) in logical
    units: squeezed by the scale above 1.0, pixel for pixel otherwise. Sets the opacity on g
    (it stays set), even for a null image. */
void drawScaledImageAt (juce::Graphics& g, const juce::Image& image, int x, int y, float opacity);

/** As drawScaledImageAt, with the image's logical centre at (centreX, centreY). */
void drawScaledImageCentred (juce::Graphics& g, const juce::Image& image, int centreX, int centreY, float opacity);
