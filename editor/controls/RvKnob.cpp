#include "RvKnob.h"

#include "DisplayScale.h"
#include "SharedTextStyle.h"

#include <cmath>

RvKnob::RvKnob() : EComponent (Input::continuous)
{
    painter.opacity = 0.9f;
}

RvKnob::~RvKnob() = default;

void RvKnob::setup (RvUICallback* owner, int index, const juce::String& titleText)
{
    setupParameter (owner, index);
    title = titleText;
}

float RvKnob::getDragRate() const
{
    return 0.3f;
}

float RvKnob::angleForValue (float v) noexcept
{
    // 3 pi / 2 and pi / 4: the sweep runs clockwise from 7 pi / 4 (lower left) to pi / 4.
    return static_cast<float> ((1.0 - static_cast<double> (v)) * 4.71238898038469 + 0.7853981633974483);
}

void RvKnob::resized()
{
    cachedImage = createScaledImage (getLocalBounds());
    renderBackground();
}

void RvKnob::renderBackground()
{
    const float s = getDisplayScale();
    const int w = cachedImage->getWidth();
    const int h = cachedImage->getHeight();
    juce::Graphics g (*cachedImage);

    // The whole image moved down by two logical pixels: the title sits just below the centre.
    if (auto* style = SharedTextStyle::getInstance())
        style->drawText (g, title, static_cast<float> (w / 6), { 0, static_cast<int> (2.0f * s), w, h },
                         juce::Justification::centred, s, 0.7f, 0.5f, false);

    painter.setThickness (6.0f * s);
    painter.opacity = 0.9f;
    addArc (painter, static_cast<float> (w) * 0.5f, static_cast<float> (h) * 0.5f,
            static_cast<float> (w) * 0.5f - arcInset * s, arcStart, arcEnd, 3, 3);
    painter.draw (g);

    painter.setThickness (5.0f);
    painter.opacity = 0.7f;
}

juce::Line<float> RvKnob::getPointer() const
{
    const float c = static_cast<float> (getWidth()) * 0.5f;
    const float inner = (c - arcInset) - arcInset;
    const float a = angleForValue (value);
    const float sinA = std::sin (a);
    const float cosA = std::cos (a);
    return { c + inner * sinA, c + 0.5f + inner * cosA, c + c * sinA, c + 0.5f + c * cosA };
}

// The pointer first: the title and the arc lie over it where they cross.
void RvKnob::paint (juce::Graphics& g)
{
    const auto pointer = getPointer();
    painter.strokes.push_back (
        painter.makeStroke (pointer.getStartX(), pointer.getStartY(), pointer.getEndX(), pointer.getEndY(), -1.0f));
    painter.draw (g);
    if (cachedImage != nullptr)
        drawScaledImageAt (g, *cachedImage, 0, 0, 1.0f);
}
