/*
 * Draws a vertical fader in two layers: a resize renders the title and track into an image, and
 * each paint copies that image and adds the thumb at the height the value gives. Both layers share
 * one painter and the track length that the resize works out.
 */
#include "RvSlider.h"

#include "DisplayScale.h"
#include "SharedTextStyle.h"

RvSlider::RvSlider() : EComponent (Input::continuous) {}

RvSlider::~RvSlider() = default;

void RvSlider::setup (RvUICallback* owner, const juce::String& titleText, int index)
{
    setupParameter (owner, index);
    title = titleText;
}

void RvSlider::resized()
{
    cachedImage = createScaledImage (getLocalBounds());
    renderBackground();
}

// Title and track, in the image's pixels; the thumb is drawn in logical pixels by paint.
void RvSlider::renderBackground()
{
    const float s = getDisplayScale();
    const int w = cachedImage->getWidth();
    const int h = cachedImage->getHeight();
    juce::Graphics g (*cachedImage);

    const int titleHeight = w / 5;
    if (auto* style = SharedTextStyle::getInstance())
        style->drawText (g, title, static_cast<float> (titleHeight), { 0, h - titleHeight, w, titleHeight },
                         juce::Justification::centred, s, 0.9f, 0.5f, false);

    painter.opacity = 0.7f;
    // Scaled because this drawing is in image pixels; it returns to 5 below, since paint uses the
    // same painter in logical pixels.
    painter.setThickness (5.0f * s);
    // The track ends 5 logical pixels above the title; the thumb's centre travels 2.5 below its top.
    const float length = static_cast<float> (h - titleHeight) - 2.5f * s - 5.0f * s;
    const float x = static_cast<float> (w) * 0.5f;
    addFadingLine (painter, x, 0.0f, x, length + 2.5f * s, 0.02f, 0.02f);
    painter.draw (g);

    painter.setThickness (5.0f);
    trackLength = length / s;
}

void RvSlider::paint (juce::Graphics& g)
{
    if (cachedImage == nullptr)
        return;
    drawScaledImageAt (g, *cachedImage, 0, 1, 1.0f);

    const float thumbX = static_cast<float> (getWidth()) * 0.5f - 8.0f;
    // Screen y grows downward, so value 1 gives 2.5 and value 0 the track's lower end. A length of
    // 180 and a value of 0.25 give 137.5.
    const float thumbY = (trackLength - trackLength * value) + 2.5f;
    painter.strokes.push_back (painter.makeStroke (thumbX, thumbY, thumbX + 16.0f, thumbY, -1.0f));
    painter.draw (g);
}
