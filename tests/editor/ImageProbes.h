#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

/** The bounding box of the pixels that are not fully transparent; empty when there are none. */
inline juce::Rectangle<int> paintedArea (const juce::Image& canvas)
{
    int left = canvas.getWidth(), top = canvas.getHeight(), right = -1, bottom = -1;
    for (int y = 0; y < canvas.getHeight(); ++y)
        for (int x = 0; x < canvas.getWidth(); ++x)
            if (canvas.getPixelAt (x, y).getAlpha() != 0)
            {
                left = std::min (left, x);
                top = std::min (top, y);
                right = std::max (right, x);
                bottom = std::max (bottom, y);
            }
    return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
}

/** The highest alpha of any pixel (0..255). */
inline int maximumAlpha (const juce::Image& canvas)
{
    int most = 0;
    for (int y = 0; y < canvas.getHeight(); ++y)
        for (int x = 0; x < canvas.getWidth(); ++x)
            most = std::max (most, static_cast<int> (canvas.getPixelAt (x, y).getAlpha()));
    return most;
}

/** True when both images have the same size and every pixel matches exactly. */
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
