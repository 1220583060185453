#pragma once

#include "DisplayScale.h"
#include "SharedTextStyleScope.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <utility>
#include <vector>

/** A component's paint alone, on a transparent image of its size times the display scale, as
    the window would composite it. */
inline juce::Image paintAlone (juce::Component& component)
{
    const float scale = getDisplayScale();
    juce::Image canvas (juce::Image::ARGB, static_cast<int> (static_cast<float> (component.getWidth()) * scale),
                        static_cast<int> (static_cast<float> (component.getHeight()) * scale), true);
    juce::Graphics g (canvas);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paint (g);
    return canvas;
}

/** Components painted at their places on the editor's paper, as the window shows them. */
inline juce::Image paintOnPaper (int width, int height, const std::vector<juce::Component*>& components)
{
    const float scale = getDisplayScale();
    juce::Image canvas (juce::Image::ARGB, static_cast<int> (static_cast<float> (width) * scale),
                        static_cast<int> (static_cast<float> (height) * scale), true);
    juce::Graphics g (canvas);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setTiledImageFill (embeddedImage ("papper_png"), 0, 0, 1.0f);
    g.fillAll();
    for (auto* component : components)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (component->getPosition());
        g.reduceClipRegion (component->getLocalBounds());
        component->paint (g);
    }
    return canvas;
}

/** The pixels (x, y) whose colour differs between two images of one size. */
inline std::vector<juce::Point<int>> changedPixels (const juce::Image& a, const juce::Image& b)
{
    std::vector<juce::Point<int>> changed;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                changed.emplace_back (x, y);
    return changed;
}

/** The bounding box of some pixels; empty for none. */
inline juce::Rectangle<int> boundsOf (const std::vector<juce::Point<int>>& pixels)
{
    if (pixels.empty())
        return {};
    auto box = juce::Rectangle<int> (pixels.front(), pixels.front()).withSize (1, 1);
    for (const auto& p : pixels)
        box = box.getUnion ({ p.x, p.y, 1, 1 });
    return box;
}

/** The mean position of some pixels' centres. */
inline juce::Point<float> centroidOf (const std::vector<juce::Point<int>>& pixels)
{
    juce::Point<double> sum;
    for (const auto& p : pixels)
        sum += juce::Point<double> (p.x + 0.5, p.y + 0.5);
    return (sum / static_cast<double> (std::max<size_t> (1, pixels.size()))).toFloat();
}

/** The pixels that are not fully transparent inside an area of an image. */
inline std::vector<juce::Point<int>> paintedPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    std::vector<juce::Point<int>> painted;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                painted.emplace_back (x, y);
    return painted;
}

/** The highest alpha (0..255) inside an area of an image. */
inline int maximumAlphaIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int most = 0;
    for (const auto& p : paintedPixels (image, area))
        most = std::max (most, static_cast<int> (image.getPixelAt (p.x, p.y).getAlpha()));
    return most;
}
