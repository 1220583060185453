/*
 * Relays key notes to an optional delegate and slides the key strip sideways unless the scroll
 * lock is on.
 */
#include "RvKeyboard.h"

#include "EmbeddedResources.h"

namespace
{
juce::Font regularKeyFont()
{
    return juce::Font (juce::Typeface::createSystemTypefaceFor (
        EmbeddedResources::AvenirNextRegular_ttf, static_cast<size_t> (EmbeddedResources::AvenirNextRegular_ttfSize)));
}
}  // namespace

RvKeyboard::RvKeyboard() : keyFont (regularKeyFont()) {}

RvKeyboard::~RvKeyboard()
{
    // Members are destroyed in reverse order of declaration, so without this the strip and the
    // font would go before the keys.
    keys.clear();
}

void RvKeyboard::paint (juce::Graphics&) {}

void RvKeyboard::resized() {}

void RvKeyboard::noteOn (juce::Component*, int note, float velocity)
{
    if (delegate != nullptr)
        delegate->noteOn (note, velocity);
}

void RvKeyboard::noteOff (juce::Component*, int note, float velocity)
{
    if (delegate != nullptr)
        delegate->noteOff (note, velocity);
}

void RvKeyboard::scrollBy (int dx)
{
    if (scrollLock.getIsOn())
        return;
    // For a keyboard 300 wide and a strip 1000 wide, x stays within -700..0; a strip 200 wide ends
    // at x = 100.
    int x = keyStrip.getX() + dx;
    if (x > 0)
        x = 0;
    // Applied second, so a strip narrower than the keyboard stands at its right edge.
    const int leftmost = getWidth() - keyStrip.getWidth();
    if (x < leftmost)
        x = leftmost;
    keyStrip.setBounds (x, keyStrip.getY(), keyStrip.getWidth(), keyStrip.getHeight());
}

RvKeyStyle RvKeyboard::getKeyStyle()
{
    return keyStyle;
}

juce::Font& RvKeyboard::getKeyFont()
{
    return keyFont;
}
