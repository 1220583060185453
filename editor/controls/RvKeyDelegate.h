#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace juce
{
class Component;
}

/** The look that keys would share; all zero, since no key class sets its meaning. */
using RvKeyStyle = std::uint32_t;

/** What keys of the on-screen keyboard would call on it: their notes, their drags of the strip,
    and their shared style and font. Message thread only. */
class RvKeyDelegate
{
public:
    virtual ~RvKeyDelegate() = default;

    /** A key went down: note number 0..127, velocity 0..1. */
    virtual void noteOn (juce::Component* sender, int note, float velocity) = 0;
    /** A key went up. */
    virtual void noteOff (juce::Component* sender, int note, float velocity) = 0;
    /** Moves the key strip by dx pixels, within the keyboard. */
    virtual void scrollBy (int dx) = 0;
    virtual RvKeyStyle getKeyStyle() = 0;
    virtual juce::Font& getKeyFont() = 0;
};
