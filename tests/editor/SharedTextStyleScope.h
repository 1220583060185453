#pragma once

#include "EmbeddedResources.h"
#include "SharedTextStyle.h"

/** A font made from an embedded font file, as the editor makes its fonts. */
inline juce::Font embeddedFont (const char* resourceName)
{
    int size = 0;
    const char* data = findEmbeddedResource (resourceName, size);
    return juce::Font (juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size)));
}

/** An embedded PNG image by its resource name, without the display scale's choice. */
inline juce::Image embeddedImage (const char* resourceName)
{
    int size = 0;
    const char* data = findEmbeddedResource (resourceName, size);
    return juce::ImageCache::getFromMemory (data, size);
}

/** Holds the shared text style with the editor's fonts and fill texture for one scope, as an open
    editor does; the controls draw their texts through it. */
class SharedTextStyleScope
{
public:
    SharedTextStyleScope()
        : style (SharedTextStyle::getOrCreate (embeddedFont ("Enyo_otf"), embeddedFont ("Pistara_otf"),
                                               embeddedImage ("filltexture_png")))
    {
    }
    ~SharedTextStyleScope() { SharedTextStyle::release(); }

    SharedTextStyleScope (const SharedTextStyleScope&) = delete;
    SharedTextStyleScope& operator= (const SharedTextStyleScope&) = delete;

    SharedTextStyle& operator*() const { return *style; }
    SharedTextStyle* operator->() const { return style; }

private:
    SharedTextStyle* style;
};
