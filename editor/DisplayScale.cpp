/*
 * Converts between logical units and display pixels for images held at physical resolution.
 * createScaledImage allots a buffer enlarged by the scale, and the draw functions squeeze such an
 * image back to logical size. The scale is read afresh on each call, so an image made before the
 * scale changed is drawn at another size until it is made again.
 */
#include "DisplayScale.h"

#include "EmbeddedResources.h"

namespace
{
double readDisplayScale()
{
    // Inside a Linux plug-in JUCE reports the desktop's global scale factor here; without an X
    // display there is no display at all, and 1.0 draws everything at its logical size.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->scale;
    return 1.0;
}

void drawAtPhysicalResolution (juce::Graphics& g, const juce::Image& image, int x, int y, float scale)
{
    const int w = image.getWidth();
    const int h = image.getHeight();
    // The whole source is mapped onto the smaller target, whose sides truncate: 201 pixels at
    // scale 2 cover 100 units.
    if (scale > 1.0f)
        g.drawImage (image, x, y, static_cast<int> (static_cast<float> (w) / scale),
                     static_cast<int> (static_cast<float> (h) / scale), 0, 0, w, h);
    else
        g.drawImageAt (image, x, y);
}
}  // namespace

float getDisplayScale()
{
    return static_cast<float> (readDisplayScale());
}

juce::Image loadImageByName (const juce::String& baseName)
{
    // There are just two sizes to choose from, so a scale of 1.25 takes the 2x picture as well.
    const auto name = baseName + (readDisplayScale() > 1.0 ? "2x_png" : "_png");
    int size = 0;
    const char* data = findEmbeddedResource (name.toRawUTF8(), size);
    if (data == nullptr)
        return {};
    return juce::ImageCache::getFromMemory (data, size);
}

std::unique_ptr<juce::Image> createScaledImage (juce::Rectangle<int> area)
{
    const float scale = getDisplayScale();
    // Truncation can cost a unit on the way back: 33 units at 1.5 give 49 pixels, which are drawn
    // 32 units wide.
    const int width = static_cast<int> (static_cast<float> (area.getWidth()) * scale);
    const int height = static_cast<int> (static_cast<float> (area.getHeight()) * scale);
    return std::make_unique<juce::Image> (juce::Image::ARGB, width, height, true);
}

void drawScaledImageAt (juce::Graphics& g, const juce::Image& image, int x, int y, float opacity)
{
    g.setOpacity (opacity);
    drawAtPhysicalResolution (g, image, x, y, getDisplayScale());
}

void drawScaledImageCentred (juce::Graphics& g, const juce::Image& image, int centreX, int centreY, float opacity)
{
    g.setOpacity (opacity);
    const float scale = getDisplayScale();
    // Half the logical size, not half the pixels: 200 pixels at scale 2 give 50, so centreX 60
    // puts the left edge at 10.
    const float halfW = (static_cast<float> (image.getWidth()) / scale) * 0.5f;
    const float halfH = (static_cast<float> (image.getHeight()) / scale) * 0.5f;
    const int x = static_cast<int> (static_cast<float> (centreX) - halfW);
    const int y = static_cast<int> (static_cast<float> (centreY) - halfH);
    drawAtPhysicalResolution (g, image, x, y, scale);
}
